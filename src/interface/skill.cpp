/*
 * Fills one skill button from the saved record. Initialize looks up the skill's catalogue entry,
 * then either hands over to SkillLocked and stops, or clears the lock display and writes the
 * level, purpose, price and button colour. The price and the upgrade plan come from XPManager, and
 * the drawing of the price is left to the price tag.
 */
#include "interface/skill.h"

#include <string>

#include "economy/economy_tables.h"
#include "economy/xp_manager.h"
#include "interface/game_settings.h"
#include "interface/price_tag.h"
#include "interface/ui_manager.h"
#include "interface/ui_move.h"
#include "record/palette.h"
#include "record/save_manager.h"

namespace {

// Under a locked skill's "Required:" and "Level N": which level that is, the game's.
constexpr const char* kLevelNote = "The level in the top bar";

// What training a skill at `level` leads to: skills earn nothing, their levels open moves. The
// nearest unlock condition still ahead, else the last move's, which asks for every skill maxed.
std::string Purpose(const SkillInfo& skill, int32_t level) {
  // Both conditions of each move are scanned for the lowest threshold above `level`. With
  // thresholds 5, 20 and 40 and a level of 10, the result is 20. The comparison is strict, so on a
  // tie the earlier move in Moves() is named.
  const MoveInfo *move = nullptr, *last = nullptr;
  const LevelCondition* ahead = nullptr;
  for (const MoveInfo& m : Moves()) {
    const MoveEconomy* e = FindMoveEconomy(m.moveNum);
    if (e->allMaxed) last = &m;
    for (const LevelCondition* c : {&e->first, &e->second})
      if (c->field == skill.level && c->atLeast > level && (!ahead || c->atLeast < ahead->atLeast)) {
        move = &m;
        ahead = c;
      }
  }
  std::string text = "The ";
  if (ahead) {
    text += move->displayName;
    text += " needs ";
    text += ConditionText(*ahead);
  } else if (level < kMaxSkillLevel) {
    text += last->displayName;
    text += " needs every skill Maxed";
  } else {
    text = "Trained to the top";
  }
  return text;
}

}  // namespace

Skill::Skill() : defaultButtonColor(palette::kSkillBuy), greyButtonColor(palette::kSkillDim) {}

void Skill::Initialize() {
  const SaveGameData& d = *SaveManager::data;
  // FindSkill takes numbers one higher than the SkillType value.
  const SkillInfo& info = *FindSkill(static_cast<int>(skillType) + 1);
  const int32_t level = d.*info.level;
  auto levelText = [&] { return level < 100 ? std::to_string(level) : std::string("Maxed"); };
  if (skillType == SkillType::strength) {
    for (platform::Text* r : requirements) r->text = "";
    label_Value->text = levelText();
    buttonLock->SetEnabled(false);
  } else {
    if (d.currentLevel < info.availableFromLevel) {
      SkillLocked();
      return;
    }
    SkillUnlocked();
    label_Value->text = levelText();
  }
  label_Purpose->text = Purpose(info, level);
  XPManager* xp = XPManager::instance;
  const int64_t price = xp->GetSkillCost(info.skillNum);
  const int32_t presses = GameSettings::PurchasesPerPress();
  const bool maxed = level >= kMaxSkillLevel;
  // A plan is computed only when one press buys several levels; a single purchase passes an empty
  // plan.
  priceTag.ShowPurchase(price, presses > 1 ? xp->PlanSkillUpgrades(info.skillNum, presses) : PurchasePlan{}, maxed,
                         presses);
  priceTag.ShowWait(maxed ? 0 : price);
  // The colour depends on the GetSkillCost price, not on the plan: with a price of 500, exactly
  // 500 energy is enough.
  buttonSprite->color = d.currentEnergy >= price && !PriceTag::ShowsMaxed(maxed) ? defaultButtonColor : greyButtonColor;
}

void Skill::SkillLocked() {
  buttonLock->SetEnabled(true);
  priceTag.ShowText("", 0);
  buttonSprite->color = greyButtonColor;
  label_Value->text = "";
  label_Purpose->text = "";
  if (skillType == SkillType::strength) return;
  requirements[0]->text = "Required:";
  requirements[1]->text = std::string(FindSkill(static_cast<int>(skillType) + 1)->lockedText);
  label_Purpose->text = kLevelNote;
}

// Resets only the requirement lines and the lock; Initialize rewrites the other labels right
// after.
void Skill::SkillUnlocked() {
  for (platform::Text* r : requirements) r->text = "";
  buttonLock->SetEnabled(false);
}
