#pragma once
// One row of an unlockable move in the upgrades panel.
#include <string>
#include <string_view>
#include <vector>

#include "economy/economy_tables.h"
#include "platform/ui.h"

// "Handstand Level 10": a condition on a move's or skill's level, as the rows write it.
std::string ConditionText(const LevelCondition& c);
// The last move's condition, as the rows write it.
inline constexpr std::string_view kAllMaxedText = "All moves and skills Maxed";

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
