/*
 * Turns an animator's state and clip time into the pose to draw, remembering between calls what
 * was shown. Of computes the target pose, compares state, time and frame with the animator's Entry
 * to decide whether a fade starts or goes on, then stores the result for the next call. Forget
 * prunes that same map, so both need the same frame counter.
 */
#include "render/pose_memory.h"

#include <algorithm>
#include <iterator>

#include "render/motion.h"

namespace render {

Pose PoseMemory::Of(const platform::Animator* anim, const BodyBuild& build, double sceneTime, int64_t frame) {
  if (!anim) {
    Pose idle = IdlePose(build, static_cast<float>(sceneTime));
    if (build.figure == Figure::Female)
      SwingHair(build, idle, IdlePose(build, static_cast<float>(sceneTime) - kHairLag), kHairLag);
    return idle;
  }
  const platform::Clip* clip = anim->currentClip();
  const int state = anim->currentState();
  // A missing clip or a zero duration counts as one second, which keeps the divisions below
  // defined.
  const float dur = clip && clip->duration > 0 ? clip->duration : 1.f;
  const float st = anim->stateTime();
  Pose target = GymnastPose(build, state, std::clamp(st / dur, 0.f, 1.f));
  if (build.figure == Figure::Female && st > 0) {  // only she wears a ponytail
    // Early in a clip the look back stops at its start: at st 0.04 the lag is 0.04, not 0.1.
    const float lag = std::min(kHairLag, st);
    SwingHair(build, target, GymnastPose(build, state, std::clamp((st - lag) / dur, 0.f, 1.f)), lag);
  }
  Entry& mem = poses_[anim];
  // An animator not posed in this frame or the one before has nothing on screen to fade from, so
  // it takes the target at once.
  const bool fresh = mem.frame != frame - 1 && mem.frame != frame;
  if (!fresh && (state != mem.state || st + 1e-4f < mem.lastTime)) {
    // A new clip began: fade over from what was on screen.
    mem.from = mem.last;
    mem.blending = true;
  }
  Pose shown = target;
  if (mem.blending && !fresh) {
    const float w = std::clamp(st / kBlendSeconds, 0.f, 1.f);
    if (w >= 1) {
      mem.blending = false;
    } else {
      // Smoothstep, so the fade starts and ends gently: st 0.035 gives w 0.25 and e about 0.16.
      const float e = w * w * (3 - 2 * w);
      shown = Blend(mem.from, target, e);
    }
  } else {
    mem.blending = false;
  }
  mem.state = state;
  mem.lastTime = st;
  // Keeps the mixed pose, not the target, so a clip that interrupts a fade starts from what was
  // visible.
  mem.last = shown;
  mem.frame = frame;
  return shown;
}

void PoseMemory::Forget(int64_t frame) {
  // At frame 1200 this erases the entries last posed before frame 600.
  if (frame % 600 != 0) return;
  for (auto it = poses_.begin(); it != poses_.end();)
    it = it->second.frame + 600 < frame ? poses_.erase(it) : std::next(it);
}

}  // namespace render
