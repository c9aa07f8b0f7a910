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
