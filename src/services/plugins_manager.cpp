/*
 * Connects the game to the ad, analytics and haptics services of its scene, checking each for null
 * before use. Start configures the ad networks, installs handlers and makes the first requests;
 * from then on the handlers store ads as they fill, pay rewards and ask for replacements. The
 * display methods use what is stored or cached at that moment and do not wait for a load.
 * OnDestroy takes the handlers out again, since they capture this manager.
 */
#include "services/plugins_manager.h"
#include "interface/sound_cues.h"

#include <string>
#include <utility>

#include "economy/currency_manager.h"
#include "interface/game_settings.h"
#include "interface/ui_manager.h"
#include "platform/numeric.h"
#include "platform/scene.h"
#include "record/save_manager.h"
#include "record/statistics.h"
#include "services/ad_settings.h"

PluginsManager* PluginsManager::instance = nullptr;

namespace {

// Game time nearly stops: ten real seconds advance it by 0.001.
constexpr float kPausedTimeScale = 0.0001f;

// Starts the event analytics, or tells them the app is active again if they already run.
void ActivateAnalytics(platform::IAnalytics* analytics) {
  if (analytics->IsInitialized()) {
    analytics->ActivateApp();
  } else {
    // Activation waits for the initialisation callback, which holds the raw pointer, so the
    // service must live until it has run.
    analytics->Initialize([analytics] { analytics->ActivateApp(); });
  }
}

}  // namespace

void PluginsManager::Awake() {
  instance = this;
  if (platform::IAnalytics* analytics = scene().services.analytics) ActivateAnalytics(analytics);
}

void PluginsManager::OnDestroy() {
  // The networks outlive the scene: they must not call back into a destroyed manager.
  const platform::Services& s = scene().services;
  if (s.ads) {
    s.ads->onAdAvailable = nullptr;
    s.ads->onAdOpened = nullptr;
    s.ads->onAdClosed = nullptr;
    s.ads->onReward = nullptr;
  }
  if (s.fallbackAds) s.fallbackAds->onDismissed = nullptr;
  // Checked so that destroying an older manager does not unregister a newer one.
  if (instance == this) instance = nullptr;
}

// Acts on resume only. In the first five seconds after loading, analytics that are not yet
// initialised are left alone, so a second Initialize does not overlap the one from Awake; later, a
// resume tries again.
void PluginsManager::OnApplicationPause(bool pause) {
  if (pause) return;
  platform::IAnalytics* analytics = scene().services.analytics;
  if (!analytics) return;
  // Shortly after loading, the start-up initialisation may still be on its way.
  if (analytics->IsInitialized() || scene().time.timeSinceLevelLoad > 5) ActivateAnalytics(analytics);
}

void PluginsManager::Start() {
  const platform::Services& s = scene().services;
  if (s.startupAnalytics) s.startupAnalytics->Initialize();

  if (s.fallbackAds) {
    s.fallbackAds->SetBehaviouralConsent(true);
    s.fallbackAds->onDismissed = [this](const std::string& location) { didDismissInterstitial(location); };
  }

  if (s.ads) {
    platform::AdOptions options;
    options.userId = ad_settings::kUserId;
    options.portrait = true;
    options.consentRequired = true;
    options.consentString = ad_settings::kConsentString;
    s.ads->Configure(ad_settings::kAppId, options, {ad_settings::kInterstitialZone, ad_settings::kRewardedZone});

    // A new ad replaces the one stored for its zone, and ads of other zones are ignored.
    s.ads->onAdAvailable = [this](const platform::Ad& ad) {
      if (ad.zoneId == ad_settings::kRewardedZone) {
        RewardedAd = ad;
      } else if (ad.zoneId == ad_settings::kInterstitialZone) {
        interstitialAd = ad;
      }
    };
    // Runs for interstitials and rewarded ads alike, and sets game time back to full speed
    // whatever slowed it.
    s.ads->onAdClosed = [this](const platform::Ad&) {
      SoundCues::Duck(false);
      RequestInterstitial();
      scene().time.timeScale = 1;
    };
    // Loading the replacement starts while this ad is on screen. The house network's one-second
    // load normally ends before the three seconds an interstitial must stay up.
    s.ads->onAdOpened = [this](const platform::Ad&) { RequestInterstitial(); };
    s.ads->onReward = [this](const std::string& zoneId, bool success, const std::string&, int) {
      if (success && zoneId == ad_settings::kRewardedZone) {
        Statistics::Add(Stat::videosWatched);
        // Pays the manager's own gemsToAward, read on delivery; the name and amount the network
        // reports are not used.
        CurrencyManager::instance->AddCurrency(gemsToAward);
      }
    };
  }

  // Comes last because the house network ignores requests made before Configure, and the handlers
  // should be in place when ads fill.
  RequestInterstitial();
}

