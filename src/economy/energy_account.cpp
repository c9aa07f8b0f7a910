// XPManager: the energy balance, the income rate and tick, the level bar and the level-up refresh.
#include <algorithm>
#include <string>

#include "platform/scene.h"
#include "economy/economy_tables.h"
#include "economy/offline_management.h"
#include "economy/xp_manager.h"
#include "interface/skill.h"
#include "interface/ui_manager.h"
#include "performance/animation_manager.h"
#include "performance/game_scene_manager.h"
#include "performance/power_manager.h"
#include "platform/culture.h"
#include "platform/numeric.h"
#include "record/catalogue.h"
#include "record/save_manager.h"
#include "record/statistics.h"
#include "services/plugins_manager.h"

XPManager* XPManager::instance = nullptr;

namespace {
std::string HoldPowerTitle(const platform::Culture& culture, int32_t level) {
  return culture.ToUpper("Hold Power +") + std::to_string(level) + "%";
}
}  // namespace

void XPManager::Awake() { instance = this; }

// A later Awake overwrites the pointer, so an older object destroyed afterwards must not clear it.
void XPManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// The absence is worked out last because it may slow the time scale and open the reward message
// over the labels set here. A record with no player yet is skipped, just as OfflineManagement
// stores no leaving time for one.
void XPManager::Start() {
  SaveGameData& d = *SaveManager::data;
  UIManager* ui = UIManager::instance;
  ui->skillLabels[0]->text = HoldPowerTitle(*scene().services.culture, d.holdPowerLevel);
  ui->sceneTitleLabel->text = "Level " + std::to_string(d.currentLevel);
  DefineNextLevelXP();
  InitializeXPBar();
  CheckCostButtons();
  if (d.player > 0) OfflineManagement::instance->CalculateOfflineEarnings();
}

void XPManager::Update() {
  const platform::Time& time = scene().time;
  // The offline reward sets the time scale to 0.0001, so boosts and the income tick stand still
  // until it is back at 1.
  if (time.timeScale < 1 || GameSceneManager::instance->gameState != GameState::playing ||
      AnimationManager::instance->tournamentActive)
    return;
  if (boost1Active || boost2Active || boost3Active || boost4Active || boost5Active || boost6Active) BoostLogic();
  energyTimer += time.deltaTime;
  // At most one tick per frame: a frame of 2.5 s refreshes once, not twice.
  if (energyTimer >= 1) {
    UIManager::instance->DisplayEnergyCostsAndEarnings();
    energyTimer = 0;  // the excess over a second is dropped
  }
}

// Purchases come through here with a negative amount. During a tournament the call returns before
// anything changes, the save included. A caller passing shouldSave as false has to save the record
// itself, as UpgradeSkill does.
void XPManager::AddXP(int64_t amount, bool shouldSave) {
  if (AnimationManager::instance->tournamentActive) return;
  SaveGameData& d = *SaveManager::data;
  const int64_t before = d.currentEnergy;
  d.currentEnergy = BalanceAfter(d.currentEnergy, amount);
  // Counts the change after the cap, not the amount asked for: 10 below the cap, an award of 50
  // counts as 10.
  Statistics::Add(Stat::energyEarned, d.currentEnergy - before);
  // The buttons and the label read the balance from the record, so they are redrawn only after it
  // has changed.
  CheckCostButtons();
  if (shouldSave) SaveManager::SaveGameData();
  DefineNextLevelXP();
  UIManager* ui = UIManager::instance;
  if (!ui->Active(panel::prestige) && !ui->Active(panel::tournament)) ui->CheckArrow(upgrade_arrow::skills);
  if (ui->Shown(panel::skills))
    for (Skill* s : ui->skills) s->Initialize();
}

// The sum saturates before the cap is applied, so a huge amount cannot wrap to a negative balance.
// Only the top is limited; buyers check the price beforehand. The purchase plans use this too, so
// that they follow the balance AddXP would leave.
int64_t XPManager::BalanceAfter(int64_t balance, int64_t amount) {
  return std::min(num::SaturatingAdd(balance, amount), kEnergyCap);
}

