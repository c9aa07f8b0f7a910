#pragma once
// Components of the scene's own making.
#include "platform/components.h"

// Shows `companion` whenever this object becomes active in the scene and hides it whenever this
// object stops being active, or the other way round when `showWithThis` is false. Puts the 3D
// models of the character selection on and off screen with their panel, and takes the pick hint
// away once the selection's controls appear.
class CompanionObject : public platform::Component {
 public:
  platform::GameObject* companion = nullptr;
  bool showWithThis = true;
  void OnEnable() override;
  void OnDisable() override;
};

// Shows `whenTrue` while `*flag` is set and `whenFalse` otherwise, checked every frame. The
// tournament's running display swaps its start hint for the tapping prompt this way once the
// routine starts.
class SwapOnFlag : public platform::Component {
 public:
  const bool* flag = nullptr;
  platform::GameObject* whenFalse = nullptr;
  platform::GameObject* whenTrue = nullptr;
  void Update() override;
};

// Moves its object from where it was designed, for the screen's shape: by `inColumn` in a
// landscape column, and on an upright screen down as far as a top inset pushes the top bar down
// (`belowTopBar`), so that what stands just under the bar stays clear of it.
class ShiftForScreen : public platform::Component {
 public:
  platform::Vec2 inColumn{0, 0};
  bool belowTopBar = false;
  void Update() override;

 private:
  bool captured_ = false;
  platform::Vec3 base_{0};
};
