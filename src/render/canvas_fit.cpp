#include "render/canvas_fit.h"

#include <algorithm>
#include <cmath>

namespace render {

using platform::kReferenceHeight;
using platform::kReferenceWidth;

namespace {
// A landscape screen's column: at least this many canvas units tall (the top bar, the open panel
// and the tabs, with a strip between), and at most this share of the width.
constexpr float kColumnHeight = 1280;
constexpr float kColumnShare = 0.6f;
// Beside the column the upright frame, fitted inside, would leave the gymnast small in a wide
// space: it is drawn up to this much larger, as far as the space's width allows, and cut at the
// top and bottom around the band she performs in. Close up (no panel open) she still fits.
constexpr float kViewZoom = 1.4f;
// The height in the frame, from its bottom, that goes to the middle of the space: between her
// head close up and her feet from farther back.
constexpr float kViewFocus = 0.58f;
}  // namespace

Viewport FitCanvas(int w, int h) {
  Viewport vp;
  w = std::max(w, 1);
  h = std::max(h, 1);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  // Upright, the reference screen fits inside and is centred. Turned, fitting it would leave a
  // column too narrow to read: the column is cut to the visible height and stands at the right.
  const bool column = w > h;
  const float scale = column ? std::min(fh / kColumnHeight, fw * kColumnShare / kReferenceWidth)
                             : std::min(fw / kReferenceWidth, fh / kReferenceHeight);
  vp.w = std::max(1, static_cast<int>(std::lround(kReferenceWidth * scale)));
  vp.h = std::max(1, static_cast<int>(std::lround(kReferenceHeight * scale)));
  vp.x = column ? w - vp.w : (w - vp.w) / 2;
  vp.y = (h - vp.h) / 2;
  vp.scale = scale;
  return vp;
}

platform::Screen ScreenOf(int w, int h, float insetLeft, float insetBottom, float insetRight, float insetTop) {
  const Viewport vp = FitCanvas(w, h);
  platform::Screen sc;
  sc.left = -static_cast<float>(vp.x) / vp.scale;
  sc.bottom = -static_cast<float>(vp.y) / vp.scale;
  sc.right = static_cast<float>(std::max(w, 1) - vp.x) / vp.scale;
  sc.top = static_cast<float>(std::max(h, 1) - vp.y) / vp.scale;
  sc.safeLeft = insetLeft / vp.scale;
  sc.safeBottom = insetBottom / vp.scale;
  sc.safeRight = insetRight / vp.scale;
  sc.safeTop = insetTop / vp.scale;
  if (w > h) {
    // The view's reference frame stands in the safe part left of the column, centred across it;
    // upright it covers the part's height, around the gymnast's band, or is centred where it
    // is less tall.
    sc.column = true;
    const platform::Area space = sc.BesideColumn();
    const float fit = std::min(space.size.x / kReferenceWidth, space.size.y / kReferenceHeight);
    sc.viewScale = fit * std::clamp(space.size.x / (kReferenceWidth * fit), 1.f, kViewZoom);
    const float frameH = kReferenceHeight * sc.viewScale;
    sc.viewX = space.centre().x - kReferenceWidth * sc.viewScale * 0.5f;
    sc.viewY = frameH < space.size.y
                   ? space.centre().y - frameH * 0.5f
                   : std::clamp(space.centre().y - frameH * kViewFocus, space.top() - frameH, space.low.y);
  }
  return sc;
}

platform::Vec2 CanvasPoint(const Viewport& vp, int drawableHeight, float px, float py) {
  const float glY = static_cast<float>(drawableHeight) - py;
  return {(px - vp.x) / vp.scale, (glY - vp.y) / vp.scale};
}

}  // namespace render
