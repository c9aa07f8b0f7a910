#pragma once
// The interface pass on the CPU: walks every canvas in hierarchy order and turns its widgets into
// one vertex batch (rounded shapes and shadows as distance fields, text and icons from the
// atlas, colour gradients), split only where a scrolling list clips its rows.
#include <cstdint>
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"
#include "render/font.h"
#include "render/icons.h"

namespace render {

// One interface vertex. Canvas units, origin at the canvas centre, y up.
struct UiVertex {
  float x, y;
  float lx, ly;  // rounded shape, widget: position from its centre, unrotated; atlas image: texture coordinate
  float hx, hy;  // rounded shape, widget: half size
  uint8_t r, g, b, a;
  float mode;    // 0 flat colour, 1 rounded shape, 2 atlas image, 3 widget (see UiPainter::Widget)
  float p0;      // rounded shape, widget: corner radius; atlas image: edge offset (grows the shape)
  float p1;      // edge softness: canvas units (shape) or atlas value units (image)
  float p2;      // widget: outline width (0: none)
  uint8_t lr, lg, lb, la;  // widget: outline colour
  float shadow;  // widget: the drop shadow's opacity (0: none)
  float soft;    // widget: the drop shadow's softness, canvas units
  float sheen;   // widget: 0 flat, 1 lit from above, 2 also a highlight along the top edge
};
static_assert(sizeof(UiVertex) == 60);

// The drop shadow under widgets. Its shape is the widget's, moved down by `drop`, grown by `grow`
// on each side and rounded by `round` more, all in units of its softness; the softness follows
// the widget's size.
struct DropShadowLook {
  float drop, grow, round;
  float opacity;  // at the widget's full opacity
  platform::Color color;
  float Softness(platform::Vec2 size) const;
};
inline constexpr DropShadowLook kDropShadow{0.45f, 0.1f, 0.3f, 0.28f, {0.02f, 0.03f, 0.1f, 1}};

// The keyboard's focus ring: a light band round the widget, `gap` away from its edge, edged
// with a dark one, so that it shows on light and dark backgrounds alike and covers nothing of it;
// where the screen's edge is nearer, it stops there.
struct FocusRingLook {
  float gap, light, dark;  // canvas units: the space, the light band, the dark band beyond it
  platform::Color lightColor, darkColor;
};
inline constexpr FocusRingLook kFocusRing{6, 6, 5, {1, 1, 1, 1}, {0.071f, 0.086f, 0.157f, 1}};

struct UiDraw {
  uint32_t firstIndex = 0, indexCount = 0;
  bool clip = false;
  float clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;  // canvas units
};

struct UiBatch {
  std::vector<UiVertex> vertices;
  std::vector<uint16_t> indices;
  std::vector<UiDraw> draws;
  void Clear() {
    vertices.clear();
    indices.clear();
    draws.clear();
  }
};

// Something the painter drew that a player reads or presses, in canvas units (origin at the
// canvas centre): a text with the size it was drawn at, or a button's drawn rectangle.
struct LaidOut {
  const platform::GameObject* object = nullptr;
  platform::Vec2 centre{0, 0};
  platform::Vec2 size{0, 0};  // a text's box, a button's rectangle
  float fontSize = 0;         // a text's drawn em size; 0 for a button
};

class UiPainter {
 public:
  // Asks `icons` for each shape it draws (Icons::Want).
  UiPainter(const Font& font, Icons& icons, int atlasWidth, int atlasHeight)
      : font_(font), icons_(icons), atlasW_(atlasWidth), atlasH_(atlasHeight) {}

  // Fills `out` with every visible interface object of the scene; `pixelsPerUnit` is how many
  // drawable pixels one canvas unit covers (for crisp edges). With `laidOut`, also lists every
  // text and clickable button drawn, leaving out those a list has scrolled out of its viewport.
  void Paint(const platform::Scene& scene, float pixelsPerUnit, UiBatch& out,
             std::vector<LaidOut>* laidOut = nullptr);

  // Shapes, for the renderer's own overlays. Colours top and bottom give a vertical gradient.
  void RoundRect(platform::Vec2 centre, platform::Vec2 size, float radius, platform::Color top,
                 platform::Color bottom, float softness = 0, float rotation = 0);
  void Text(const std::string& text, platform::Vec2 centre, platform::Vec2 box, float fontSize,
            int align, platform::Color color, bool bold, float rotation = 0);

 private:
  struct Context;
  void Walk(const platform::GameObject* obj, float alpha, float rotation);
  void DrawSprite(const platform::GameObject* obj, const platform::Sprite& sprite, float alpha, float rot);
  void DrawText(const platform::GameObject* obj, const platform::Text& text, float alpha, float rot);
  // The em size a text is drawn at, from its own `size` in canvas units and its box.
  float DrawnSize(const platform::Text& text, float size, platform::Vec2 box) const;
  void DrawProgress(const platform::GameObject* obj, const platform::ProgressBar& bar, float alpha);
  void DrawSlider(const platform::GameObject* obj, const platform::Slider& slider, float alpha);
  void DrawPicker(const platform::GameObject* obj, const platform::ColorPicker& picker, float alpha);
  void DrawIcon(const Icon& icon, platform::Vec2 centre, float size, platform::Color color, float rotation,
                bool mirror = false);
  void DrawMeter(platform::Vec2 centre, platform::Vec2 size, platform::Color tint);
  void DrawNeedle(platform::Vec2 centre, platform::Vec2 size, platform::Color tint);
  // A widget's layers in one quad, composed by the shader: its drop shadow (of `shadow`
  // opacity, none at 0), an outline `outlineWidth` wide, the body and, with `sheen`, its light
  // from above and a highlight along the top edge.
  void Widget(platform::Vec2 centre, platform::Vec2 size, float radius, platform::Color color, float shadow,
              platform::Color outline, float outlineWidth, bool sheen, float rotation = 0);
  void Shadow(platform::Vec2 centre, platform::Vec2 size, float radius, float alpha, float rotation = 0);
  void Quad(const platform::Vec2 corners[4], const UiVertex& proto, const float local[4][2],
            const platform::Color colors[4]);
  void FlatQuad(const platform::Vec2 corners[4], const platform::Color colors[4]);
  void BeginDraw(bool clip, float x0, float y0, float x1, float y1);
  platform::Vec2 Scale(const platform::GameObject* obj) const;
  void Report(const platform::GameObject* obj, platform::Vec2 centre, platform::Vec2 size, float fontSize);

  const Font& font_;
  Icons& icons_;
  int atlasW_, atlasH_;
  UiBatch* out_ = nullptr;
  std::vector<LaidOut>* laidOut_ = nullptr;
  float px_ = 1;  // canvas units per drawable pixel
  float textScale_ = 1;  // the canvas being painted: platform::Canvas::textScale
  struct Clip {
    bool on;
    float x0, y0, x1, y1;
  };
  std::vector<Clip> clips_;
};

}  // namespace render
