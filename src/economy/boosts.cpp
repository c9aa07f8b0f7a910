// XPManager: the six timed boosts — purchase and countdown.
#include "platform/numeric.h"
#include "platform/scene.h"
#include "economy/currency_manager.h"
#include "economy/economy_tables.h"
#include "economy/xp_manager.h"
#include "interface/sound_cues.h"
#include "interface/ui_manager.h"
#include "platform/stores.h"
#include "record/catalogue.h"
#include "record/challenges.h"
#include "record/save_manager.h"
#include "record/statistics.h"
#include "services/plugins_manager.h"

// Runs the six timed boosts, each an active flag and a timer reached by its number, 1 to 6; any
// other number would index outside the arrays. BuyBoost takes the gems, raises the flag and zeroes
// the timer. BoostLogic then counts the timer up to the boost's duration and drops the flag, while
// EndBoosts cuts all six short.
bool& XPManager::BoostActive(int boost) {
  bool* flags[] = {&boost1Active, &boost2Active, &boost3Active, &boost4Active, &boost5Active, &boost6Active};
  return *flags[boost - 1];
}

float& XPManager::BoostTimer(int boost) {
  float* timers[] = {&boost1Timer, &boost2Timer, &boost3Timer, &boost4Timer, &boost5Timer, &boost6Timer};
  return *timers[boost - 1];
}

void XPManager::BoostLogic() {
  for (int k = 1; k <= 6; ++k) {
    if (!BoostActive(k)) continue;
    float& timer = BoostTimer(k);
    // The test comes before the addition, so a timer can pass the duration and the boost ends one
    // call later: with a duration of 10, a step from 9.9 to 10.1 still leaves it on.
    if (timer < FindBoostEconomy(k)->duration) {
      timer += scene().time.deltaTime;
    } else {
      BoostActive(k) = false;  // the timer is reset by the next purchase
      UIManager::instance->CheckBoostButtons();
    }
  }
}

bool XPManager::BoostsOnSale() { return !ChallengeRuleHolds(ChallengeRule::noBoosts); }

void XPManager::EndBoosts() {
  // Timers can keep their values, since BoostLogic skips inactive boosts.
  for (int k = 1; k <= 6; ++k) BoostActive(k) = false;
  UIManager::instance->CheckBoostButtons();
}

void XPManager::BuyBoost(int boost) {
  const BoostInfo* info = FindBoost(boost);
  if (!info) return;
  SaveGameData& d = *SaveManager::data;
  if (d.currency < info->price || !BoostsOnSale()) {
    SoundCues::Cue(platform::Sound::Thud);
    return;
  }
  SoundCues::Cue(platform::Sound::Whoosh);
  BoostActive(boost) = true;
  // Buying a boost that is still running restarts its countdown; the time left is not added.
  BoostTimer(boost) = 0;
  CurrencyManager::instance->AddCurrency(-info->price);
  Statistics::Add(Stat::boostsUsed);
  UIManager* ui = UIManager::instance;
  ui->DisplayBoostPanel(true);
  PluginsManager::instance->TriggerHaptic(platform::HapticKind::Selection);
  d.*info->purchasedCount = num::SaturatingAdd(d.*info->purchasedCount, 1);
  PluginsManager::instance->LogAnalyticsEvent("BoostPurchased", "", 0, "", std::string(info->name));
  ui->CheckArrow(upgrade_arrow::boosts);
  ui->upgradeArrows[upgrade_arrow::boosts]->SetActive(false);
  scene().services.prefs->SetInt("Tutorial_3", 1);
}
