/*
 * Shows full-screen ads with a countdown and plays the part of two ad networks that load and
 * report them. A request waits in PendingLoads until a network's Advance finds it due; Show then
 * opens the ad on the AdOverlay, which must have been built. The overlay's reward and close
 * callbacks don't call the game directly: they queue reports in the network's outbox_, which its
 * next Advance delivers. The overlay has its own Advance for the countdown, so both it and the
 * networks need calling as time passes.
 */
#include "services/house_ads.h"

#include <algorithm>
#include <cmath>
#include <utility>

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

namespace {

platform::Text* AddText(platform::Scene& scene, const std::string& name, GameObject* parent, Vec2 at,
                        const std::string& text, float fontSize, bool bold) {
  GameObject* obj = scene.CreateObject(name, parent);
  obj->transform.localPosition = Vec3(at, 0);
  auto* t = obj->AddComponent<platform::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->bold = bold;
  t->size = {900, fontSize * 1.5f};
  t->color = Color(1, 1, 1, 1);
  return t;
}

// Delivers what is due, oldest first; reports raised while delivering wait for the next frame.
void Deliver(std::vector<std::function<void()>>& outbox) {
  std::vector<std::function<void()>> due;
  // Emptying the outbox before the loop keeps the iteration valid when a callback queues another
  // report.
  due.swap(outbox);
  for (auto& f : due) f();
}

}  // namespace

// ---- overlay ----

void AdOverlay::Build(platform::Scene& scene) {
  scene_ = &scene;
  canvas_ = scene.CreateObject("AdCanvas");
  canvas_->AddComponent<platform::Canvas>();

  panel_ = scene.CreateObject("AdOverlay", canvas_);
  panel_->AddComponent<platform::Panel>();
  auto* backdrop = panel_->AddComponent<platform::Sprite>();
  backdrop->shape = "rect";
  backdrop->size = {platform::kReferenceWidth, platform::kReferenceHeight};
  backdrop->color = Color(0.04f, 0.05f, 0.09f, 0.97f);
  // Takes every touch while the ad is up, so nothing of the game under it is clicked.
  panel_->AddComponent<platform::Collider>(Vec3(platform::kReferenceWidth, platform::kReferenceHeight, 1));
  // Centred on the screen and covering all of it, hit shape and all, at any shape of window.
  auto* fill = panel_->AddComponent<platform::ScreenAnchor>();
  fill->edge = platform::ScreenAnchor::Edge::Fill;
  fill->stretch = true;

  GameObject* card = scene.CreateObject("AdCard", panel_);
  auto* cardSprite = card->AddComponent<platform::Sprite>();
  cardSprite->size = {900, 1100};
  cardSprite->color = Color(0.16f, 0.2f, 0.38f, 1);

  kindLabel_ = AddText(scene, "AdKind", panel_, {0, 470}, "", 44, false);
  AddText(scene, "AdTitle", panel_, {0, 300}, "TUMBLE", 110, true);
  AddText(scene, "AdBody", panel_, {0, 80}, "Unlock every move. Win every tournament.", 46, false);
  timer_ = AddText(scene, "AdTimer", panel_, {0, -260}, "", 60, true);

  close_ = scene.CreateObject("AdClose", panel_);
  // The button spans y 780 to 900, clear of the card, whose top edge is at y 550.
  close_->transform.localPosition = Vec3(420, 840, 0);
  auto* closeSprite = close_->AddComponent<platform::Sprite>();
  closeSprite->shape = "circle";
  closeSprite->size = {120, 120};
  closeSprite->color = Color(0.9f, 0.9f, 0.95f, 1);
  close_->AddComponent<platform::Collider>(Vec3(120, 120, 1));
  // The handler holds a bare `this`, so the overlay must outlive the button's clicks.
  close_->AddComponent<platform::Button>()->onClick.push_back([this] { Close(); });
  AddText(scene, "AdCloseLabel", close_, {0, 0}, "X", 64, true)->color = Color(0.1f, 0.1f, 0.15f, 1);

  close_->SetActive(false);
  panel_->SetActive(false);
  showing_ = false;
}

const std::string& AdOverlay::timerText() const {
  // Gives the returned reference something lasting to point at before Build has made the timer.
  static const std::string none;
  return timer_ ? timer_->text : none;
}

void AdOverlay::Raise() {
  // Shown as the last child of the game's interface, so it is drawn over it and hit first.
  GameObject* top = nullptr;
  // The loop doesn't stop at a match, so the last root canvas in the scene's list wins; without
  // one the panel goes under the overlay's own canvas.
  for (const auto& o : scene_->objects())
    if (o.get() != canvas_ && !o->transform.parent() && o->GetComponent<platform::Canvas>()) top = o.get();
  platform::Transform* parent = top ? &top->transform : &canvas_->transform;
  // Detached first so that it joins again as the last child, even if an earlier ad left it under
  // the same parent.
  panel_->transform.SetParent(nullptr);
  panel_->transform.SetParent(parent);
}

bool AdOverlay::Open(Kind kind, std::function<void()> onReward, std::function<void()> onClosed) {
  // A refused call leaves the ad on show and its callbacks untouched; the callbacks passed in are
  // dropped.
  if (!built() || showing_) return false;
  kind_ = kind;
  remaining_ = kind == Kind::Rewarded ? kRewardedSeconds : kInterstitialSeconds;
  onReward_ = std::move(onReward);
  onClosed_ = std::move(onClosed);
  showing_ = true;
  kindLabel_->text = kind == Kind::Rewarded ? "Rewarded video" : "Advertisement";
  Raise();
  close_->SetActive(false);
  panel_->SetActive(true);
  ShowTimer();
  return true;
}

