// UIManager: the income display, the offline-earnings message, the gem-reward panel, the switch
// into and out of the tournament panel, and the prestige offers.
#include <string>

#include "economy/currency_manager.h"
#include "economy/xp_manager.h"
#include "interface/skill.h"
#include "interface/feedback.h"
#include "interface/ui_manager.h"
#include "performance/animation_manager.h"
#include "performance/game_scene_manager.h"
#include "performance/progress_bar_tournament.h"
#include "platform/numeric.h"
#include "platform/scene.h"
#include "record/save_manager.h"
#include "record/statistics.h"

// Pays one second of income and refreshes the labels that depend on it. Each call credits the full
// per-second rate without looking at elapsed time, so the caller's interval sets the real income,
// and an extra call made only to refresh the labels would pay the player again.
void UIManager::DisplayEnergyCostsAndEarnings() {
  XPManager* xp = XPManager::instance;
  SaveGameData& d = *SaveManager::data;
  cashOverTimeLabel->text = ValueFormat(xp->EnergyEarnedPerSecond()) + " Per Second";
  xp->CheckCostButtons();
  // The income credit bypasses AddXP and its cap; it only stops short of overflowing.
  const int64_t credit = xp->EnergyEarnedPerSecond();
  // Kept so the statistic counts what was really added, which is less than the credit near the
  // limit: with the balance 5 short of it and a credit of 20, 5 is recorded.
  const int64_t before = d.currentEnergy;
  d.currentEnergy = num::SaturatingAdd(d.currentEnergy, credit);
  Statistics::Add(Stat::energyEarned, d.currentEnergy - before);
  Statistics::Add(Stat::bestEnergyPerSecond, credit);
  if (Feedback::instance) Feedback::instance->Credited(credit);
  SaveManager::SaveGameData();
  xp->xpLabel->text = ValueFormat(d.currentEnergy);
  // Runs after the credit because Initialize colours each button by comparing its price with the
  // current balance.
  if (Shown(panel::skills))
    for (Skill* s : skills) s->Initialize();
}

void UIManager::DisplayOfflineReward(int64_t reward) {
  rewardText->text = "Energy Earned: " + ValueFormat(reward);
  SetActive(panel::offlineEarnings, true);
}

void UIManager::CloseOfflineRewardMessage() {
  scene().time.timeScale = 1;
  SetActive(panel::offlineEarnings, false);
  SetActive(panel::upgrades, true);
  XPManager::instance->CheckCostButtons();
  // The hint depends on the level alone, not on a stored flag, so it appears again at each closing
  // while the level is still 1.
  if (SaveManager::data->handstandLevel == 1) tutorialAssets[tutorial_asset::firstUpgrade]->SetActive(true);
}

void UIManager::DisplayReward(const std::string& message, int32_t currencyAmount) {
  rewardLabels[reward_label::message]->text = message;
  rewardLabels[reward_label::amount]->text = "x " + std::to_string(currencyAmount);
  // The plain number is kept beside the label, which holds it only as text such as "x 5".
  rewardCount = currencyAmount;
  SetActive(panel::gemReward, true);
  if (Active(panel::newMove)) SetActive(panel::newMove, false);
  // At this scale one game second takes 10,000 real ones, so play all but stops behind the panel.
  // Nothing here undoes it: the clock stays slow until something sets it back to 1, as
  // CloseOfflineRewardMessage and the closing half of DisplayPrestige do.
  scene().time.timeScale = 0.0001f;
}

// With display true this sets up the tournament and returns early; with false it restores the main
// screen. The tournament argument is read only on the way back, where true leaves the main
// screen's prestige button as it was.
void UIManager::DisplayPrestige(bool display, bool tournament) {
  platform::Camera* camera = scene().mainCamera;
  if (display) {
    CurrencyManager::instance->DisplayTournamentUI();
    static constexpr float kDurations[] = {10, 13.5f, 17, 17, 13};
    const int32_t level = SaveManager::data->currentLevel;
    // Levels 1 to 5 map to entries 0 to 4, so level 2 gives 13.5. At any other level the bar keeps
    // the duration it already had.
    if (level >= 1 && level <= 5) tournamentProgressBar->duration = kDurations[level - 1];
    AnimationManager::instance->InitializeTournament();
    SetActive(panel::tournament, true);
    // Upgrades, skills and boosts are spared here and made transparent below instead, so they drop
    // out of sight without being deactivated.
    for (int i = 0; i < static_cast<int>(panels.size()); ++i)
      if (i != panel::tournament && i != panel::upgrades && i != panel::skills && i != panel::boosts)
        SetActive(i, false);
    SetAlpha(panel::upgrades, 0);
    SetAlpha(panel::skills, 0);
    SetAlpha(panel::boosts, 0);
    // Emptied before the bar is activated, so it doesn't appear with the fill of an earlier run.
    if (auto* bar = tournamentProgressBar->gameObject->GetComponent<platform::ProgressBar>()) bar->value = 0;
    tournamentProgressBar->gameObject->SetActive(true);
    activeTournamentUI[tournament_ui::running]->SetActive(true);
    // Both ends are included, so the constants from bonusCard to skipBonus must stay consecutive,
    // with nothing between them that should remain visible.
    for (int i = tournament_ui::bonusCard; i <= tournament_ui::skipBonus; ++i) activeTournamentUI[i]->SetActive(false);
    if (camera) camera->fieldOfView = 40;
    CurrencyManager::instance->confettiFX->SetActive(false);
    return;
  }
  scene().time.timeScale = 1;
  SetActive(panel::tournament, false);
  SetActive(panel::prestige, false);
  SetActive(panel::topBar, true);
  SetActive(panel::controls, true);
  SetActive(panel::upgrades, true);
  SetAlpha(panel::upgrades, 1);
  // Only upgrades returns to full opacity. The other two stay at alpha 0, and activating them is
  // not enough to make them visible.
  SetAlpha(panel::skills, 0);
  SetAlpha(panel::boosts, 0);
  if (camera) camera->fieldOfView = 60;
  if (!tournament) prestigeButtons[prestige_button::mainScreen]->SetActive(true);
}

// Makes each tier's offer at most once per record flag, and only while that tier's conditions
// hold.
void UIManager::NotifyPrestige(int32_t tier) {
  SaveGameData& d = *SaveManager::data;
  struct Offer {
    bool SaveGameData::*unlocked;
    int32_t SaveGameData::*level;
    int32_t atLeast;
    bool SaveGameData::*lockedAfter;  // a move that must still be locked; nullptr none
    bool SaveGameData::*flag;
  };
  // The row number is the tier, so the order matters. Member pointers let the single test below
  // serve all the rows.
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
  // For tier 0, a front layout at level 51 passes while anim_ArabianFront is still false; level
  // 50, or that move unlocked, ends the call.
  if (!(d.*o.unlocked) || d.*o.level < o.atLeast || (o.lockedAfter && d.*o.lockedAfter) || d.*o.flag) return;
  // Set before the notification, so a repeated call for this tier stops at the test above.
  d.*o.flag = true;
  GameSceneManager::instance->DisplayPrestigeNotification(false);
}
