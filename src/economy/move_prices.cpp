// XPManager: move and skill prices with the prestige discount, unlock requirements, cost labels.
#include <algorithm>
#include <cmath>

#include "economy/economy_tables.h"
#include "economy/xp_manager.h"
#include "interface/game_settings.h"
#include "interface/price_tag.h"
#include "interface/ui_manager.h"
#include "interface/ui_move.h"
#include "platform/numeric.h"
#include "record/catalogue.h"
#include "record/palette.h"
#include "record/save_manager.h"

namespace {
// The UI's move list starts at move 2, hence the offset; a smaller number would index before its
// start. Requirement rejects those first.
void Paint(int moveNum, int label) {
  UIManager::instance->moves[moveNum - 2]->requirements[label]->color = palette::kRequirementMet;
}
}  // namespace

// Returns the discount, not the reduced price: a tenth of val for each prestige, so 3 prestiges on
// 200 give 60.
float XPManager::PrestigeCost(float val) {
  return (static_cast<float>(SaveManager::data->prestige) * val) * 0.1f;
}

float XPManager::GetMoveCost(int32_t moveNum) {
  const MoveInfo* move = FindMove(moveNum);
  return move ? MoveCostAt(moveNum, SaveManager::data->*move->level) : 0;
}

// Move 3 at level 2 costs 2 * 12.46 = 24.92; with 3 prestiges 7.476 comes off, leaving about
// 17.44. Move 0 and unknown numbers come out at 0, so a zero price does not mean the move can be
// bought.
float XPManager::MoveCostAt(int32_t moveNum, int32_t level) {
  float c = 0;
  if (FindMove(moveNum) && moveNum >= 1) c = static_cast<float>(level) * FindMoveEconomy(moveNum)->baseCost;
  // Past ten prestiges the discount exceeds the price; a price never pays the player.
  return std::max(c - PrestigeCost(c), 0.f);
}

int64_t XPManager::GetSkillCost(int32_t skillNum) {
  const SkillInfo* skill = FindSkill(skillNum);
  return skill ? SkillCostAt(skillNum, SaveManager::data->*skill->level) : 0;
}

int64_t XPManager::SkillCostAt(int32_t skillNum, int32_t level) {
  int64_t base = 0;
  if (FindSkill(skillNum)) base = static_cast<int64_t>(level) * FindSkillEconomy(skillNum)->costFactor;
  // The discount passes through single precision and loses its fraction, while the base stays a
  // whole number: skill 2 at level 3 with one prestige costs 15000 - 1500 = 13500.
  const int64_t discount = num::TruncToInt64(PrestigeCost(static_cast<float>(base)));
  return std::max<int64_t>(base - discount, 0);
}

// Besides answering, this colours the label of each condition that is met, even when the answer is
// no.
bool XPManager::Requirement(int32_t moveNum) {
  const SaveGameData& d = *SaveManager::data;
  if (moveNum < 2 || moveNum > 17) return false;
  const MoveEconomy& e = *FindMoveEconomy(moveNum);
  if (e.allMaxed) {
    if (!EverythingMaxed(d)) return false;
    Paint(moveNum, 0);
    return true;
  }
  const bool a = Holds(e.first, d);
  if (a) Paint(moveNum, 0);
  if (!e.second.field) return a;
  // Evaluated even when the first condition fails, so its label is still painted. Move 3 with
  // handstandLevel 49 and handstandRollLevel 20 paints only the second label and returns false.
  const bool b = Holds(e.second, d);
  if (b) Paint(moveNum, 1);
  return a && b;
}

// The number must belong to a known move, since the lookup is used without a null check. The tag
// shows the truncated price, which is also what UpgradeMove charges.
void XPManager::DisplayCost(int32_t moveNum) {
  const int32_t presses = GameSettings::PurchasesPerPress();
  const bool maxed = SaveManager::data->*FindMove(moveNum)->level >= kMaxMoveLevel;
  const PurchasePlan plan = presses > 1 ? PlanMoveUpgrades(moveNum, presses) : PurchasePlan{};
  PriceTag& tag = UIManager::instance->priceTags[moveNum];
  const float cost = GetMoveCost(moveNum);
  tag.ShowPurchase(num::TruncToInt64(cost), plan, maxed, presses);
  // A level is bought once the unrounded price is at most the balance: 3.78 asks for 4.
  const bool affordable = cost <= static_cast<float>(SaveManager::data->currentEnergy);
  tag.ShowWait(maxed || affordable ? 0 : num::SaturateTrunc<int64_t>(std::ceil(cost)));
}