void AdOverlay::Advance(float unscaledDt) {
  // Once the countdown has ended this returns early, so the close button and the reward are
  // handled a single time.
  if (!showing_ || remaining_ <= 0) return;
  remaining_ -= unscaledDt;
  if (remaining_ <= 0) {
    remaining_ = 0;
    close_->SetActive(true);
    if (kind_ == Kind::Rewarded && onReward_) {
      // The reward is moved out and the member cleared before the call, so no later path can run
      // it again.
      auto reward = std::move(onReward_);
      onReward_ = nullptr;
      reward();
    }
  }
  ShowTimer();
}

void AdOverlay::ShowTimer() {
  // Rounds up, so 4.2 seconds left reads as 5 and the text doesn't show 0 while time remains.
  const int seconds = static_cast<int>(std::ceil(remaining_));
  if (kind_ == Kind::Rewarded) {
    timer_->text = remaining_ > 0 ? "Reward in " + std::to_string(seconds) : "Reward granted";
  } else {
    timer_->text = remaining_ > 0 ? "Close in " + std::to_string(seconds) : "";
  }
}

void AdOverlay::Close() {
  if (!closable()) return;
  showing_ = false;
  close_->SetActive(false);
  panel_->SetActive(false);
  // The state is reset and the callback taken out before it runs, so it may open another ad at
  // once without its callbacks being overwritten here.
  auto closed = std::move(onClosed_);
  onClosed_ = nullptr;
  onReward_ = nullptr;
  if (closed) closed();
}

// ---- primary network ----

HouseAdNetwork::HouseAdNetwork(AdOverlay& overlay, std::string rewardedZone, bool fills)
    : overlay_(overlay), rewardedZone_(std::move(rewardedZone)), fills_(fills) {}

void HouseAdNetwork::Configure(const std::string& appId, const platform::AdOptions& options,
                               const std::vector<std::string>& zoneIds) {
  configured_ = true;
  appId_ = appId;
  options_ = options;
  zones_ = zoneIds;
}

// ---- requests ----

void PendingLoads::Request(const std::string& name) {
  // A repeat request doesn't restart the wait of the one already counting.
  for (const Load& l : loads_)
    if (l.name == name) return;
  loads_.push_back({name, seconds_});
}

std::vector<std::string> PendingLoads::Advance(float dt) {
  std::vector<std::string> due;
  std::vector<Load> waiting;
  for (Load& l : loads_) {
    // With a one-second load and steps of 0.4, the remainder goes 0.6, 0.2, -0.2, so the third
    // step returns the name. Names due together keep the order of their requests.
    l.remaining -= dt;
    if (l.remaining > 0)
      waiting.push_back(std::move(l));
    else
      due.push_back(std::move(l.name));
  }
  loads_.swap(waiting);
  return due;
}

bool HouseAdNetwork::Knows(const std::string& zone) const {
  return configured_ && std::find(zones_.begin(), zones_.end(), zone) != zones_.end();
}

void HouseAdNetwork::RequestAd(const std::string& zoneId) {
  // Counts ignored requests as well.
  ++requests_;
  if (Knows(zoneId)) loads_.Request(zoneId);
}

void HouseAdNetwork::Show(const platform::Ad& ad) {
  if (!Knows(ad.zoneId)) return;
  const bool rewarded = ad.zoneId == rewardedZone_;
  const bool opened = overlay_.Open(
      rewarded ? AdOverlay::Kind::Rewarded : AdOverlay::Kind::Interstitial,
      [this, ad] {
        // The ad is captured by value, since the report runs long after the caller's reference may
        // have gone. Whether a listener is set is checked at delivery.
        outbox_.push_back([this, ad] {
          if (onReward) onReward(ad.zoneId, true, kRewardName, kRewardAmount);
        });
      },
      [this, ad] {
        outbox_.push_back([this, ad] {
          if (onAdClosed) onAdClosed(ad);
        });
      });
  if (!opened) return;
  ++shows_;
  // Open runs neither callback itself, so this report is queued ahead of the ad's reward and
  // closing.
  outbox_.push_back([this, ad] {
    if (onAdOpened) onAdOpened(ad);
  });
}

void HouseAdNetwork::Advance(float unscaledDt) {
  for (const std::string& zone : loads_.Advance(unscaledDt)) {
    // Filling is decided when the load comes due, not when it was requested; an unfilled request
    // is dropped and the zone has to be requested again.
    if (!fills_) continue;
    const platform::Ad ad{zone, nextAdId_++};
    outbox_.push_back([this, ad] {
      if (onAdAvailable) onAdAvailable(ad);
    });
  }
  // Runs after the loads, so an ad that has just filled is reported in the same call.
  Deliver(outbox_);
}

// ---- fallback network ----

void HouseFallbackAds::Cache(const std::string& location) {
  // A location that already holds an ad isn't loaded again until Show has used it up.
  if (!cached_.count(location)) loads_.Request(location);
}

void HouseFallbackAds::Show(const std::string& location) {
  if (!HasCached(location)) return;
  const bool opened = overlay_.Open(AdOverlay::Kind::Interstitial, nullptr, [this, location] {
    outbox_.push_back([this, location] {
      if (onDismissed) onDismissed(location);
    });
  });
  // The cached ad is kept when the overlay refuses it, so it can be shown later without a new
  // load.
  if (opened) cached_.erase(location);
}

void HouseFallbackAds::Advance(float unscaledDt) {
  for (std::string& location : loads_.Advance(unscaledDt))
    if (fills_) cached_.insert(std::move(location));
  Deliver(outbox_);
}
