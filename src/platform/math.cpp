/*
 * Converts between Euler angles in degrees and quaternions, and blends colours; both rotation
 * functions rely on the order Ry * Rx * Rz, so they must change together.
 */
#include "platform/math.h"

#include <cmath>

namespace platform {

Quat EulerDegrees(const Vec3& deg) {
  const Vec3 r = glm::radians(deg);
  const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return qy * qx * qz;
}

Vec3 ToEulerDegrees(const Quat& q) {
  // Inverse of Ry * Rx * Rz.
  const Mat4 m = glm::mat4_cast(glm::normalize(q));
  // m[col][row]
  const float sx = -m[2][1];
  float x, y, z;
  if (std::fabs(sx) < 0.99999f) {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near x = ±90 degrees, y and z turn about the same axis, so z is fixed at 0 and y carries the
    // whole turn.
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  auto wrap = [](float d) {
    d = std::fmod(d, 360.f);
    if (d < 0) d += 360.f;
    // In float, -0.00001 + 360 rounds to 360, so it is folded back to 0.
    if (d >= 359.9999f) d = 0;
    return d;
  };
  return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

Color Lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace platform
