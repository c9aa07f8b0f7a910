#pragma once
// Tweens: move a local position, rotate, punch a scale, each over a duration of game time.
#include <vector>

#include "platform/math.h"

namespace platform {

class Transform;

class Tweens {
 public:
  // Moves the local position to `target` with an ease-out curve.
  void MoveLocal(Transform* t, Vec3 target, float duration);
  // Rotates to the given world Euler angles (degrees) with an ease-out curve.
  void Rotate(Transform* t, Vec3 eulerDegrees, float duration);
  // Pushes the local scale by `punch` and lets it oscillate back to where it was.
  void PunchScale(Transform* t, Vec3 punch, float duration, int vibrato, float elasticity);
  // Stops every tween of a transform, leaving it where it is.
  void Kill(const Transform* t);
  void Advance(float dt);
  size_t running() const { return tweens_.size(); }

 private:
  enum class Kind { Move, Rotate, Punch };
  struct Tween {
    Kind kind;
    Transform* target;
    Vec3 from, to;
    Quat qFrom, qTo;
    float duration, t;
    int vibrato;
    float elasticity;
  };
  std::vector<Tween> tweens_;
};

}  // namespace platform
