#include "platform/ui.h"

#include <algorithm>
#include <cmath>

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
