#pragma once
// Keeps the achievements (record/achievements.h) as the game runs: a few times a second with a
// chosen gymnast it unlocks those whose goal was reached, and announces each with a small banner
// of its name and a sound. The first start with achievements grants what was earned before without a
// banner each: one banner says how many. A banner waits while a dialog, a full-screen panel or an
// ad is up, so it never covers their buttons; it takes no clicks.
#include <string>
#include <vector>

#include "platform/components.h"
#include "platform/ui.h"
#include "record/achievements.h"

class AchievementTracker : public platform::Component {
 public:
  static AchievementTracker* instance;
  // How long a banner shows.
  static constexpr float kBannerSeconds = 3;
  // How often the goals are measured, in seconds of real time (a dialog may stop the game's).
  static constexpr float kCheckSeconds = 0.25f;

  // Set by the scene: the banner (hidden between announcements) and its two lines.
  platform::GameObject* banner = nullptr;
  platform::Text* heading = nullptr;
  platform::Text* nameLabel = nullptr;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // What the achievements read now; valid while the record and the side store live.
  static AchievementFacts Facts();
  // Whether a banner may show now: nothing holds the game (a dialog, an ad) and no full-screen
  // panel (the tournament, the gymnast's choice, the gear's panel) is up.
  bool CanAnnounce() const;
  // Shows a banner of `heading` and `name` after those waiting (a challenge's end).
  void Announce(std::string heading, std::string name);
  // The banners still to show or showing, as "HEADING: NAME", the one on screen first.
  std::vector<std::string> Queued() const;

 private:
  struct Banner {
    std::string heading, name;
  };
  // Grants, quietly, what the statistics and the record had earned before achievements existed.
  void Grant();
  void ShowBanners();

  std::vector<Banner> queue_;
  float shownFor_ = 0;  // seconds the front banner has been on screen
  float sinceCheck_ = 0;  // seconds since the goals were last measured
};
