#pragma once
// The services a device without any vendor's service gives the game: file-backed analytics,
// house ads on an overlay of the scene and recorded haptics (played on the device's motor, where
// it has one). All work offline.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene.h"
#include "platform/services.h"
#include "services/event_analytics.h"
#include "services/house_ads.h"
#include "services/local_haptics.h"

struct LocalServicesOptions {
  std::string dataDir;  // where the analytics file is written; empty: no file
  bool adsReady = true;  // whether the ad networks fill requests
  bool hapticsSupported = true;  // without a motor: whether haptics are reported as supported
  platform::IHaptics* motor = nullptr;  // the device's vibration motor, which plays what is recorded
};

class LocalServices {
 public:
  explicit LocalServices(const LocalServicesOptions& options);

  platform::IAnalytics* analytics() { return &analytics_; }
  platform::IStartupAnalytics* startupAnalytics() { return &startup_; }
  platform::IAdNetwork* ads() { return &ads_; }
  platform::IFallbackAds* fallbackAds() { return &fallback_; }
  platform::IHaptics* haptics() { return &haptics_; }

  // Puts the ad overlay into `scene` and stamps events with its clock. Call before scene.Load().
  void Attach(platform::Scene& scene);
  // Runs the services by one frame of real time and delivers their pending callbacks, on the
  // main thread, before the scene's own frame.
  void Frame(float unscaledDt);

  // The events sent this run, as {"name": .., "params": {..}}, oldest first.
  std::vector<nlohmann::json> sentEvents() const { return analytics_.sent(); }
  // The haptic kinds played this run ("selection", "lightImpact", ...).
  std::vector<std::string> hapticsPlayed() const { return haptics_.played(); }
  // Whether ad requests fill from now on (requests already filled stay filled).
  void SetAdsReady(bool ready);

  FileAnalytics& eventAnalytics() { return analytics_; }
  LocalStartupAnalytics& startup() { return startup_; }
  HouseAdNetwork& houseAds() { return ads_; }
  HouseFallbackAds& houseFallbackAds() { return fallback_; }
  AdOverlay& adOverlay() { return overlay_; }
  LocalHaptics& localHaptics() { return haptics_; }

 private:
  FileAnalytics analytics_;
  LocalStartupAnalytics startup_;
  AdOverlay overlay_;
  HouseAdNetwork ads_;
  HouseFallbackAds fallback_;
  LocalHaptics haptics_;
};