int64_t XPManager::EarningsValue(int32_t skillLevel, float baseMultiplier) {
  return num::RoundToInt32(static_cast<float>(skillLevel) * baseMultiplier);
}

// Adds the hold bonus to the base rate as a percentage, then multiplies the whole by the boosts.
// With a base of 200, a meter value of 10 and hold level 5, the bonus is 15% or 30; boost 3 alone
// then makes it 230 * 1.5 = 345. Outside the playing state the rate is 0.
int64_t XPManager::EnergyEarnedPerSecond() {
  if (GameSceneManager::instance->gameState != GameState::playing) return 0;
  const SaveGameData& d = *SaveManager::data;
  int64_t sum = OfflineManagement::OfflineBaseRate();  // the Handstand and every unlocked move
  PowerManager* power = PowerManager::instance;
  if (power->CanAddHoldPower()) {
    const int32_t p = num::SaturatingAdd(static_cast<int32_t>(power->GetMeterColorValue()), d.holdPowerLevel);
    const float bonus = (static_cast<float>(p) * 0.01f) * static_cast<float>(sum);
    sum += num::RoundToInt32(bonus);
  }
  // Boost 1 is settled here because it replaces the base instead of adding to it; the loop
  // therefore starts at 2.
  float m = boost1Active ? FindBoostEconomy(1)->incomeTerm : 1.0f;
  for (int k = 2; k <= 6; ++k)
    if (BoostActive(k)) m += FindBoostEconomy(k)->incomeTerm;
  return num::TruncToInt64(m * static_cast<float>(sum));
}

void XPManager::DefineNextLevelXP() {
  xpLabel->text = UIManager::instance->ValueFormat(SaveManager::data->currentEnergy);
}

void XPManager::InitializeXPBar() {
  const SaveGameData& d = *SaveManager::data;
  // The highest unlocked move of the current level sets the bar; none of them, an empty bar. A
  // level with no move to unlock leaves the bar as it was.
  bool knownLevel = false;
  float value = 0;
  // Each unlocked move of the level overwrites the value of the one before, so the result is the
  // highest move only while Moves() lists them in rising order.
  for (const MoveInfo& m : Moves()) {
    if (!m.unlockFlag || m.levelGroup != d.currentLevel) continue;
    knownLevel = true;
    if (d.*m.unlockFlag) value = FindMoveEconomy(m.moveNum)->startBarValue;
  }
  if (knownLevel) xpProgressBar->value = value;
}

// Refreshes the screen for the level already in the record; currentLevel is not raised here, so
// the caller must have set it.
void XPManager::LevelUp() {
  SaveGameData& d = *SaveManager::data;
  UIManager* ui = UIManager::instance;
  const platform::Culture& culture = *scene().services.culture;
  ui->SetSkillNames();
  ui->sceneTitleLabel->text = culture.ToUpper("Level ") + std::to_string(d.currentLevel);
  ui->skillLabels[0]->text = HoldPowerTitle(culture, d.holdPowerLevel);
  DefineNextLevelXP();
  CheckCostButtons();
  GameSceneManager::instance->EnableBackdrop();
  GameSceneManager::instance->SetScenery(0);
  for (platform::Sprite* tab : ui->menuButtons) tab->gameObject->SetActive(true);
  AnimationManager::instance->PlayStartingAnimation();
  SaveManager::SaveGameData();
  PluginsManager::instance->LogAnalyticsEvent("LevelUp", "", 0, "", "");
  ui->CheckArrow(upgrade_arrow::skills);
  ui->CheckArrow(upgrade_arrow::boosts);
  PowerManager::instance->EnablePowerMeter(true);
  xpProgressBar->value = 0;
  ui->cashOverTimeLabel->text = ui->ValueFormat(EnergyEarnedPerSecond()) + " Per Second";
  // Comes after the income label: EnergyEarnedPerSecond returns 0 in any state but playing, so
  // going idle earlier would make the label show zero.
  GameSceneManager::instance->gameState = GameState::idle;
}
