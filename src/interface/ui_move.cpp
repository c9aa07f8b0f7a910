/*
 * Words level conditions for display and switches a move row between its unlocked, next and hidden
 * looks.
 */
#include "interface/ui_move.h"

#include "interface/ui_manager.h"
#include "record/catalogue.h"
#include "record/palette.h"

// A condition's field is matched against the moves' level fields first, then the skills'; no match
// gives an empty string.
std::string ConditionText(const LevelCondition& c) {
  for (const MoveInfo& m : Moves())
    if (m.level == c.field) return std::string(m.displayName) + " Level " + std::to_string(c.atLeast);
  for (const SkillInfo& s : Skills())
    if (s.level == c.field) return std::string(s.displayName) + " Level " + std::to_string(c.atLeast);
  return "";
}

void UI_Move::SetMoveUI(bool setActive, int eotCount, bool hasPreviousAbility) {
  for (platform::Text* r : requirements) r->SetEnabled(hasPreviousAbility && !setActive);
  if (hiddenRequirement) hiddenRequirement->SetEnabled(!hasPreviousAbility);
  if (energySprite) energySprite->SetActive(setActive);
  UIManager* ui = UIManager::instance;
  // `eotCount` must be at least 1, since moveLevelLabels starts one move later than skillLabels.
  ui->skillLabels[eotCount]->SetEnabled(setActive);
  ui->moveLevelLabels[eotCount - 1]->gameObject->SetActive(setActive);
  if (hiddenSprite) hiddenSprite->SetActive(!setActive);
}

void UI_Move::Reset() {
  for (platform::Text* r : requirements) r->color = palette::kRequirement;
}
