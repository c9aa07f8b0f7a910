/*
 * Measures the achievement goals against the player's record, marks the newly met ones in the side
 * store and shows their banners one after another. Update drives it all: the first pass with a
 * chosen gymnast goes to Grant, later ones measure on a timer, and each of them ends in
 * ShowBanners, which times the front of queue_ and drops it. An unlock is written when the goal is
 * met, so it does not depend on its banner having been shown.
 */
#include "interface/achievement_tracker.h"

#include <utility>

#include "interface/sound_cues.h"
#include "interface/ui_manager.h"
#include "platform/scene.h"
#include "record/save_manager.h"

AchievementTracker* AchievementTracker::instance = nullptr;

namespace {

// What a banner waits for: the full-screen panels and the dialogs, each with buttons of its own.
constexpr int kHolding[] = {panel::offlineEarnings,    panel::characterSelection, panel::prestige,
                            panel::tournament,         panel::gemReward,          panel::rewardNotification,
                            panel::settings,           panel::challenges,         panel::ratePrompt};

}  // namespace

void AchievementTracker::Awake() { instance = this; }

void AchievementTracker::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Dereferences both stores without a check, so a caller tests SideStore::instance and
// SaveManager::data first.
AchievementFacts AchievementTracker::Facts() {
  const SideStoreData& side = SideStore::instance->data();
  return {*SaveManager::data, StatisticsIn(side), side};
}

void AchievementTracker::Update() {
  if (!SideStore::instance || !SaveManager::data || SaveManager::data->player <= 0) return;
  if (SideStore::Get(kAchievementsGranted) == 0) {
    Grant();
  } else if ((sinceCheck_ += scene().time.unscaledDeltaTime) >= kCheckSeconds) {
    // Measuring every goal reads the whole side store: a few times a second is soon enough.
    sinceCheck_ = 0;
    for (const Achievement* a : NewlyMet(Facts())) {
      SideStore::Set(UnlockKey(*a), 1);
      queue_.push_back({"Achievement unlocked", NameOf(*a)});
    }
  }
  ShowBanners();
}

// The granted mark is set even when nothing was met; otherwise each frame would come back here
// instead of measuring on the timer.
void AchievementTracker::Grant() {
  const std::vector<const Achievement*> met = NewlyMet(Facts());
  for (const Achievement* a : met) SideStore::Set(UnlockKey(*a), 1);
  SideStore::Set(kAchievementsGranted, 1);
  if (!met.empty())
    queue_.push_back({"Achievements", std::to_string(met.size()) + (met.size() == 1 ? " unlocked" : " unlocked at once")});
}

void AchievementTracker::Announce(std::string heading, std::string name) {
  queue_.push_back({std::move(heading), std::move(name)});
}

bool AchievementTracker::CanAnnounce() const {
  if (scene().time.timeScale < 1) return false;
  UIManager* ui = UIManager::instance;
  if (!ui) return false;
  for (int slot : kHolding)
    if (ui->Active(slot)) return false;
  return true;
}

void AchievementTracker::ShowBanners() {
  if (!banner) return;
  const bool show = !queue_.empty() && CanAnnounce();
  if (show && !banner->activeSelf()) {
    // A new banner, or one a dialog interrupted: the sound comes with its first showing.
    if (shownFor_ == 0) SoundCues::Cue(platform::Sound::Sparkle);
    if (heading) heading->text = queue_.front().heading;
    if (nameLabel) nameLabel->text = queue_.front().name;
  }
  banner->SetActive(show);
  if (!show) return;
  // Time counts only while the banner is up: one interrupted after 1 of its 3 seconds shows for 2
  // more.
  shownFor_ += scene().time.unscaledDeltaTime;
  if (shownFor_ < kBannerSeconds) return;
  queue_.erase(queue_.begin());
  shownFor_ = 0;
  // Hidden even if more are waiting: the next showing must find the banner inactive to write its
  // texts and play its sound.
  banner->SetActive(false);
}

std::vector<std::string> AchievementTracker::Queued() const {
  std::vector<std::string> out;
  for (const Banner& b : queue_) out.push_back(b.heading + ": " + b.name);
  return out;
}
