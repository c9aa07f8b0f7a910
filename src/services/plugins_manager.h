/*
 * Declares the scene component that game code reaches through a static pointer, set in Awake and
 * cleared in OnDestroy. Ads arrive some time after they are requested and wait in optional fields
 * until a display method reads them.
 */
#pragma once
// Ads, rewarded videos, analytics events and haptics, behind one manager.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/object.h"
#include "platform/services.h"

class PluginsManager : public platform::Component {
 public:
  static PluginsManager* instance;

  // Lists the fields tools read and set by name (plugins_fields.cpp).
  static void Describe(platform::FieldVisitor<PluginsManager>& v);

  // Added to the player's currency per completed rewarded video, and logged with the video event.
  int32_t gemsToAward = 0;
  int32_t currentGemsInSession = 1;
  // Empty until the zone's first ad fills.
  std::optional<platform::Ad> interstitialAd;
  std::optional<platform::Ad> RewardedAd;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool pause) override;

  void LogAnalyticsEvent(const std::string& eventName, const std::string& skillName, int32_t skillLevel,
                         const std::string& coach, const std::string& boost);
  void LogRewardedVideoEvent(const std::string& location, int32_t rewardCount);
  void TriggerHaptic(platform::HapticKind kind);

  void RequestInterstitial();
  bool CanDisplayInterstitial(int32_t moveNum);
  void DisplayInterstitial();
  void didDismissInterstitial(const std::string& location);
  void AttemptToPlayRewardedVideo(const std::string& location);
};
