/*
 * Passes options, clock and frame time on to the services; both ad services share one overlay,
 * which Frame advances before them.
 */
#include "services/local_services.h"

#include "services/ad_settings.h"

// The header declares overlay_ before ads_ and fallback_, so it is already constructed when they
// receive it.
LocalServices::LocalServices(const LocalServicesOptions& o)
    : analytics_(o.dataDir),
      ads_(overlay_, ad_settings::kRewardedZone, o.adsReady),
      fallback_(overlay_, o.adsReady),
      haptics_(o.hapticsSupported, o.motor) {}

void LocalServices::Attach(platform::Scene& scene) {
  overlay_.Build(scene);
  analytics_.SetClock(scene.services.clock);
}

void LocalServices::Frame(float unscaledDt) {
  analytics_.Frame();
  overlay_.Advance(unscaledDt);
  ads_.Advance(unscaledDt);
  fallback_.Advance(unscaledDt);
}

void LocalServices::SetAdsReady(bool ready) {
  ads_.SetFills(ready);
  fallback_.SetFills(ready);
}