// Empty strings and levels of zero or below leave their parameter out. The save data must be
// loaded when a boost is given or the event is "Prestige", as both read it.
void PluginsManager::LogAnalyticsEvent(const std::string& eventName, const std::string& skillName,
                                       int32_t skillLevel, const std::string& coach, const std::string& boost) {
  platform::IAnalytics* analytics = scene().services.analytics;
  if (!analytics || !analytics->IsInitialized()) return;

  platform::AnalyticsParams params;
  if (!skillName.empty()) params["SkillName"] = skillName;
  if (skillLevel > 0) params["SkillLevel"] = skillLevel;
  if (!coach.empty()) params["CoachPurchased"] = coach;
  if (!boost.empty()) {
    params["BoostPurchased"] = boost;
    const SaveGameData& d = *SaveManager::data;
    const std::pair<const char*, int32_t> counters[] = {
        {"Drink", d.boost1PurchasedCount}, {"Fruit", d.boost2PurchasedCount}, {"Pasta", d.boost3PurchasedCount},
        {"Coach", d.boost4PurchasedCount}, {"Yoga", d.boost5PurchasedCount},  {"Doctor", d.boost6PurchasedCount},
    };
    // Finds the purchase counter by boost name: "Yoga" logs boost5PurchasedCount. A name not in
    // the table is still logged, but without a count.
    for (const auto& [name, count] : counters) {
      if (boost == name) {
        params["BoostPurchaseCount"] = count;
        break;
      }
    }
  }
  if (eventName == "Prestige") params["Number"] = SaveManager::data->prestige;
  analytics->LogEvent(eventName, params);
}

void PluginsManager::LogRewardedVideoEvent(const std::string& location, int32_t rewardCount) {
  platform::IAnalytics* analytics = scene().services.analytics;
  if (!analytics || !analytics->IsInitialized()) return;
  analytics->LogEvent("RewardedVideo", {{"AdLocation", location}, {"RewardedGems", rewardCount}});
}

void PluginsManager::TriggerHaptic(platform::HapticKind kind) {
  if (GameSettings::Value(Setting::vibration) == 0) return;  // the player turned vibration off
  platform::IHaptics* haptics = scene().services.haptics;
  if (haptics && haptics->Supported()) haptics->Play(kind);
}

// Asks for the rewarded zone too, not just interstitials. The house networks ignore a repeat while
// a load is waiting, so the several handlers may call this freely.
void PluginsManager::RequestInterstitial() {
  const platform::Services& s = scene().services;
  if (s.fallbackAds && s.fallbackAds->IsInitialized()) s.fallbackAds->Cache(ad_settings::kFallbackLocation);
  if (s.ads) {
    s.ads->RequestAd(ad_settings::kInterstitialZone);
    s.ads->RequestAd(ad_settings::kRewardedZone);
  }
}

bool PluginsManager::CanDisplayInterstitial(int32_t moveNum) {
  // Moves 3, 5, 9, 12, 15 and 17 show no ad, and move 2 shows one only after a prestige. Other
  // numbers allow it, so with prestige 0 move 1 does and move 2 does not.
  switch (moveNum) {
    case 3:
    case 5:
    case 9:
    case 12:
    case 15:
    case 17:
      return false;
    case 2:
      return SaveManager::data->prestige != 0;
    default:
      return true;
  }
}

void PluginsManager::DisplayInterstitial() {
  const platform::Services& s = scene().services;
  // A stored ad of the primary network takes precedence; the fallback is tried only when there is
  // none.
  if (interstitialAd && s.ads) {
    s.ads->Show(*interstitialAd);
    return;
  }
  if (s.fallbackAds && s.fallbackAds->IsInitialized() && s.fallbackAds->HasCached(ad_settings::kFallbackLocation)) {
    s.fallbackAds->Show(ad_settings::kFallbackLocation);
    return;
  }
  if (s.log) s.log->Log("No Interstitial Loaded");
  RequestInterstitial();
}

// The dismissed ad was used up when shown, so the cache needs a new one.
void PluginsManager::didDismissInterstitial(const std::string& location) { RequestInterstitial(); }

void PluginsManager::AttemptToPlayRewardedVideo(const std::string& location) {
  if (RewardedAd) {
    if (location == "HomeScreen") {
      // The count starts at 1, so the first home-screen video puts 2 on the label.
      currentGemsInSession = currentGemsInSession + 1;
      UIManager::instance->mainVideoRewardLabel->text = std::to_string(currentGemsInSession);
    }
    LogRewardedVideoEvent(location, gemsToAward);
    // The onAdClosed handler lifts this again.
    SoundCues::Duck(true);
    if (platform::IAdNetwork* ads = scene().services.ads) ads->Show(*RewardedAd);
    return;
  }
  UIManager::instance->SetActive(panel::rewardNotification, true);
  scene().time.timeScale = kPausedTimeScale;
  if (location == "PrestigeMenu") {
    CurrencyManager* currency = CurrencyManager::instance;
    currency->AddCurrency(num::SaturatingAdd(currency->currentCurrency, currency->currentCurrency));
  }
}
