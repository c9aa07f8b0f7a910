#pragma once
// Deployment settings of the primary ad network, fixed when the game is built (CMake cache
// variables of the same names).

#if !defined(TUMBLE_AD_APP_ID) || !defined(TUMBLE_AD_INTERSTITIAL_ZONE) || !defined(TUMBLE_AD_REWARDED_ZONE) || \
    !defined(TUMBLE_AD_USER_ID) || !defined(TUMBLE_AD_CONSENT_STRING)
#error "the ad network's deployment settings are compile definitions of the game target"
#endif

namespace ad_settings {

inline constexpr const char* kAppId = TUMBLE_AD_APP_ID;
inline constexpr const char* kInterstitialZone = TUMBLE_AD_INTERSTITIAL_ZONE;
inline constexpr const char* kRewardedZone = TUMBLE_AD_REWARDED_ZONE;
inline constexpr const char* kUserId = TUMBLE_AD_USER_ID;
inline constexpr const char* kConsentString = TUMBLE_AD_CONSENT_STRING;
// The fallback network's one location.
inline constexpr const char* kFallbackLocation = "Default";

}  // namespace ad_settings
