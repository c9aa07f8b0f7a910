// CurrencyManager: the gem balance, its label and the hold-power upgrade. The tournament's tap
// counting is in tournament_taps.cpp.
#include "platform/scene.h"
#include "economy/currency_manager.h"
#include "interface/sound_cues.h"

#include <string>

#include "economy/xp_manager.h"
#include "interface/ui_manager.h"
#include "performance/progress_bar_tournament.h"
#include "platform/culture.h"
#include "platform/numeric.h"
#include "record/save_manager.h"
#include "record/statistics.h"
#include "services/plugins_manager.h"

// Keeps the gem balance and sells hold-power levels for it. Every balance change here goes through
// SetBalance, which updates the working copy, the save data, the label and the boosts arrow
// together. AddCurrency puts statistics and sound on top, while SetAside and GiveBack move gems
// without either. Start and SetBalance need UIManager::instance to be set already.
CurrencyManager* CurrencyManager::instance = nullptr;

void CurrencyManager::Awake() { instance = this; }

void CurrencyManager::OnDestroy() {
  // A newer object's Awake may have taken over the pointer, which must then survive this one's
  // destruction.
  if (instance == this) instance = nullptr;
}

void CurrencyManager::Start() {
  Initialize();
  if (ProgressBar_Tournament* t = UIManager::instance->tournamentProgressBar)
    tournamentBar = t->gameObject->GetComponent<platform::ProgressBar>();
}

void CurrencyManager::Initialize() {
  currencyLabel->text = std::to_string(SaveManager::data->currency);
  UIManager::instance->upgradeLabels[0]->text = "1";
}

void CurrencyManager::AddCurrency(int32_t amount) {
  // A new record already holds the largest gem count: credits stop there instead of wrapping.
  const int32_t before = SaveManager::data->currency;
  SetBalance(num::SaturatingAdd(before, amount));
  // The difference of balances counts what really arrived: at 2147483645, adding 5 stops at
  // 2147483647 and records 2 earned. The 64-bit operand keeps the subtraction from overflowing.
  Statistics::Add(Stat::gemsEarned, int64_t{currentCurrency} - before);
  Statistics::Add(Stat::gemsSpent, int64_t{before} - currentCurrency);
  if (amount > 0) SoundCues::Cue(platform::Sound::Clink);
}

// The saved balance is zero afterwards, so the caller must keep the returned amount for GiveBack,
// which adds it to whatever was gained meanwhile.
int32_t CurrencyManager::SetAside() {
  const int32_t held = SaveManager::data->currency;
  SetBalance(0);
  return held;
}

void CurrencyManager::GiveBack(int32_t gems) { SetBalance(num::SaturatingAdd(SaveManager::data->currency, gems)); }

void CurrencyManager::SetBalance(int32_t balance) {
  currentCurrency = balance;
  SaveManager::data->currency = balance;
  currencyLabel->text = std::to_string(balance);
  UIManager::instance->CheckArrow(upgrade_arrow::boosts);
}

void CurrencyManager::UpgradeHold() {
  SaveGameData& d = *SaveManager::data;
  int32_t level = d.holdPowerLevel;
  if (d.currency >= 1) {
    AddCurrency(-1);
    level = num::SaturatingAdd(level, 1);
    Statistics::Add(Stat::skillsBought);
    SoundCues::Purchase();
  } else {
    SoundCues::Cue(platform::Sound::Thud);
  }
  d.holdPowerLevel = level;
  // Saving waits until gem and level have both changed, so neither is stored without the other.
  SaveManager::SaveGameData();
  UIManager* ui = UIManager::instance;
  ui->skillLabels[0]->text = scene().services.culture->ToUpper("Hold Power +") + std::to_string(level) + "%";
  XPManager::instance->CheckCostButtons();
  ui->upgradeLabels[0]->text = "1";
  PluginsManager::instance->LogAnalyticsEvent("Upgrade Purchased", "Hold Power", level, "", "");
}
