// GameSceneManager: the prestige dialog, the level advance after a tournament and the prestige
// reset of a run.
#include "economy/currency_manager.h"
#include "economy/xp_manager.h"
#include "interface/ui_manager.h"
#include "interface/ui_move.h"
#include "interface/sound_cues.h"
#include "performance/animation_manager.h"
#include "performance/game_scene_manager.h"
#include "performance/power_manager.h"
#include "platform/numeric.h"
#include "platform/scene.h"
#include "platform/scroll_view.h"
#include "record/catalogue.h"
#include "record/save_manager.h"
#include "record/statistics.h"
#include "services/plugins_manager.h"

namespace {
// Writes through a reference into the button's transform: x is replaced, the height is kept and z
// becomes 0.
void PlaceButton(platform::GameObject* button, float x) {
  platform::Vec3& p = button->transform.localPosition;
  p = platform::Vec3(x, p.y, 0);
}
}  // namespace

// Both branches set the visibility of yes and no explicitly, because the same buttons serve both
// forms and an earlier forced dialog leaves no hidden.
void GameSceneManager::DisplayPrestigeNotification(bool endGame) {
  UIManager* ui = UIManager::instance;
  // Nearly stops game time without reaching zero. Any scale below 1 freezes the needle and the
  // hold bonus, and a 3-second Wait would now last about 30,000 real seconds. The scale is still
  // in force when this method returns.
  scene().time.timeScale = 0.0001f;
  ui->SetActive(panel::prestige, true);
  if (endGame) {
    ui->prestigeLabel->text =
        "Congratulations on reaching the Olympic level in Gymnastics. You can now prestige! Your skills will reset "
        "each time you prestige, but moves will cost 10% less, allowing you to level up faster.";
    // With no hidden, yes stands alone in the middle; the optional form spreads the pair to 150
    // and -150.
    PlaceButton(ui->prestigeButtons[prestige_button::yes], 0);
    ui->prestigeButtons[prestige_button::yes]->SetActive(true);
    ui->prestigeButtons[prestige_button::no]->SetActive(false);
  } else {
    ui->prestigeLabel->text =
        "Would you like to prestige? Your skills will reset each time you prestige, but moves will cost 10% less, "
        "allowing you to level up faster.";
    PlaceButton(ui->prestigeButtons[prestige_button::yes], 150);
    PlaceButton(ui->prestigeButtons[prestige_button::no], -150);
    ui->prestigeButtons[prestige_button::yes]->SetActive(true);
    ui->prestigeButtons[prestige_button::no]->SetActive(true);
  }
  ui->prestigeButtons[prestige_button::mainScreen]->SetActive(false);
}

// The level is raised before DisplayPrestige and LevelUp run, so both work with the new one. There
// is no upper level check here: NotifyBonus sends levels above 4 to the prestige dialog instead.
void GameSceneManager::Prestige() {
  SaveGameData& d = *SaveManager::data;
  AnimationManager::instance->tournamentActive = false;
  HideChosenGymnast();
  // Saturating, so a level at the type's maximum stays there instead of overflowing.
  d.currentLevel = num::SaturatingAdd(d.currentLevel, 1);
  SoundCues::Cue(platform::Sound::Chord);
  UIManager::instance->DisplayPrestige(false, true);
  XPManager::instance->LevelUp();
  // Puts the needle at rest and ends any cooldown; PowerManager's next update then restores the
  // greyed colours.
  PowerManager::instance->EnablePowerMeter(true);
}

// Gems and the prestige count change before ResetRun, because ResetRun saves the game and that
// save has to include the new count.
void GameSceneManager::ResetByPrestige() {
  SaveGameData& d = *SaveManager::data;
  CurrencyManager* gems = CurrencyManager::instance;
  // The amount passed is the whole current balance, not a fixed reward.
  gems->AddCurrency(gems->currentCurrency);
  d.prestige = num::SaturatingAdd(d.prestige, 1);
  Statistics::Add(Stat::prestiges);
  PluginsManager::instance->LogAnalyticsEvent("Prestige", "", 0, "", "");
  ResetRun(10);
}

// Level, energy, moves and skills are all reset before LevelUp and the save, so neither sees a
// half-reset run.
void GameSceneManager::ResetRun(int64_t energy) {
  SaveGameData& d = *SaveManager::data;
  AnimationManager::instance->tournamentActive = false;
  HideChosenGymnast();
  d.currentLevel = 1;
  d.currentEnergy = energy;
  SoundCues::Cue(platform::Sound::Chord, 0.75f);  // a fourth below a level's chord: the run starts over
  ResetAllMovesAndSkills();
  UIManager::instance->DisplayPrestige(false, true);
  XPManager::instance->LevelUp();
  UIManager::instance->prestigeButtons[prestige_button::mainScreen]->SetActive(false);
  SaveManager::SaveGameData();
  XPManager::instance->InitializeXPBar();
}

// Resets the saved data first and the widgets after it, so a row that reads its level while
// resetting finds 1. Saving is left to the caller.
void GameSceneManager::ResetAllMovesAndSkills() {
  SaveGameData& d = *SaveManager::data;
  for (const MoveInfo& m : Moves()) {
    if (m.moveNum < 1) continue;  // the hold-power row keeps its level
    // The table holds pointers to members of the save data; a move with a null unlockFlag has no
    // lock to restore, only a level.
    if (m.unlockFlag) d.*m.unlockFlag = false;
    d.*m.level = 1;
  }
  for (const SkillInfo& s : Skills()) d.*s.level = 1;
  UIManager* ui = UIManager::instance;
  for (UI_Move* row : ui->moves) row->Reset();
  for (platform::Text* label : ui->moveLevelLabels) label->text = "Level 1/500";
  // The lists show their first rows again, not the locked ones at their ends.
  for (platform::ScrollView* list : {ui->upgradeList, ui->skillList}) list->ScrollToTop();
}
