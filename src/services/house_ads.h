#pragma once
// House ads: the game's own full-screen ads, shown over the game on an overlay of the scene,
// served by a primary network (interstitial and rewarded zones) and a fallback network
// (interstitials only). They load a moment after each request and never need a connection.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/services.h"
#include "platform/ui.h"

// The full-screen panel an ad is shown on. Its close button, "AdClose", appears once the ad
// may be closed. It counts in real time, so it runs while the game is paused.
class AdOverlay {
 public:
  enum class Kind { Rewarded, Interstitial };
  // A rewarded ad counts down this long, then grants its reward and may be closed.
  static constexpr float kRewardedSeconds = 5;
  // An interstitial may be closed after this long.
  static constexpr float kInterstitialSeconds = 3;

  // Creates the overlay's objects, hidden, under a canvas object of its own. Call before the
  // scene is loaded; the objects live as long as the scene.
  void Build(platform::Scene& scene);
  bool built() const { return panel_ != nullptr; }
  bool showing() const { return showing_; }
  bool closable() const { return showing_ && remaining_ <= 0; }
  // Real seconds until the reward, or until the ad may be closed.
  float remaining() const { return remaining_; }

  // Shows an ad over the game: `onReward` runs when a rewarded countdown completes, `onClosed`
  // when the player closes the ad. False, and nothing shown, while another ad is showing.
  bool Open(Kind kind, std::function<void()> onReward, std::function<void()> onClosed);
  // Runs the countdown by `unscaledDt` real seconds.
  void Advance(float unscaledDt);
  // What the close button does: hides the ad once it may be closed.
  void Close();

  platform::GameObject* panel() const { return panel_; }
  platform::GameObject* closeButton() const { return close_; }
  const std::string& timerText() const;

 private:
  void Raise();
  void ShowTimer();

  platform::Scene* scene_ = nullptr;
  platform::GameObject* canvas_ = nullptr;
  platform::GameObject* panel_ = nullptr;
  platform::GameObject* close_ = nullptr;
  platform::Text* kindLabel_ = nullptr;
  platform::Text* timer_ = nullptr;
  bool showing_ = false;
  Kind kind_ = Kind::Interstitial;
  float remaining_ = 0;
  std::function<void()> onReward_;
  std::function<void()> onClosed_;
};

// Ad requests waiting to fill, one per zone or location name, each `seconds` after it was made.
class PendingLoads {
 public:
  explicit PendingLoads(float seconds) : seconds_(seconds) {}
  // Adds a request unless one for `name` is already waiting.
  void Request(const std::string& name);
  // Counts the requests down by `dt` and returns the names of those whose time is up.
  std::vector<std::string> Advance(float dt);

 private:
  struct Load {
    std::string name;
    float remaining;
  };
  float seconds_;
  std::vector<Load> loads_;
};

// The primary network. A request for a configured zone fills `kLoadSeconds` later (when ads
// fill at all) with a new ad; showing an ad reports it opened, a rewarded ad reports its reward
// when its countdown completes, and closing reports it closed. Every report is delivered by
// Advance, on the main thread.
class HouseAdNetwork : public platform::IAdNetwork {
 public:
  static constexpr float kLoadSeconds = 1;
  static constexpr const char* kRewardName = "Gems";
  static constexpr int kRewardAmount = 1;

  // `rewardedZone` is the zone whose ads are rewarded; every other zone serves interstitials.
  HouseAdNetwork(AdOverlay& overlay, std::string rewardedZone, bool fills);

  void Configure(const std::string& appId, const platform::AdOptions& options,
                 const std::vector<std::string>& zoneIds) override;
  // Ignored before Configure and for a zone it was not configured with; a zone already loading
  // is not loaded twice.
  void RequestAd(const std::string& zoneId) override;
  // Shows the ad unless another one is showing or its zone is unknown.
  void Show(const platform::Ad& ad) override;

  // Runs the loads by `unscaledDt` real seconds and delivers the reports due.
  void Advance(float unscaledDt);
  // Whether requests fill from now on.
  void SetFills(bool fills) { fills_ = fills; }

  bool configured() const { return configured_; }
  const std::string& appId() const { return appId_; }
  const platform::AdOptions& options() const { return options_; }
  const std::vector<std::string>& zones() const { return zones_; }
  int requests() const { return requests_; }
  int shows() const { return shows_; }

 private:
  bool Knows(const std::string& zone) const;

  AdOverlay& overlay_;
  std::string rewardedZone_;
  bool fills_;
  bool configured_ = false;
  std::string appId_;
  platform::AdOptions options_;
  std::vector<std::string> zones_;
  PendingLoads loads_{kLoadSeconds};
  std::vector<std::function<void()>> outbox_;
  int nextAdId_ = 1;
  int requests_ = 0;
  int shows_ = 0;
};

// The fallback network: caches interstitials by location (`kLoadSeconds` after a request, when
// ads fill), shows a cached one once, and reports its dismissal through Advance.
class HouseFallbackAds : public platform::IFallbackAds {
 public:
  static constexpr float kLoadSeconds = 1;

  HouseFallbackAds(AdOverlay& overlay, bool fills) : overlay_(overlay), fills_(fills) {}

  void SetBehaviouralConsent(bool allowed) override { consent_ = allowed; }
  // Ready once its overlay is in a scene.
  bool IsInitialized() override { return overlay_.built(); }
  void Cache(const std::string& location) override;
  bool HasCached(const std::string& location) override { return cached_.count(location) > 0; }
  // Shows and uses up the cached interstitial of the location; nothing when there is none.
  void Show(const std::string& location) override;

  void Advance(float unscaledDt);
  void SetFills(bool fills) { fills_ = fills; }
  bool consent() const { return consent_; }

 private:
  AdOverlay& overlay_;
  bool fills_;
  bool consent_ = false;
  PendingLoads loads_{kLoadSeconds};
  std::set<std::string> cached_;
  std::vector<std::function<void()>> outbox_;
};
