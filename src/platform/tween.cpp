/*
 * Starting a tween stores its start and goal in one shared list; Advance ages the entries, writes
 * each eased value to its transform and drops the finished ones. Entries hold raw pointers, so
 * Kill must run before a transform is destroyed. Several moves of one transform can coexist, and
 * the last added wins each frame.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/object.h"

namespace platform {

namespace {
float EaseOutQuad(float x) { return 1.f - (1.f - x) * (1.f - x); }

// Oscillation of a punch: starts and ends at 0, swings `vibrato` times, decaying; swings to the
// far side are scaled by the elasticity.
float PunchCurve(float x, int vibrato, float elasticity) {
  if (x <= 0 || x >= 1) return 0;
  // With vibrato 2 and elasticity 0.5, x = 0.75 gives a sine of -1, so the result is -0.5 * 0.25 =
  // -0.125.
  const float s = std::sin(x * static_cast<float>(std::max(vibrato, 1)) * 3.14159265f);
  const float decay = 1.f - x;
  return (s < 0 ? s * elasticity : s) * decay;
}
}  // namespace

void Tweens::MoveLocal(Transform* t, Vec3 target, float duration) {
  tweens_.push_back({Kind::Move, t, t->localPosition, target, {}, {}, duration, 0, 0, 0});
}

void Tweens::Rotate(Transform* t, Vec3 euler, float duration) {
  tweens_.push_back({Kind::Rotate, t, {}, {}, t->rotation(), EulerDegrees(euler), duration, 0, 0, 0});
}

void Tweens::PunchScale(Transform* t, Vec3 punch, float duration, int vibrato, float elasticity) {
  // A new punch on the same object replaces the old one, from the old one's resting scale.
  Vec3 base = t->localScale;
  for (auto it = tweens_.begin(); it != tweens_.end();) {
    if (it->target == t && it->kind == Kind::Punch) {
      // Mid-swing the current scale is off its rest, and using it as the base would make repeated
      // punches drift.
      base = it->from;
      it = tweens_.erase(it);
    } else {
      ++it;
    }
  }
  tweens_.push_back({Kind::Punch, t, base, punch, {}, {}, duration, 0, vibrato, elasticity});
}

void Tweens::Kill(const Transform* t) {
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [&](const Tween& w) { return w.target == t; }),
                tweens_.end());
}

void Tweens::Advance(float dt) {
  for (auto& w : tweens_) {
    w.t += dt;
    // A zero duration jumps straight to the end instead of dividing by zero.
    const float x = w.duration > 0 ? std::min(w.t / w.duration, 1.f) : 1.f;
    switch (w.kind) {
      case Kind::Move:
        w.target->localPosition = w.from + (w.to - w.from) * EaseOutQuad(x);
        break;
      case Kind::Rotate:
        w.target->SetRotation(glm::slerp(w.qFrom, w.qTo, EaseOutQuad(x)));
        break;
      case Kind::Punch:
        w.target->localScale = w.from + w.to * PunchCurve(x, w.vibrato, w.elasticity);
        break;
    }
  }
  // Removal comes after the writes, so the last step lands on x = 1, where a punch is exactly back
  // at its base.
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                               [](const Tween& w) { return w.t >= w.duration; }),
                tweens_.end());
}

}  // namespace platform
