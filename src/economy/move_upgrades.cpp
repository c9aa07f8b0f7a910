// XPManager: buying move levels and unlocking moves, what a run of purchases would buy, and the
// repaint of every cost button.
#include <algorithm>

#include "economy/economy_tables.h"
#include "economy/xp_manager.h"
#include "interface/game_settings.h"
#include "interface/price_tag.h"
#include "interface/sound_cues.h"
#include "interface/ui_manager.h"
#include "interface/ui_move.h"
#include "performance/animation_manager.h"
#include "platform/numeric.h"
#include "record/catalogue.h"
#include "record/palette.h"
#include "record/save_manager.h"
#include "record/statistics.h"
#include "services/plugins_manager.h"

namespace {
bool Unlocked(int moveNum) { return IsUnlocked(*FindMove(moveNum), *SaveManager::data); }

// The move before it in the routine is unlocked, where that is asked (moves 3 to 17).
bool PreviousUnlocked(int moveNum) { return moveNum < 3 || SaveManager::data->*FindMove(moveNum - 1)->unlockFlag; }

// The lock sprite is the second child of a move button.
void SetLock(int moveNum, bool locked) {
  platform::Transform& button = UIManager::instance->upgradeButtons[moveNum]->transform();
  if (button.childCount() < 2) return;
  if (auto* lock = button.GetChild(1)->gameObject->GetComponent<platform::Sprite>()) lock->SetEnabled(locked);
}
}  // namespace

// The first purchase of a move from 2 up is also its unlock; later ones only add a level. A
// refused press plays the thud, and the save and repaint at the end run either way.
void XPManager::UpgradeMove(int32_t moveNum) {
  SaveGameData& d = *SaveManager::data;
  UIManager* ui = UIManager::instance;
  const MoveInfo* move = FindMove(moveNum);
  if (move && moveNum >= 1) {
    int32_t& level = d.*move->level;
    // The unrounded price is compared but the truncated one is charged: 3.78 needs a balance of 4
    // and takes 3. Move 1 skips Requirement, which returns false for numbers below 2.
    const bool allowed = GetMoveCost(moveNum) <= static_cast<float>(d.currentEnergy) && level < kMaxMoveLevel &&
                         PreviousUnlocked(moveNum) && (moveNum < 2 || Requirement(moveNum));
    if (allowed) {
      // Must come before the level rises, because GetMoveCost prices the level now in the record;
      // afterwards the player would pay for the next one.
      AddXP(-num::TruncToInt64(GetMoveCost(moveNum)), true);
      const bool unlocking = moveNum >= 2 && !(d.*move->unlockFlag);
      if (unlocking) SoundCues::Cue(platform::Sound::Fanfare);
      else SoundCues::Purchase();
      if (unlocking) {
        d.*move->unlockFlag = true;
        // The count goes up with each showing, and above 1 the prompt no longer appears. It is
        // saved at once with the new count.
        if (moveNum == 3 && d.rateGameCount <= 1) {
          ui->SetActive(panel::ratePrompt, true);
          d.rateGameCount += 1;
          SaveManager::SaveGameData();
        }
        AnimationManager::instance->PlayUnlockAnimation(Value(move->state));
        ui->DisplaySkillUnlockNotification(moveNum);
        xpProgressBar->value = FindMoveEconomy(moveNum)->barValue;
        ui->upgradeArrows[upgrade_arrow::upgrades]->SetActive(false);
        // Logs the level as it was before this purchase, since the increment comes later.
        PluginsManager::instance->LogAnalyticsEvent("Upgrade Purchased", std::string(move->displayName), level, "",
                                                    "");
      }
      level += 1;
      Statistics::Add(Stat::movesBought);
      if (moveNum >= 2) ui->skillPointers[moveNum - 2]->gameObject->SetActive(false);
    } else {
      SoundCues::Cue(platform::Sound::Thud);
    }
  }
  SaveManager::SaveGameData();
  // AddXP already repainted the buttons, but with the old level and lock state; this pass shows
  // the new price and any move the level has just made available.
  CheckCostButtons();
  ui->SetSkillNames();
  ui->SetMoveLevelText();
}

