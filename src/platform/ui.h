#pragma once
// UI widgets, laid out in reference-canvas units (the reference resolution, y up) under a Canvas object.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/reference_resolution.h"

namespace platform {

// Marks the root of the interface; its descendants are drawn over the 3D view.
class Canvas : public Component {
 public:
  float referenceWidth = kReferenceWidth;
  float referenceHeight = kReferenceHeight;
  // How much larger than designed its texts are drawn (the player's text size): each grows as far
  // as its box holds it, wrapping onto more lines where it may, and never below its own size.
  float textScale = 1;
};

// Something drawn on the canvas: a colour and a size centred on the object.
class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  Vec2 size{100, 100};

 protected:
  bool Extends(const char* tag) const override { return tag == &kComponentTag<Graphic>; }
};

// A filled shape: "rounded" rectangle, "rect", "circle", or an icon name the renderer knows
// ("energy", "gem", "lock", "arrow", "pointer", "hand", "star", "needle", "meter", "check",
// "speaker", "speaker off", "gear", and the boosts' "drink", "fruit", "pasta", "coach", "yoga",
// "doctor").
class Sprite : public Graphic {
 public:
  std::string shape = "rounded";
  float cornerRadius = 24;
};

enum class TextAlign { Left, Center, Right };

class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 40;
  TextAlign align = TextAlign::Center;
  bool bold = false;
  // For a value that can grow long (a balance, a price): when it is wider than its box it is drawn
  // smaller, on one line, to fit the box's width instead of running over its neighbours. The text
  // and fontSize stay as they are.
  bool shrinkToFit = false;
};

// Optional look of an interface object, read by the renderer. Without it sprites get the game's
// default: a soft shadow and a slight sheen on rounded shapes, a soft shadow under light text.
class UiStyle : public Component {
 public:
  int shadow = -1;            // -1 default, 0 none, 1 always
  int sheen = -1;             // -1 default, 0 flat, 1 always
  Color outline{0, 0, 0, 0};  // drawn around sprites and text when its alpha is above 0
  float outlineWidth = 0;     // canvas units
  // A slider's track as a gradient from left to right (when `gradient` is set).
  bool gradient = false;
  Color gradientFrom{1, 1, 1, 1};
  Color gradientTo{0, 0, 0, 1};
};

// Shows a group by its alpha (multiplies the alpha of everything under it).
class Panel : public Component {
 public:
  float alpha = 1;
};

class ProgressBar : public Component {
 public:
  float value = 0;  // 0..1
  Vec2 size{400, 40};
  Color fill{0.46f, 0.83f, 0.41f, 1};
  Color back{0.12f, 0.14f, 0.22f, 1};
  bool vertical = false;
};

class Slider : public Component {
 public:
  float value = 0;  // 0..1
  Vec2 size{700, 60};
  std::function<void(float)> onValueChanged;
  // Sets the value (clamped to 0..1) and tells the listener when it changed.
  void SetValue(float v);
};

class ColorPicker : public Component {
 public:
  Color color{1, 1, 1, 1};
  Vec2 size{700, 300};
  std::function<void(const Color&)> onColorChanged;
  void SetColor(const Color& c);
  // The colour at a point of the picker, u and v in 0..1 (hue across, shade down).
  static Color ColorAt(float u, float v);
};

// Keeps an interface object at an edge of the screen (Scene::screen) while the window's shape changes:
// Top and Bottom move its designed y by as much as the safe top or bottom edge lies from the reference
// screen's; Fill centres it on the visible rectangle; View keeps it where it was designed over the 3D
// view, and when a landscape column puts the view beside it, moves it to `besideColumn` from the
// centre of the safe space left of the column (its designed place when unset). Nothing is scaled:
// an object's units stay the game's (the meter's needle moves in them).
// Middle keeps its designed offset from the visible rectangle's vertical centre, keeping x.
// `stretch` widens its Graphic to the visible width (Fill: and height; Top and Bottom: not past a
// landscape column), and `bleed` grows an edge bar's height out to the screen's edge past the inset.
// `fitHeight`, when set, is the height the object needs: on a screen whose safe area is shorter (a
// landscape column) the object is drawn smaller to fit it.
// With the reference screen it leaves the object exactly as designed. The object's parent is the
// canvas or a group at the canvas centre.
class ScreenAnchor : public Component {
 public:
  enum class Edge { Top, Bottom, Fill, View, Middle };
  Edge edge = Edge::Top;
  bool stretch = false;
  bool bleed = false;
  std::optional<Vec2> besideColumn;
  float fitHeight = 0;
  void Update() override { Apply(); }
  // Places the object for the scene's screen now.
  void Apply();

 private:
  bool captured_ = false;
  Vec3 basePosition_{0};
  Vec3 baseScale_{1};
  bool resized_ = false;    // the graphic has the size this anchor gave it
  Vec2 natural_{0, 0};      // its size as designed (or as another effect set it)
  Vec2 written_{0, 0};      // the size this anchor gave it last

};

// Sets the scene's screen and places every anchored object for it at once, shown or not, so that
// hit-testing matches the new shape before the next frame runs.
void SetScreen(class Scene& scene, const struct Screen& screen);

// Marks a dialog: while its object is shown only the widgets under it can be pressed (its backdrop
// covers the screen and swallows the clicks beneath), and the widget list names it as a dialog.
class Modal : public Component {};

// Reports clicks to its listeners. Clickable while its object is active in the scene and a
// Collider on the same object is enabled.
class Button : public Component {
 public:
  std::vector<std::function<void()>> onClick;
  void Click() {
    for (auto& f : onClick) f();
  }
};

}  // namespace platform
