#pragma once
// One row of an unlockable move in the upgrades panel.
#include <vector>

#include "platform/ui.h"

class UI_Move : public platform::Component {
 public:
  std::vector<platform::Text*> requirements;
  platform::Text* hiddenRequirement = nullptr;
  platform::GameObject* energySprite = nullptr;
  platform::GameObject* hiddenSprite = nullptr;

  // Shows the row as unlocked, next to unlock, or hidden behind a locked predecessor.
  void SetMoveUI(bool setActive, int eotCount, bool hasPreviousAbility);
  // Restores the default colour of every requirement label (palette::kRequirement).
  void Reset();
};
