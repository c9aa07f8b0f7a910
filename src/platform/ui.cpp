#include "platform/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/components.h"
#include "platform/scene.h"

namespace platform {

void Slider::SetValue(float v) {
  v = std::clamp(v, 0.f, 1.f);
  if (v == value) return;
  value = v;
  if (onValueChanged) onValueChanged(v);
}

void ColorPicker::SetColor(const Color& c) {
  color = c;
  if (onColorChanged) onColorChanged(c);
}

Color ColorPicker::ColorAt(float u, float v) {
  u = std::clamp(u, 0.f, 1.f);
  v = std::clamp(v, 0.f, 1.f);
  // Hue across; down the picker the colour goes from pale through pure to dark.
  const float h = u * 6.f;
  const float x = 1.f - std::fabs(std::fmod(h, 2.f) - 1.f);
  Color pure;
  switch (static_cast<int>(h) % 6) {
    case 0: pure = {1, x, 0}; break;
    case 1: pure = {x, 1, 0}; break;
    case 2: pure = {0, 1, x}; break;
    case 3: pure = {0, x, 1}; break;
    case 4: pure = {x, 0, 1}; break;
    default: pure = {1, 0, x}; break;
  }
  if (v < 0.5f) return Lerp(Color(1, 1, 1, 1), pure, v * 2.f);
  Color c = Lerp(pure, Color(0.08f, 0.08f, 0.08f, 1), (v - 0.5f) * 2.f);
  c.a = 1;
  return c;
}

}  // namespace platform

namespace platform {

void SetScreen(Scene& scene, const Screen& screen) {
  if (scene.screen == screen) return;
  scene.screen = screen;
  for (const auto& obj : scene.objects())
    for (const auto& c : obj->components())
      if (auto* anchor = c->As<ScreenAnchor>()) anchor->Apply();
}

void ScreenAnchor::Apply() {
  const Screen& screen = scene().screen;
  if (!captured_) {
    basePosition_ = transform().localPosition;
    baseScale_ = transform().localScale;
    captured_ = true;
  }
  // How much smaller the object is drawn to fit the safe height (1: as designed).
  const float room = screen.height() - screen.safeTop - screen.safeBottom;
  const float fit = fitHeight > 0 ? std::min(1.f, room / fitHeight) : 1.f;
  Vec3 p = transform().localPosition;  // x stays as other effects leave it (a shake), except for Fill
  float grow = 0, rise = 0;             // extra height, and how far its centre moves up for it
  switch (edge) {
    case Edge::Top:
      p.y = basePosition_.y + screen.topShift();
      if (bleed) grow = screen.safeTop, rise = screen.safeTop * 0.5f;
      break;
    case Edge::Bottom:
      p.y = basePosition_.y + screen.bottomShift();
      if (bleed) grow = screen.safeBottom, rise = -screen.safeBottom * 0.5f;
      break;
    case Edge::Fill:
      p.x = basePosition_.x + (screen.left + screen.right - kReferenceWidth) * 0.5f;
      p.y = basePosition_.y + (screen.bottom + screen.top - kReferenceHeight) * 0.5f;
      break;
    case Edge::Middle:
      p.y = basePosition_.y * fit + (screen.bottom + screen.top - kReferenceHeight) * 0.5f;
      break;
    case Edge::View: {
      Vec2 at(basePosition_);
      if (screen.column) {
        const Vec2 half(kReferenceWidth * 0.5f, kReferenceHeight * 0.5f);
        at = besideColumn.value_or(at) + screen.BesideColumn().centre() - half;
      }
      p.x = at.x, p.y = at.y;
      break;
    }
  }
  p.y += rise;
  if (transform().localPosition != p) transform().localPosition = p;
  if (fitHeight > 0 && transform().localScale != baseScale_ * fit) transform().localScale = baseScale_ * fit;

  if (!(stretch || bleed)) return;
  auto* graphic = gameObject->GetComponent<Graphic>();
  if (!graphic) return;
  // The size as the scene (or ScaleUI) made it, whenever someone other than this anchor set it.
  if (!resized_ || graphic->size != written_) natural_ = graphic->size;
  Vec2 size = natural_;
  // A few units over the edges, so that no seam shows at fractional pixels.
  const bool across = edge == Edge::Fill || !screen.column;
  if (stretch && across && screen.width() > kReferenceWidth + 0.5f) size.x = std::max(size.x, screen.width() + 4);
  if (stretch && edge == Edge::Fill && screen.height() > kReferenceHeight + 0.5f)
    size.y = std::max(size.y, screen.height() + 4);
  size.y += grow;
  resized_ = size != natural_;
  written_ = size;
  if (graphic->size == size) return;
  graphic->size = size;
  // A backdrop or bar that swallows clicks swallows them over all of itself.
  if (auto* hit = gameObject->GetComponent<Collider>()) hit->size = Vec3(size, hit->size.z);
}

}  // namespace platform
