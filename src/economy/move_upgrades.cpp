// XPManager: buying move levels and unlocking moves, and the repaint of every cost button.
#include "economy/economy_tables.h"
#include "economy/xp_manager.h"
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

// The lock sprite is the second child of a move button.
void SetLock(int moveNum, bool locked) {
  platform::Transform& button = UIManager::instance->upgradeButtons[moveNum]->transform();
  if (button.childCount() < 2) return;
  if (auto* lock = button.GetChild(1)->gameObject->GetComponent<platform::Sprite>()) lock->SetEnabled(locked);
}
}  // namespace

void XPManager::UpgradeMove(int32_t moveNum) {
  SaveGameData& d = *SaveManager::data;
  UIManager* ui = UIManager::instance;
  const MoveInfo* move = FindMove(moveNum);
  if (move && moveNum >= 1) {
    int32_t& level = d.*move->level;
    const bool allowed = GetMoveCost(moveNum) <= static_cast<float>(d.currentEnergy) && level < kMaxMoveLevel &&
                         (moveNum < 3 || d.*FindMove(moveNum - 1)->unlockFlag) &&
                         (moveNum < 2 || Requirement(moveNum));
    if (allowed) {
      AddXP(-num::TruncToInt64(GetMoveCost(moveNum)), true);
      const bool unlocking = moveNum >= 2 && !(d.*move->unlockFlag);
      if (unlocking) SoundCues::Cue(platform::Sound::Fanfare);
      else SoundCues::Purchase();
      if (unlocking) {
        d.*move->unlockFlag = true;
        if (moveNum == 3 && d.rateGameCount <= 1) {
          ui->SetActive(panel::ratePrompt, true);
          d.rateGameCount += 1;
          SaveManager::SaveGameData();
        }
        AnimationManager::instance->PlayUnlockAnimation(Value(move->state));
        ui->DisplaySkillUnlockNotification(moveNum);
        xpProgressBar->value = FindMoveEconomy(moveNum)->barValue;
        ui->upgradeArrows[upgrade_arrow::upgrades]->SetActive(false);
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
  CheckCostButtons();
  ui->SetSkillNames();
  ui->SetMoveLevelText();
}

void XPManager::CheckCostButtons() {
  const SaveGameData& d = *SaveManager::data;
  UIManager* ui = UIManager::instance;
  const float balance = static_cast<float>(d.currentEnergy);
  auto paintPrice = [&](int m) {
    ui->upgradeButtons[m]->color = GetMoveCost(m) <= balance ? palette::kBuy : palette::kBuyDim;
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
}

void XPManager::DisplaySkillUI(bool valid, int32_t n) {
  UIManager* ui = UIManager::instance;
  ui->skillPointers[n - 2]->gameObject->SetActive(valid);
  SetLock(n, !valid);
  if (valid) {
    ui->upgradeLabels[n]->text = "UNLOCK";
    ui->upgradeButtons[n]->color = palette::kBuy;
    ui->CheckArrow(upgrade_arrow::upgrades);
  } else {
    ui->upgradeLabels[n]->text = "";
    ui->upgradeButtons[n]->color = palette::kBuyDim;
  }
}
