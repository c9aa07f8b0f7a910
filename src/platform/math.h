#pragma once
// Vector, rotation and colour types of the engine layer.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA colour, each component 0..1, single precision.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
};

// Rotation from Euler angles in degrees, applied z, then x, then y (the usual game-engine order).
Quat EulerDegrees(const Vec3& deg);
// Euler angles in degrees (each 0..360) of a rotation; inverse of EulerDegrees.
Vec3 ToEulerDegrees(const Quat& q);

// Linear blend of two colours at t (unclamped).
Color Lerp(const Color& a, const Color& b, float t);

}  // namespace platform
