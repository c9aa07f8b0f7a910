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
