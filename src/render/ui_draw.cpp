/*
 * Flattens the visible interface of a scene into one batch of vertices and indices, cut into draw
 * ranges wherever the clip rectangle changes. Paint sets the per-frame state and hands each root
 * canvas to Walk, which goes depth first, passes opacity and rotation down, and calls the painter
 * that suits each component. Those painters work in canvas units with y upwards and end in Quad,
 * which appends to the last open range, so a BeginDraw has to come before any drawing. Order of
 * emission is the stacking order: parents precede children, and shadows and outlines precede what
 * they lie under. The clip stack and the output pointers are shared members that hold good only
 * while Paint runs.
 */
#include "render/ui_draw.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/scroll_view.h"
#include "platform/ui.h"

namespace render {

using platform::Color;
using platform::GameObject;
using platform::Scene;
using platform::ScrollView;
using platform::UiStyle;
using platform::Vec2;

namespace {

// Clamping comes before the cast because a colour pushed past 1 would otherwise wrap: 1.2 would
// become 306 and be stored as 50. Rounding is to nearest, so 0.5 gives 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// Alpha stays as it is, so shading a colour never changes how opaque it is.
Color Scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// Multiplies the alpha instead of replacing it, so a half-transparent colour under a half-faded
// panel ends at 0.25.
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }
// RoundRect passes a negative t, so its gradient depends on how Lerp treats values outside 0..1.
Color Mixed(Color a, Color b, float t) { return platform::Lerp(a, b, t); }
// The weights add up to 1, so white gives 1 and black 0; Text compares the result with a threshold
// to choose whether it needs a dark shadow.
float Luma(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// Turns counterclockwise for positive degrees with y up: (1, 0) at 90 becomes (0, 1). The exact
// test for zero spares unrotated widgets the trigonometry and any rounding of their corners.
Vec2 Rotate(Vec2 v, float deg) {
  if (deg == 0) return v;
  const float r = deg * 3.14159265f / 180.f, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The colour of an icon layer from the sprite's colour.
Color RoleColor(IconRole role, Color c) {
  // Ink and White take only the alpha from the sprite's colour, so these layers ignore its tint
  // but still fade with it.
  switch (role) {
    case IconRole::Main: return c;
    case IconRole::Dark: return {c.r * 0.5f, c.g * 0.45f, c.b * 0.45f, c.a};
    case IconRole::Light: return Mixed(c, Color(1, 1, 1, c.a), 0.5f);
    case IconRole::Ink: return {0.11f, 0.12f, 0.2f, c.a};
    case IconRole::White: return {1, 1, 1, c.a};
  }
  // Reached only by a value outside the enum, which then draws like Main.
  return c;
}

}  // namespace

// Multiplies the local scales from the object up to, but not including, the nearest object with a
// Canvas, so the canvas's own scale has no effect here. An object at 0.5 inside a parent at 2
// yields 1. Signs are kept, which is why the callers that need a size take the absolute value.
Vec2 UiPainter::Scale(const GameObject* obj) const {
  Vec2 s(1, 1);
  for (const platform::Transform* t = &obj->transform; t && !t->gameObject->GetComponent<platform::Canvas>();
       t = t->parent())
    s *= Vec2(t->localScale.x, t->localScale.y);
  return s;
}

// Opens a range at the current end of the indices; quads added later count towards it until the
// next call. The clip rectangle is in canvas units.
void UiPainter::BeginDraw(bool clip, float x0, float y0, float x1, float y1) {
  auto& draws = out_->draws;
  const uint32_t at = static_cast<uint32_t>(out_->indices.size());
  // A range that received no quads is replaced, so a clip opened and closed around nothing leaves
  // no empty draw call behind.
  if (!draws.empty() && draws.back().indexCount == 0) draws.pop_back();
  UiDraw d;
  d.firstIndex = at;
  d.clip = clip;
  d.clipX0 = x0, d.clipY0 = y0, d.clipX1 = x1, d.clipY1 = y1;
  draws.push_back(d);
}

// Corners, local coordinates and colours share one order: bottom left, bottom right, top right,
// top left. The prototype's shape parameters are copied into all four vertices; local holds
// offsets from the centre for shapes and atlas coordinates for glyphs and icons.
void UiPainter::Quad(const Vec2 corners[4], const UiVertex& proto, const float local[4][2], const Color colors[4]) {
  auto& v = out_->vertices;
  // Indices are 16 bits wide. 16383 quads take 65532 vertices and fit; one more would need 65536.
  // Returning before anything is pushed keeps vertices, indices and the range's count in step.
  if (v.size() + 4 > 65535) return;  // the batch is full; the rest of this frame's interface is dropped
  const uint16_t base = static_cast<uint16_t>(v.size());
  for (int i = 0; i < 4; ++i) {
    UiVertex u = proto;
    u.x = corners[i].x;
    u.y = corners[i].y;
    u.lx = local[i][0];
    u.ly = local[i][1];
    u.r = Byte(colors[i].r), u.g = Byte(colors[i].g), u.b = Byte(colors[i].b), u.a = Byte(colors[i].a);
    v.push_back(u);
  }
  // Two triangles that share the diagonal from corner 0 to corner 2.
  for (uint16_t k : {0, 1, 2, 0, 2, 3}) out_->indices.push_back(base + k);
  out_->draws.back().indexCount += 6;
}

// For areas without rounding or soft edges: it carries no shape parameters, just a colour per
// corner, which lets the picker blend its cells.
void UiPainter::FlatQuad(const Vec2 corners[4], const Color colors[4]) {
  UiVertex proto{};
  proto.mode = 0;
  const float local[4][2] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
  Quad(corners, proto, local, colors);
}

// Draws a filled shape with a vertical gradient around the centre c. A softness wider than one
// pixel blurs the edge; otherwise the edge is one drawable pixel wide at any scale.
void UiPainter::RoundRect(Vec2 c, Vec2 size, float radius, Color top, Color bottom, float softness, float rot) {
  // Both ends have to be transparent to skip the shape, since a gradient may fade out to one side.
  if (size.x <= 0 || size.y <= 0 || (top.a <= 0 && bottom.a <= 0)) return;
  const float aa = std::max(px_, softness);
  const Vec2 half = size * 0.5f;
  const Vec2 grow(aa * 1.5f + 1, aa * 1.5f + 1);  // room for the soft edge
  const Vec2 e = half + grow;
  const Vec2 local[4] = {{-e.x, -e.y}, {e.x, -e.y}, {e.x, e.y}, {-e.x, e.y}};
  Vec2 corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = c + Rotate(local[i], rot);
  // The gradient runs over the shape itself, not its soft margin.
  const float extra = grow.y / size.y;
  // The margin is measured as a share of the height: with px_ 1, no softness and a height of 40,
  // grow.y is 2.5 and extra 0.0625. The negative t asks for colours that far beyond each end,
  // because the quad's corners lie outside the shape.
  const Color bot = Mixed(bottom, top, -extra), tp = Mixed(top, bottom, -extra);
  const Color colors[4] = {bot, bot, tp, tp};
  UiVertex proto{};
  proto.mode = 1;
  proto.hx = half.x;
  proto.hy = half.y;
  // Limited to half the shorter side, so an oversized radius gives a capsule: 26 on a 100 by 20
  // shape becomes 10.
  proto.p0 = std::clamp(radius, 0.f, std::min(half.x, half.y));
  proto.p1 = aa;
  const float l[4][2] = {{local[0].x, local[0].y}, {local[1].x, local[1].y}, {local[2].x, local[2].y},
                         {local[3].x, local[3].y}};
  Quad(corners, proto, l, colors);
}

// The blur follows the shorter side within limits: 100 gives 18, while 20 would give 3.6 and is
// raised to 6, and 200 would give 36 and is cut to 22.
float DropShadowLook::Softness(Vec2 size) const { return std::clamp(std::min(size.x, size.y) * 0.18f, 6.f, 22.f); }

// Puts shadow, outline, fill and sheen into a single quad, which saves vertices against the 16-bit
// limit. There is no test for a transparent fill, because Shadow relies on drawing with one.
void UiPainter::Widget(Vec2 c, Vec2 size, float radius, Color color, float shadow, Color outline, float outlineWidth,
                       bool sheen, float rot) {
  if (size.x <= 0 || size.y <= 0) return;
  const float aa = px_;
  const Vec2 half = size * 0.5f;
  // A transparent outline counts as no outline, so it neither widens the quad nor has its colour
  // stored.
  const float line = outline.a > 0 ? std::max(outlineWidth, 0.f) : 0.f;
  // The quad reaches as far as the outline's soft edge and the shadow's, and no further: the
  // shadow fades out half its softness beyond its shape.
  const float edge = line + aa * 1.5f + 1;
  // Top and bottom are kept apart because the shadow is shifted downwards and needs more room
  // below than above.
  float side = half.x + edge, top = half.y + edge, bottom = half.y + edge;
  const float soft = std::max(aa, kDropShadow.Softness(size));
  if (shadow > 0) {
    const float reach = soft * (kDropShadow.grow + 0.5f) + 1;
    side = std::max(side, half.x + reach);
    // The shift shortens the shadow's reach here and may leave less than the outline needs; the
    // maximum keeps the outline from being cut off.
    top = std::max(top, half.y + reach - soft * kDropShadow.drop);
    bottom = std::max(bottom, half.y + reach + soft * kDropShadow.drop);
  }
  const Vec2 local[4] = {{-side, -bottom}, {side, -bottom}, {side, top}, {-side, top}};
  Vec2 corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = c + Rotate(local[i], rot);
  const Color colors[4] = {color, color, color, color};
  UiVertex proto{};
  proto.mode = 3;
  proto.hx = half.x;
  proto.hy = half.y;
  proto.p0 = std::max(radius, 0.f);
  proto.p1 = aa;
  proto.p2 = line;
  if (line > 0) {
    proto.lr = Byte(outline.r), proto.lg = Byte(outline.g);
    proto.lb = Byte(outline.b), proto.la = Byte(outline.a);
  }
  proto.shadow = std::max(shadow, 0.f);
  proto.soft = soft;
  // The highlight along the top needs room: a shape of some height, wider than its inset.
  proto.sheen = !sheen ? 0.f : size.y >= 40 && size.x > 8 ? 2.f : 1.f;
  const float l[4][2] = {{local[0].x, local[0].y}, {local[1].x, local[1].y}, {local[2].x, local[2].y},
                         {local[3].x, local[3].y}};
  Quad(corners, proto, l, colors);
}

// Draws the widget's shadow alone, for shapes whose body is painted by RoundRect. It has to be
// called before that body.
void UiPainter::Shadow(Vec2 c, Vec2 size, float radius, float alpha, float rot) {
  Widget(c, size, radius, Color(0, 0, 0, 0), kDropShadow.opacity * alpha, Color(0, 0, 0, 0), 0, false, rot);
}

// Stacks the icon's layers in list order, the first at the bottom. The size must be above zero,
// since the edge width is divided by it.
void UiPainter::DrawIcon(const Icon& icon, Vec2 c, float size, Color color, float rot, bool mirror) {
  // Icon space -1..1 covers `size`; each layer's image covers kExtent of it.
  const float half = size * 0.5f * Icons::kExtent;
  const Vec2 local[4] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
  Vec2 corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = c + Rotate(local[i], rot);
  // Atlas values per drawable pixel: one icon unit spans size/2 canvas units.
  const float valuePerPixel = px_ / (size * 0.5f) / (2 * Icons::kRange);
  for (const IconLayer& layer : icon.layers) {
    icons_.Want(layer.shape);
    const AtlasRect& r = icons_.shape(layer.shape);
    float u0 = static_cast<float>(r.x) / atlasW_, u1 = static_cast<float>(r.x + r.w) / atlasW_;
    const float v0 = static_cast<float>(r.y) / atlasH_, v1 = static_cast<float>(r.y + r.h) / atlasH_;
    // Swapping only the horizontal atlas coordinates flips the picture while the corners, and so
    // the rotation, stay as they are.
    if (mirror) std::swap(u0, u1);
    // Atlas rows run downwards and the canvas upwards, so the bottom corners take v1.
    const float uv[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    const Color col = RoleColor(layer.role, color);
    const Color colors[4] = {col, col, col, col};
    UiVertex proto{};
    proto.mode = 2;
    // Converts the layer's growth from icon units to atlas values, with the same divisor as the
    // pixel size above.
    proto.p0 = layer.dilate / (2 * Icons::kRange);
    // The lower limit keeps some softness on very large icons; the upper one stops tiny icons from
    // spreading their edge over the whole value range.
    proto.p1 = std::clamp(valuePerPixel * 0.75f, 0.004f, 0.5f);
    Quad(corners, proto, uv, colors);
  }
}

// Paints back to front: frame, a full-height capsule in the lowest band's colour, then the upper
// five bands over it with their dividers and dots.
void UiPainter::DrawMeter(Vec2 c, Vec2 size, Color tint) {
  // The body: a dark frame and six bands, bottom to top, sized like the needle's bands
  // (rest -75..-50, then -50..75 and four of 150 up to 675).
  const Color frame = WithAlpha(Color(0.1f, 0.11f, 0.2f, 1), tint.a);
  const float r = size.x * 0.5f;
  Widget(c, size, r, frame, kDropShadow.opacity * tint.a, Color(0, 0, 0, 0), 0, false);
  const float inset = std::max(6.f, size.x * 0.16f);
  // The inset comes off both sides: a width of 60 has an inset of 9.6 and leaves 40.8 for the
  // bands.
  const Vec2 inner = size - Vec2(inset * 2);
  const float bottom = c.y - inner.y * 0.5f;
  // The shares sum to 750, the divisor used for the heights below. Changing one means changing the
  // divisor and the needle's range with it.
  static const float kShares[6] = {25, 125, 150, 150, 150, 150};
  static const Color kBands[6] = {{0.42f, 0.45f, 0.56f}, {0.24f, 0.56f, 0.98f}, {0.2f, 0.82f, 0.46f},
                                  {1.f, 0.86f, 0.2f},    {1.f, 0.56f, 0.16f},   {0.96f, 0.24f, 0.27f}};
  // Multiplying by the tint leaves the bands' own colours under a white tint; the alpha comes from
  // the tint alone.
  auto band = [&](int i) {
    Color b = kBands[i];
    return Color(b.r * tint.r, b.g * tint.g, b.b * tint.b, tint.a);
  };
  const float ir = inner.x * 0.5f;
  // This capsule is the lowest band: it supplies the rounded bottom end, and the loop draws
  // nothing for index 0.
  RoundRect(c, inner, ir, band(0), band(0));
  float y = bottom;
  for (int i = 0; i < 6; ++i) {
    const float h = inner.y * kShares[i] / 750.f;
    const Color col = band(i), lit = Mixed(col, Color(1, 1, 1, col.a), 0.25f);
    if (i == 5) {
      // The top band keeps the rounded end; its lower corners hide under the band below.
      RoundRect({c.x, y + h * 0.5f}, {inner.x, h}, ir, lit, col);
    } else if (i > 0) {
      RoundRect({c.x, y + h * 0.5f}, {inner.x, h}, 0, lit, col);
    }
    if (i > 0) {
      const Color line = WithAlpha(Color(0.08f, 0.09f, 0.16f, 1), tint.a * 0.55f);
      // Centred on the boundary and drawn after the bands on both sides of it, so neither covers
      // half of the line.
      RoundRect({c.x, y}, {inner.x, std::max(2.f, size.x * 0.03f)}, 0, line, line);
      // Besides its colour, each band shows its rank as dots, one to five up the meter, so it
      // reads without telling the colours apart.
      const float dot = inner.x * 0.26f, gap = dot * 0.6f;
      const Color pip = WithAlpha(Color(0.08f, 0.09f, 0.16f, 1), tint.a * 0.6f);
      for (int d = 0; d < i; ++d) {
        // Centres the column of dots in its band. With three dots the factors are -1, 0 and 1,
        // each times one dot plus one gap.
        const float dy = (static_cast<float>(d) - static_cast<float>(i - 1) * 0.5f) * (dot + gap);
        RoundRect({c.x, y + h * 0.5f + dy}, {dot, dot}, dot * 0.5f, pip, pip);
      }
    }
    // Advances for band 0 too, although it draws nothing, so that band 1 starts above it.
    y += h;
  }
  // A sheen down the left side.
  const Color sheen = WithAlpha(Color(1, 1, 1, 1), 0.18f * tint.a);
  RoundRect({c.x - inner.x * 0.22f, c.y}, {inner.x * 0.18f, inner.y * 0.94f}, inner.x * 0.09f, sheen, sheen);
}

void UiPainter::DrawNeedle(Vec2 c, Vec2 size, Color tint) {
  // A height of 40 gives a bar of 12. The ink capsule under it is 18 high and 6 longer than the
  // tinted one, which leaves a rim of 3 all round.
  const float barH = std::max(6.f, size.y * 0.3f);
  const Color ink = WithAlpha(Color(0.1f, 0.11f, 0.2f, 1), tint.a);
  Shadow(c, {size.x, barH}, barH * 0.5f, tint.a);
  RoundRect(c, {size.x, barH + 6}, (barH + 6) * 0.5f, ink, ink);
  RoundRect(c, {size.x - 6, barH}, barH * 0.5f, tint, Scaled(tint, 0.85f));
  // Arrow heads at both ends pointing at the meter.
  if (const Icon* p = icons_.Find("pointer")) {
    const float s = size.y;
    // Works on a copy, because the icon found is shared with other users and must not gain a layer
    // on every frame.
    Icon outlined = *p;
    // Inserted at the front so that it is drawn first; its growth of 0.14 shows around the other
    // layers as an outline.
    outlined.layers.insert(outlined.layers.begin(), IconLayer{9, IconRole::Ink, 0.14f});
    DrawIcon(outlined, {c.x - size.x * 0.5f - s * 0.3f, c.y}, s, tint, 0, true);
    DrawIcon(outlined, {c.x + size.x * 0.5f + s * 0.3f, c.y}, s, tint, 0, false);
  }
}

// Picks a painter by shape name: meter and needle first, then any icon of that name, then plain
// shapes. An icon named like a plain shape would therefore win. Meter and needle ignore rotation
// and style.
void UiPainter::DrawSprite(const GameObject* obj, const platform::Sprite& sp, float alpha, float rot) {
  const Vec2 c = Scene::CanvasPosition(obj);
  const Vec2 size = sp.size * glm::abs(Scale(obj));
  const Color col = WithAlpha(sp.color, alpha);
  if (col.a <= 0.002f || size.x <= 0 || size.y <= 0) return;
  const auto* style = obj->GetComponent<UiStyle>();
  const std::string& shape = sp.shape;
  if (shape == "meter") return DrawMeter(c, size, col);
  if (shape == "needle") return DrawNeedle(c, size, col);
  if (const Icon* icon = icons_.Find(shape)) {
    // Icons are square and fit the shorter side, centred: a 120 by 80 sprite shows an icon of 80.
    const float s = std::min(size.x, size.y);
    if (!style || style->shadow != 0) {
      // A soft drop shadow of the icon.
      Icon shadow{icon->name, {icon->layers.front()}};
      shadow.layers[0].dilate += 0.05f;
      shadow.layers[0].role = IconRole::Ink;
      DrawIcon(shadow, c + Vec2(0, -s * 0.05f), s, Color(0, 0, 0, col.a * 0.3f), rot);
    }
    DrawIcon(*icon, c, s, col, rot);
    return;
  }
  float radius = 0;
  bool rounded = false;
  if (shape == "circle") {
    // On a sprite that is not square this makes a capsule, not an ellipse.
    radius = std::min(size.x, size.y) * 0.5f;
    rounded = true;
  } else if (shape != "rect") {  // "rounded" and anything unknown
    const Vec2 sc = glm::abs(Scale(obj));
    // The smaller scale keeps the corners round when the two axes are stretched differently.
    radius = sp.cornerRadius * std::min(sc.x, sc.y);
    rounded = true;
  }
  const bool big = size.x >= 1000 && size.y >= 1700;  // full-screen dimmers and backgrounds
  // By default a shadow needs a nearly opaque fill and a shorter side of at least 20; faint or
  // thin shapes go without.
  bool shadow = rounded && col.a >= 0.85f && !big && std::min(size.x, size.y) >= 20;
  bool sheen = rounded && !big;
  if (style) {
    // A negative style value keeps the automatic choice, 1 switches the effect on, and other
    // values switch it off. Sheen works the same way.
    if (style->shadow >= 0) shadow = style->shadow == 1;
    if (style->sheen >= 0) sheen = style->sheen == 1;
  }
  const bool outlined = style && style->outline.a > 0 && style->outlineWidth > 0;
  Widget(c, size, radius, col, shadow ? kDropShadow.opacity * col.a : 0.f,
         outlined ? WithAlpha(style->outline, alpha) : Color(0, 0, 0, 0), outlined ? style->outlineWidth : 0.f,
         sheen, rot);
}

// Lays the text out within the box's width and centres the block vertically on c. The box's height
// is not used here, so text that is too tall spills equally above and below. An align of 0 is
// left, 2 is right and anything else centred.
void UiPainter::Text(const std::string& text, Vec2 c, Vec2 box, float fontSize, int align, Color color, bool bold,
                     float rot) {
  if (text.empty() || color.a <= 0.002f || fontSize <= 0) return;
  const TextLayout layout = font_.Layout(text, fontSize, box.x > 0 ? box.x : 0.f);
  const float blockH = layout.height();
  const float top = c.y + blockH * 0.5f;
  const float left = c.x - box.x * 0.5f;
  // Atlas values per drawable pixel at this size.
  const float valuePerPixel = px_ / layout.scale / (2 * font_.distanceRange());
  const float smooth = std::clamp(valuePerPixel * 0.7f, 0.01f, 0.5f);
  // Bold uses the atlas outline as it is, and regular text is thinned from it, so one font serves
  // both.
  const float weight = bold ? 0.f : -0.035f;
  const bool light = Luma(color) > 0.62f;
  // Draws every glyph once with the given shift, growth and edge softness; it runs twice for light
  // text.
  auto emit = [&](Vec2 offset, Color col, float grow, float soft) {
    for (const PlacedGlyph& pg : layout.glyphs) {
      const float lw = layout.lineWidths[pg.line];
      // Each line is placed by its own width. In a box of 200 around 0, a line of 120 starts at
      // -100 on the left, -60 centred and -20 on the right.
      float x0 = align == 0 ? left : (align == 2 ? c.x + box.x * 0.5f - lw : c.x - lw * 0.5f);
      const AtlasRect& r = pg.glyph->rect;
      const float gx = x0 + pg.x, gy = top - pg.y;
      const float w = r.w * layout.scale, h = r.h * layout.scale;
      const Vec2 local[4] = {{gx, gy - h}, {gx + w, gy - h}, {gx + w, gy}, {gx, gy}};
      Vec2 corners[4];
      // The block turns as a whole about its centre. The offset is added after the turn, so the
      // shadow falls straight down at any angle.
      for (int i = 0; i < 4; ++i) corners[i] = c + Rotate(local[i] - c, rot) + offset;
      const float u0 = static_cast<float>(r.x) / atlasW_, u1 = static_cast<float>(r.x + r.w) / atlasW_;
      const float v0 = static_cast<float>(r.y) / atlasH_, v1 = static_cast<float>(r.y + r.h) / atlasH_;
      const float uv[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
      const Color colors[4] = {col, col, col, col};
      UiVertex proto{};
      proto.mode = 2;
      proto.p0 = grow;
      proto.p1 = soft;
      Quad(corners, proto, uv, colors);
    }
  };
  // Has to come before the text itself to lie beneath it. The extra weight and the wider edge make
  // it a soft halo that keeps light text readable on light ground.
  if (light) emit(Vec2(0, -fontSize * 0.06f), Color(0.02f, 0.03f, 0.12f, color.a * 0.45f), weight + 0.06f,
                  std::max(smooth, 0.16f));
  emit(Vec2(0, 0), color, weight, smooth);
}

// Gives the font size that is actually used, after shrinking to one line and after the canvas's
// text scale. A scale of 1 or less changes nothing.
float UiPainter::DrawnSize(const platform::Text& t, float size, Vec2 box) const {
  const float own = t.shrinkToFit ? font_.FitOneLine(t.text, size, box.x) : size;
  if (textScale_ <= 1 || t.text.empty()) return own;
  // A larger text size grows the text as far as its box holds it, and never below its own size.
  const float grown = t.shrinkToFit ? font_.FitOneLine(t.text, size * textScale_, box.x) : size * textScale_;
  // With a size of 40 and a scale of 1.5, the request is 60; if the box holds 52, the result is
  // 52. The maximum guards the floor, so a larger setting never yields smaller text.
  return std::max(own, font_.FitBox(t.text, grown, own, box.x, box.y, t.shrinkToFit));
}

void UiPainter::DrawText(const GameObject* obj, const platform::Text& t, float alpha, float rot) {
  const Vec2 sc = glm::abs(Scale(obj));
  // Font size follows the smaller scale, while the box follows each axis, so uneven scaling does
  // not distort glyphs or overflow the tighter side.
  const float k = std::min(sc.x, sc.y);
  const int align = t.align == platform::TextAlign::Left ? 0 : (t.align == platform::TextAlign::Right ? 2 : 1);
  const auto* style = obj->GetComponent<UiStyle>();
  const Vec2 c = Scene::CanvasPosition(obj);
  const Vec2 box = t.size * sc;
  const float fontSize = DrawnSize(t, t.fontSize * k, box);
  // Uses the same visibility threshold as Text, so empty or faded-out text is not listed.
  if (laidOut_ && !t.text.empty() && t.color.a * alpha > 0.002f) Report(obj, c, box, fontSize);
  if (style && style->outline.a > 0 && style->outlineWidth > 0) {
    // An outline: the same text grown, in the outline colour, underneath.
    const TextLayout probe = font_.Layout(t.text, fontSize, box.x);
    // Turns the outline width from canvas units into atlas values. With a layout scale of 0.5 and
    // a distance range of 8, a width of 3 gives 6 / 16 = 0.375; a width of 4 would give 0.5 and is
    // capped at 0.45 below.
    const float grow = style->outlineWidth / probe.scale / (2 * font_.distanceRange());
    const Color o = WithAlpha(style->outline, alpha);
    // Reuse Text() with a grown weight by drawing the glyphs directly.
    const float blockH = probe.height();
    const float top = c.y + blockH * 0.5f;
    for (const PlacedGlyph& pg : probe.glyphs) {
      const float lw = probe.lineWidths[pg.line];
      const float x0 = align == 0 ? c.x - box.x * 0.5f : (align == 2 ? c.x + box.x * 0.5f - lw : c.x - lw * 0.5f);
      const AtlasRect& r = pg.glyph->rect;
      const float gx = x0 + pg.x, gy = top - pg.y, w = r.w * probe.scale, h = r.h * probe.scale;
      const Vec2 corners[4] = {{gx, gy - h}, {gx + w, gy - h}, {gx + w, gy}, {gx, gy}};
      const float u0 = static_cast<float>(r.x) / atlasW_, u1 = static_cast<float>(r.x + r.w) / atlasW_;
      const float v0 = static_cast<float>(r.y) / atlasH_, v1 = static_cast<float>(r.y + r.h) / atlasH_;
      const float uv[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
      const Color colors[4] = {o, o, o, o};
      UiVertex proto{};
      proto.mode = 2;
      proto.p0 = std::min(grow, 0.45f);
      proto.p1 = 0.04f;
      Quad(corners, proto, uv, colors);
    }
  }
  Text(t.text, c, box, fontSize, align, WithAlpha(t.color, alpha), t.bold, rot);
}

// Draws the full-length track, then a fill that grows from the left, or from the bottom when
// vertical. A value of zero leaves the track alone.
void UiPainter::DrawProgress(const GameObject* obj, const platform::ProgressBar& bar, float alpha) {
  const Vec2 c = Scene::CanvasPosition(obj);
  const Vec2 size = bar.size * glm::abs(Scale(obj));
  if (size.x <= 0 || size.y <= 0) return;
  const float thick = bar.vertical ? size.x : size.y;
  const float r = thick * 0.5f;
  const Color back = WithAlpha(bar.back, alpha), fill = WithAlpha(bar.fill, alpha);
  RoundRect(c, size, r, Scaled(back, 0.8f), back);
  const float v = std::clamp(bar.value, 0.f, 1.f);
  if (v <= 0) return;
  const float inset = std::max(2.f, thick * 0.1f);
  const Vec2 inner = size - Vec2(inset * 2);
  const float ir = r - inset;
  const float len = (bar.vertical ? inner.y : inner.x) * v;
  // The fill is never shorter than its two round ends. In a 200 by 20 bar the inner length is 196
  // and ir is 8, so a value of 0.05 asks for 9.8 but shows a circle of 16.
  const float shown = std::max(len, ir * 2);
  Vec2 fc = c, fs = inner;
  if (bar.vertical) {
    fs.y = shown;
    // Moving the centre by half the shown length keeps the starting end fixed while the other end
    // moves.
    fc.y = c.y - inner.y * 0.5f + shown * 0.5f;
  } else {
    fs.x = shown;
    fc.x = c.x - inner.x * 0.5f + shown * 0.5f;
  }
  const Color lit = Mixed(fill, Color(1, 1, 1, fill.a), 0.22f);
  RoundRect(fc, fs, ir, lit, Scaled(fill, 0.88f));
  // Gloss on the upper half.
  if (!bar.vertical) {
    const Color g(1, 1, 1, 0.22f * fill.a);
    RoundRect({fc.x, fc.y + fs.y * 0.2f}, {std::max(0.f, fs.x - ir), fs.y * 0.32f}, fs.y * 0.16f, g, g);
  }
}

// Layers a dark rim, the track, then the knob with its shadow. The value is clamped, so the knob
// cannot leave the track.
void UiPainter::DrawSlider(const GameObject* obj, const platform::Slider& sl, float alpha) {
  const Vec2 c = Scene::CanvasPosition(obj);
  const Vec2 size = sl.size * glm::abs(Scale(obj));
  if (size.x <= 0 || size.y <= 0) return;
  const auto* style = obj->GetComponent<UiStyle>();
  const float trackH = size.y * 0.42f;
  const float knobR = size.y * 0.5f;
  // The knob's centre travels one radius inside each end. For 300 by 40 that is -130 to 130 around
  // the centre, and a value of 0.25 puts it at -65.
  const float x0 = c.x - size.x * 0.5f + knobR, x1 = c.x + size.x * 0.5f - knobR;
  const float v = std::clamp(sl.value, 0.f, 1.f);
  const float kx = x0 + (x1 - x0) * v;
  const Color shade(0.05f, 0.06f, 0.14f, 0.35f * alpha);
  RoundRect(c, {size.x, trackH + 8}, (trackH + 8) * 0.5f, shade, shade);
  if (style && style->gradient) {
    // A left-to-right gradient track: its own quad with colours at the ends.
    const Color a = WithAlpha(style->gradientFrom, alpha), b = WithAlpha(style->gradientTo, alpha);
    const Vec2 half(size.x * 0.5f, trackH * 0.5f);
    const float aa = px_;
    const Vec2 e = half + Vec2(aa * 2);
    const Vec2 local[4] = {{-e.x, -e.y}, {e.x, -e.y}, {e.x, e.y}, {-e.x, e.y}};
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = c + local[i];
    // RoundRect blends only from bottom to top, so here the left corners take one colour and the
    // right corners the other.
    const Color colors[4] = {a, b, b, a};
    UiVertex proto{};
    proto.mode = 1;
    proto.hx = half.x, proto.hy = half.y, proto.p0 = half.y, proto.p1 = aa;
    const float l[4][2] = {{local[0].x, local[0].y}, {local[1].x, local[1].y}, {local[2].x, local[2].y},
                           {local[3].x, local[3].y}};
    Quad(corners, proto, l, colors);
  } else {
    const Color back(0.85f, 0.87f, 0.93f, alpha);
    RoundRect(c, {size.x, trackH}, trackH * 0.5f, Scaled(back, 0.9f), back);
    const Color fill(0.3f, 0.62f, 1.f, alpha);
    // The fill ends at the knob's centre, where its round end is hidden under the knob. At value 0
    // it is still one knob radius long.
    const float fw = kx - (c.x - size.x * 0.5f);
    RoundRect({c.x - size.x * 0.5f + fw * 0.5f, c.y}, {fw, trackH}, trackH * 0.5f, fill, Scaled(fill, 0.85f));
  }
  Shadow({kx, c.y}, Vec2(knobR * 2), knobR, alpha);
  RoundRect({kx, c.y}, Vec2(knobR * 2), knobR, Color(1, 1, 1, alpha), Color(0.88f, 0.9f, 0.95f, alpha));
  const Color ring(0.25f, 0.5f, 0.95f, alpha);
  RoundRect({kx, c.y}, Vec2(knobR * 0.8f), knobR * 0.4f, ring, Scaled(ring, 0.85f));
}

void UiPainter::DrawPicker(const GameObject* obj, const platform::ColorPicker& pk, float alpha) {
  const Vec2 c = Scene::CanvasPosition(obj);
  const Vec2 size = pk.size * glm::abs(Scale(obj));
  if (size.x <= 0 || size.y <= 0) return;
  const float border = 10;
  Shadow(c, size + Vec2(border * 2), 26, alpha);
  RoundRect(c, size + Vec2(border * 2), 26, Color(1, 1, 1, alpha), Color(0.9f, 0.91f, 0.95f, alpha));
  // The palette: hue across, pale to dark downwards, as ColorPicker::ColorAt gives it.
  constexpr int kCols = 36, kRows = 10;
  const float left = c.x - size.x * 0.5f, top = c.y + size.y * 0.5f;
  const float cw = size.x / kCols, ch = size.y / kRows;
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      const float u0 = static_cast<float>(col) / kCols, u1 = static_cast<float>(col + 1) / kCols;
      const float v0 = static_cast<float>(row) / kRows, v1 = static_cast<float>(row + 1) / kRows;
      // Sample inside the cell edges so the hue wheel's wrap does not smear across a cell.
      const float e = 1e-4f;
      // v grows downwards in the palette, so the lower corners of a cell sample v1.
      Color k[4] = {platform::ColorPicker::ColorAt(u0 + e, v1), platform::ColorPicker::ColorAt(u1 - e, v1),
                    platform::ColorPicker::ColorAt(u1 - e, v0), platform::ColorPicker::ColorAt(u0 + e, v0)};
      for (Color& q : k) q.a = alpha;
      const Vec2 corners[4] = {{left + col * cw, top - (row + 1) * ch},
                               {left + (col + 1) * cw, top - (row + 1) * ch},
                               {left + (col + 1) * cw, top - row * ch},
                               {left + col * cw, top - row * ch}};
      FlatQuad(corners, k);
    }
  }
  // A ring on the chosen colour.
  float best = 1e9f;
  // The search below compares 41 by 91 samples with the colour by squared RGB distance. The strict
  // comparison keeps the first of equal matches, scanning from the top row and from the left.
  Vec2 at = c;
  for (int row = 0; row <= 40; ++row)
    for (int col = 0; col <= 90; ++col) {
      const float u = col / 90.f, v = row / 40.f;
      const Color q = platform::ColorPicker::ColorAt(u, v);
      const float d = (q.r - pk.color.r) * (q.r - pk.color.r) + (q.g - pk.color.g) * (q.g - pk.color.g) +
                      (q.b - pk.color.b) * (q.b - pk.color.b);
      if (d < best) {
        best = d;
        at = {left + u * size.x, top - v * size.y};
      }
    }
  // 0.02 is a squared distance, about 0.14 in RGB. A colour further than that from the palette
  // gets no ring, instead of a misleading one.
  if (best < 0.02f) {
    const float rr = std::min(size.y * 0.09f, 26.f);
    // Three discs, largest first: a dark rim 4 wide, a white ring, and the chosen colour itself,
    // not the sample nearest to it.
    RoundRect(at, Vec2(rr * 2 + 8), rr + 4, Color(0.1f, 0.1f, 0.15f, alpha), Color(0.1f, 0.1f, 0.15f, alpha));
    RoundRect(at, Vec2(rr * 2), rr, Color(1, 1, 1, alpha), Color(1, 1, 1, alpha));
    Color fillc = pk.color;
    fillc.a = alpha;
    RoundRect(at, Vec2(rr * 1.3f), rr * 0.65f, fillc, fillc);
  }
}

// Alpha and rotation arrive as the parent's totals and are passed on by value, so siblings do not
// affect each other. An inactive or fully faded object ends the walk for its whole subtree.
void UiPainter::Walk(const GameObject* obj, float alpha, float rotation) {
  if (!obj->activeSelf()) return;
  if (auto* panel = obj->GetComponent<platform::Panel>()) {
    if (panel->enabled()) alpha *= panel->alpha;
  }
  if (alpha <= 0.002f) return;
  rotation += obj->transform.localEulerAngles().z;
  // Brings the sum back below 180, so a local angle of 350 under an unrotated parent counts as
  // -10.
  if (rotation >= 180) rotation -= 360;
  for (const auto& comp : obj->components()) {
    if (!comp->enabled()) continue;
    const platform::Component* cp = comp.get();
    // The first matching type wins, so a type derived from Graphic has to be tested above the
    // Graphic branch to reach its own painter.
    if (auto* t = cp->As<platform::Text>()) {
      DrawText(obj, *t, alpha, rotation);
    } else if (auto* s = cp->As<platform::Sprite>()) {
      DrawSprite(obj, *s, alpha, rotation);
    } else if (auto* g = cp->As<platform::Graphic>()) {
      const Vec2 size = g->size * glm::abs(Scale(obj));
      const Color col = WithAlpha(g->color, alpha);
      RoundRect(Scene::CanvasPosition(obj), size, 0, col, col, 0, rotation);
    } else if (auto* bar = cp->As<platform::ProgressBar>()) {
      // Progress bars, sliders and pickers receive no rotation and are drawn upright.
      DrawProgress(obj, *bar, alpha);
    } else if (auto* sl = cp->As<platform::Slider>()) {
      DrawSlider(obj, *sl, alpha);
    } else if (auto* pk = cp->As<platform::ColorPicker>()) {
      DrawPicker(obj, *pk, alpha);
    }
  }
  if (laidOut_ && Scene::IsClickable(obj))
    if (auto* g = obj->GetComponent<platform::Graphic>())
      Report(obj, Scene::CanvasPosition(obj), g->size * glm::abs(Scale(obj)), 0);
  // A scrolling list clips its children (not itself) to its viewport.
  const ScrollView* sv = obj->GetComponent<ScrollView>();
  const bool clips = sv && sv->enabled();
  if (clips) {
    const Vec2 c = Scene::CanvasPosition(obj);
    Clip cl{true, c.x - sv->viewport.x * 0.5f, c.y - sv->viewport.y * 0.5f, c.x + sv->viewport.x * 0.5f,
            c.y + sv->viewport.y * 0.5f};
    // A list inside another list may show only where both viewports overlap: 0..500 outside and
    // 300..800 inside leave 300..500.
    if (!clips_.empty() && clips_.back().on) {
      const Clip& o = clips_.back();
      cl.x0 = std::max(cl.x0, o.x0), cl.y0 = std::max(cl.y0, o.y0);
      cl.x1 = std::min(cl.x1, o.x1), cl.y1 = std::min(cl.y1, o.y1);
    }
    clips_.push_back(cl);
    // A clip applies to a whole range, so the children need a new one. The object's own components
    // are already in the earlier range and stay unclipped by it.
    BeginDraw(true, cl.x0, cl.y0, cl.x1, cl.y1);
  }
  for (const platform::Transform* ch : obj->transform.children()) Walk(ch->gameObject, alpha, rotation);
  if (clips) {
    clips_.pop_back();
    // Later siblings must return to the enclosing clip, and since a range is one contiguous run of
    // indices, that takes another new range.
    if (!clips_.empty() && clips_.back().on)
      BeginDraw(true, clips_.back().x0, clips_.back().y0, clips_.back().x1, clips_.back().y1);
    else
      BeginDraw(false, 0, 0, 0, 0);
  }
}

// Lists an object with its full, unclipped and unrotated box, but leaves it out when it lies
// wholly outside the current clip; touching the edge counts as outside. Clickable objects arrive
// with a font size of 0.
void UiPainter::Report(const GameObject* obj, Vec2 centre, Vec2 size, float fontSize) {
  if (!clips_.empty() && clips_.back().on) {
    const Clip& c = clips_.back();
    if (centre.x + size.x * 0.5f <= c.x0 || centre.x - size.x * 0.5f >= c.x1 || centre.y + size.y * 0.5f <= c.y0 ||
        centre.y - size.y * 0.5f >= c.y1)
      return;
  }
  laidOut_->push_back({obj, centre, size, fontSize});
}

// Clears and refills the batch, and the layout list if one is given. Both must outlive the call,
// but no longer than that, since the pointers are reset at the end.
void UiPainter::Paint(const Scene& scene, float pixelsPerUnit, UiBatch& out, std::vector<LaidOut>* laidOut) {
  out.Clear();
  out_ = &out;
  laidOut_ = laidOut;
  if (laidOut_) laidOut_->clear();
  // The size of one drawable pixel in canvas units: 2 pixels per unit give 0.5. The lower bound
  // avoids a division by zero.
  px_ = 1.f / std::max(pixelsPerUnit, 1e-3f);
  clips_.clear();
  BeginDraw(false, 0, 0, 0, 0);
  for (const auto& obj : scene.objects()) {
    const auto* canvas = obj->GetComponent<platform::Canvas>();
    // Only root objects with a canvas start a walk; everything else is reached through its parent.
    // Canvases stack in the order of the scene's object list.
    if (obj->transform.parent() || !canvas) continue;
    textScale_ = canvas->textScale;
    Walk(obj.get(), 1.f, 0.f);
  }
  // The focus ring goes over everything, outside the widget it marks and inside the screen.
  if (scene.focusRing.shown) {
    BeginDraw(false, 0, 0, 0, 0);
    const FocusRingLook& k = kFocusRing;
    const platform::Screen& sc = scene.screen;
    const Vec2 half(platform::kReferenceWidth / 2, platform::kReferenceHeight / 2);
    // The focus rectangle and the screen edges count from the lower left corner, while drawing
    // counts from the centre, hence the subtraction of half the reference size.
    const Vec2 lo = scene.focusRing.rect.low - Vec2(k.gap) - half, hi = lo + scene.focusRing.rect.size + Vec2(2 * k.gap);
    const Vec2 screenLo = Vec2(sc.left, sc.bottom) - half, screenHi = Vec2(sc.right, sc.top) - half;
    auto bar = [&](Vec2 a, Vec2 b, const platform::Color& color) {
      // A side pushed past the screen edge is moved or cut to fit, and one with no area left is
      // dropped.
      a = glm::max(a, screenLo), b = glm::min(b, screenHi);
      if (a.x >= b.x || a.y >= b.y) return;
      const Vec2 corners[4] = {a, {b.x, a.y}, b, {a.x, b.y}};
      const platform::Color colors[4] = {color, color, color, color};
      FlatQuad(corners, colors);
    };
    // The wide dark frame goes first and the narrower light one over its inner part, so with a
    // light width of 4 and a dark width of 2, the outer 2 stay dark.
    for (const auto& [width, color] : {std::pair{k.light + k.dark, k.darkColor}, std::pair{k.light, k.lightColor}}) {
      const Vec2 o0 = lo - Vec2(width), o1 = hi + Vec2(width);
      // The lower and upper bars take the corners, and the side bars only fill the height between
      // them, so no spot is painted twice in one colour.
      bar(o0, {o1.x, lo.y}, color);  // below
      bar({o0.x, hi.y}, o1, color);  // above
      bar({o0.x, lo.y}, {lo.x, hi.y}, color);  // left
      bar({hi.x, lo.y}, {o1.x, hi.y}, color);  // right
    }
  }
  // The last range may have stayed empty; removing it means a scene with nothing visible yields no
  // draws.
  if (!out.draws.empty() && out.draws.back().indexCount == 0) out.draws.pop_back();
  out_ = nullptr;
  laidOut_ = nullptr;
}

}  // namespace render
