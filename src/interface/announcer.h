#pragma once
// What a player would see happen, in words for a screen reader: a purchase and its new level, an
// unlock, the level bar filling, the tournament's start, the end of its countdown and the gems won,
// a boost starting and ending, a burnout and its end, the time-away earnings offered, saving
// failing and working again. At most one sentence a second; purchases close together are one
// summary ("Bought 12 levels: Roll level 40"). The balance, the income and the gems are said when
// asked (the B key). Everything goes through IApplication::Announce: a page's live region and
// status element, the host's list of what was said (`print announcements`).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"
#include "platform/stores.h"

class Announcer : public platform::Component {
 public:
  static Announcer* instance;

  // Seconds between two sentences, at least.
  static constexpr double kGap = 1.0;
  // A run of purchases is summed until none has come for this long, or it has run this long.
  static constexpr double kBurstPause = 0.5;
  static constexpr double kBurstLongest = 2.0;
  // Sentences waiting beyond this many: the oldest is dropped, it is old news.
  static constexpr size_t kMaxWaiting = 6;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // A purchase went through: `name` is now at `level`, `levels` levels more than before it.
  static void Purchased(std::string_view name, int32_t level, int32_t levels);
  // A move was unlocked (the new-move notification).
  static void Unlocked(std::string_view move);
  // The balance, the income and the gems as one sentence, in the player's number style.
  static std::string Status();
  // Says Status() at once, as the status (not waiting behind the announcements).
  void SayStatus();

 private:
  struct Item {
    std::string name;
    int32_t level;
  };
  // Queues a sentence after the purchases so far.
  void Say(std::string sentence);
  void Queue(std::string sentence);
  void Watch();
  void EndBurst();

  std::vector<std::string> waiting_;
  double lastSaid_ = -1e9;
  std::vector<Item> burst_;  // the purchases of the run so far, each name once at its newest level
  int32_t burstLevels_ = 0;
  double burstStart_ = 0, burstLast_ = 0;
  // What was seen last frame, to say the moments things change.
  bool barFull_ = false, tournamentOpen_ = false, tournamentRunning_ = false, timeUp_ = false;
  bool cooldown_ = false, awayOffer_ = false;
  bool boosts_[6] = {};
  platform::SaveStatus saves_ = platform::SaveStatus::ok;
};
