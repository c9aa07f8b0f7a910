#pragma once
// What the renderer remembers of each animator between frames, so that a gymnast fades from the
// pose on screen into a new clip instead of jumping to its first pose.
#include <cstdint>
#include <map>

#include "platform/components.h"
#include "render/rig.h"

namespace render {

class PoseMemory {
 public:
  // How long a fade into a new clip takes, in seconds of the clip.
  static constexpr float kBlendSeconds = 0.14f;
  // How far back the ponytail's trailing looks at the head (motion.h's SwingHair).
  static constexpr float kHairLag = 0.1f;

  // The pose to show for the animator in `frame` (a count of drawn frames): its clip's pose, faded
  // over from the pose shown before when a new clip began; the breathing idle pose at `sceneTime`
  // without an animator.
  Pose Of(const platform::Animator* anim, const BodyBuild& build, double sceneTime, int64_t frame);
  // Every 600 frames, forgets the animators not posed in the last 600 (their objects were hidden
  // or destroyed).
  void Forget(int64_t frame);

 private:
  struct Entry {
    int state = -1;
    float lastTime = 0;
    Pose last, from;
    bool blending = false;
    int64_t frame = 0;
  };
  std::map<const platform::Animator*, Entry> poses_;
};

}  // namespace render