// A dry run of repeated UpgradeMove presses that leaves the record alone. Move 2 at level 1 with a
// balance of 12, no prestige and 10 presses: 3.78 takes 3, 7.56 takes 7, then 11.34 exceeds the 2
// left, so the plan is 2 levels for 10. Keep its checks and rounding in step with UpgradeMove, or
// the tag promises something else.
PurchasePlan XPManager::PlanMoveUpgrades(int32_t moveNum, int32_t presses) {
  PurchasePlan plan;
  const MoveInfo* move = FindMove(moveNum);
  if (!move || moveNum < 1 || !PreviousUnlocked(moveNum) || (moveNum >= 2 && !Requirement(moveNum))) return plan;
  // Neither condition above changes with the move's own level or the balance.
  int64_t balance = SaveManager::data->currentEnergy;
  for (int32_t level = SaveManager::data->*move->level; plan.levels < presses && level < kMaxMoveLevel; ++level) {
    const float price = MoveCostAt(moveNum, level);
    // The negated form also stops on a price that is not a number, which a plain greater-than test
    // would let through.
    if (!(price <= static_cast<float>(balance))) break;
    const int64_t charged = num::TruncToInt64(price);
    balance = BalanceAfter(balance, -charged);
    plan.cost = num::SaturatingAdd(plan.cost, charged);
    ++plan.levels;
  }
  return plan;
}

// Repaints from the record alone, so it can be called after any change to energy, gems, levels or
// unlocks. Locked moves go through Requirement here, which also colours their condition labels.
void XPManager::CheckCostButtons() {
  const SaveGameData& d = *SaveManager::data;
  UIManager* ui = UIManager::instance;
  const float balance = static_cast<float>(d.currentEnergy);
  auto paintPrice = [&](int m) {
    const bool maxed = PriceTag::ShowsMaxed(d.*FindMove(m)->level >= kMaxMoveLevel);
    ui->upgradeButtons[m]->color = GetMoveCost(m) <= balance && !maxed ? palette::kBuy : palette::kBuyDim;
    DisplayCost(m);
  };

  if (d.currency >= 1) ui->upgradeButtons[0]->color = palette::kWhite;
  else if (d.currency == 0) ui->upgradeButtons[0]->color = palette::kUnavailable;

  paintPrice(1);
  for (int m = 2; m <= 17; ++m) {
    const bool unlocked = Unlocked(m);
    if (unlocked) {
      paintPrice(m);
      SetLock(m, false);
      const int stage = FindMoveEconomy(m)->prestigeStage;
      if (stage >= 0) ui->NotifyPrestige(stage);
    } else {
      DisplaySkillUI(Requirement(m), m);
    }
    ui->moves[m - 2]->SetMoveUI(unlocked, m, Unlocked(m - 1));
  }
  ui->SetNextUnlockText();
}

// Paints a move that is still locked, so n starts at 2. The valid flag covers only the conditions:
// the button can read UNLOCK while the balance is too low or the previous move is locked.
void XPManager::DisplaySkillUI(bool valid, int32_t n) {
  UIManager* ui = UIManager::instance;
  ui->skillPointers[n - 2]->gameObject->SetActive(valid);
  SetLock(n, !valid);
  if (valid) {
    // With a buy amount above one the press unlocks and goes on buying levels.
    const int32_t presses = GameSettings::PurchasesPerPress();
    // The plan is empty when the energy is short or the previous move is locked; the count then
    // falls back to 1, for the unlock itself.
    ui->priceTags[n].ShowText("UNLOCK", presses > 1 ? std::max(PlanMoveUpgrades(n, presses).levels, 1) : 0);
    ui->upgradeButtons[n]->color = palette::kBuy;
    ui->CheckArrow(upgrade_arrow::upgrades);
  } else {
    ui->priceTags[n].ShowText("", 0);
    ui->upgradeButtons[n]->color = palette::kBuyDim;
  }
}
