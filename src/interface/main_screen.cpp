// UIManager: the income display, the offline-earnings message, the gem-reward panel, the switch
// into and out of the tournament panel, and the prestige offers.
#include <string>

#include "economy/currency_manager.h"
#include "economy/xp_manager.h"
#include "interface/skill.h"
#include "interface/ui_manager.h"
#include "performance/animation_manager.h"
#include "performance/game_scene_manager.h"
#include "performance/progress_bar_tournament.h"
#include "platform/numeric.h"
#include "platform/scene.h"
#include "record/save_manager.h"

void UIManager::DisplayEnergyCostsAndEarnings() {
  XPManager* xp = XPManager::instance;
  SaveGameData& d = *SaveManager::data;
  cashOverTimeLabel->text = ValueFormat(xp->EnergyEarnedPerSecond()) + " Per Second";
  xp->CheckCostButtons();
  // The income credit bypasses AddXP and its cap; it only stops short of overflowing.
  d.currentEnergy = num::SaturatingAdd(d.currentEnergy, xp->EnergyEarnedPerSecond());
  SaveManager::SaveGameData();
  xp->xpLabel->text = ValueFormat(d.currentEnergy);
  if (Shown(3))
    for (Skill* s : skills) s->Initialize();
}

void UIManager::DisplayOfflineReward(int64_t reward) {
  rewardText->text = "Energy Earned: " + ValueFormat(reward);
  SetActive(6, true);
}

void UIManager::CloseOfflineRewardMessage() {
  scene().time.timeScale = 1;
  SetActive(6, false);
  SetActive(2, true);
  XPManager::instance->CheckCostButtons();
  if (SaveManager::data->handstandLevel == 1) tutorialAssets[1]->SetActive(true);
}

void UIManager::DisplayReward(const std::string& message, int32_t currencyAmount) {
  rewardLabels[0]->text = message;
  rewardLabels[1]->text = "x " + std::to_string(currencyAmount);
  rewardCount = currencyAmount;
  SetActive(10, true);
  if (Active(12)) SetActive(12, false);
  scene().time.timeScale = 0.0001f;
}

void UIManager::DisplayPrestige(bool display, bool tournament) {
  platform::Camera* camera = scene().mainCamera;
  if (display) {
    CurrencyManager::instance->DisplayTournamentUI();
    static constexpr float kDurations[] = {10, 13.5f, 17, 17, 13};
    const int32_t level = SaveManager::data->currentLevel;
    if (level >= 1 && level <= 5) tournamentProgressBar->duration = kDurations[level - 1];
    AnimationManager::instance->InitializeTournament();
    SetActive(9, true);
    for (int i = 0; i < static_cast<int>(panels.size()); ++i)
      if (i != 9 && i != 2 && i != 3 && i != 4) SetActive(i, false);
    SetAlpha(2, 0);
    SetAlpha(3, 0);
    SetAlpha(4, 0);
    if (auto* bar = tournamentProgressBar->gameObject->GetComponent<platform::ProgressBar>()) bar->value = 0;
    tournamentProgressBar->gameObject->SetActive(true);
    activeTournamentUI[0]->SetActive(true);
    for (int i = 1; i <= 3; ++i) activeTournamentUI[i]->SetActive(false);
    if (camera) camera->fieldOfView = 40;
    CurrencyManager::instance->confettiFX->SetActive(false);
    return;
  }
  scene().time.timeScale = 1;
  SetActive(9, false);
  SetActive(8, false);
  SetActive(0, true);
  SetActive(1, true);
  SetActive(2, true);
  SetAlpha(2, 1);
  SetAlpha(3, 0);
  SetAlpha(4, 0);
  if (camera) camera->fieldOfView = 60;
  if (!tournament) prestigeButtons[2]->SetActive(true);
}

void UIManager::NotifyPrestige(int32_t tier) {
  SaveGameData& d = *SaveManager::data;
  struct Offer {
    bool SaveGameData::*unlocked;
    int32_t SaveGameData::*level;
    int32_t atLeast;
    bool SaveGameData::*lockedAfter;  // a move that must still be locked; nullptr none
    bool SaveGameData::*flag;
  };
  static constexpr Offer kOffers[] = {
      {&SaveGameData::anim_FrontLayout, &SaveGameData::frontLayoutLevel, 51, &SaveGameData::anim_ArabianFront,
       &SaveGameData::notifyPrestige_L1},
      {&SaveGameData::anim_DoubleBackTuck, &SaveGameData::doubleBackTuckLevel, 101, nullptr,
       &SaveGameData::notifyPrestige_L2},
      {&SaveGameData::anim_DoubleBackPike, &SaveGameData::doubleBackPikeLevel, 51, nullptr,
       &SaveGameData::notifyPrestige_L3},
      {&SaveGameData::anim_DoubleTwistingBackLayout, &SaveGameData::doubleTwistingBackLayoutLevel, 11, nullptr,
       &SaveGameData::notifyPrestige_L4},
  };
  if (tier < 0 || tier > 3) return;
  const Offer& o = kOffers[tier];
  if (!(d.*o.unlocked) || d.*o.level < o.atLeast || (o.lockedAfter && d.*o.lockedAfter) || d.*o.flag) return;
  d.*o.flag = true;
  GameSceneManager::instance->DisplayPrestigeNotification(false);
}
