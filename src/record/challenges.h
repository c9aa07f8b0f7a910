#pragma once
// The challenges: optional runs under a rule. Starting one resets the run as a prestige does
// (keeping what a prestige keeps); its rule holds until its goal, a level, is reached or the
// player abandons it. Reaching the goal sets its "done" key, which earns the achievement that
// measures it (record/achievements.h) and that achievement's look. Which one runs, since when,
// and each one's best time are kept in the side store; the record knows nothing of them.
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "record/side_store.h"

// What a challenge changes while it runs; the managers ask ChallengeRuleHolds where it acts.
enum class ChallengeRule : uint8_t {
  fromScratch,  // the run starts with 0 energy and 0 gems (the gems are set aside until it ends)
  noBoosts,     // boosts cannot be bought
  handsOff,     // the power meter never rises
  timeLimit,    // the goal must be reached within `minutes` of play, or the challenge ends
};

struct Challenge {
  std::string_view id;    // its button "Button_Challenge_" + id; what `print challenge` prints
  std::string_view name;  // as the list shows it
  ChallengeRule rule;
  std::string_view ruleText;  // the rule as the list shows it
  int32_t goalLevel;          // reached once the record's level is at least this
  int32_t minutes;            // timeLimit: the play time the goal must be reached in
  SideKey done;               // 1 once its goal was reached
  SideKey bestMs;             // the shortest play time to its goal, in milliseconds; 0 none yet
};

// Every challenge, in the order the list shows them. A row's place is its number in
// kChallengeRunning, so rows are only ever added at the end.
inline constexpr Challenge kChallenges[] = {
    {"FromScratch", "From Scratch", ChallengeRule::fromScratch, "Start with 0 energy and 0 gems", 3, 0,
     {"challenges.FromScratch.done", 0, 0, 1}, {"challenges.FromScratch.bestMs", 0, 0, INT64_MAX, SideMerge::earlier}},
    {"NoBoosts", "No Boosts", ChallengeRule::noBoosts, "Boosts cannot be bought", 3, 0,
     {"challenges.NoBoosts.done", 0, 0, 1}, {"challenges.NoBoosts.bestMs", 0, 0, INT64_MAX, SideMerge::earlier}},
    {"HandsOff", "Hands Off", ChallengeRule::handsOff, "The power meter never rises", 2, 0,
     {"challenges.HandsOff.done", 0, 0, 1}, {"challenges.HandsOff.bestMs", 0, 0, INT64_MAX, SideMerge::earlier}},
    {"Sprint", "Sprint", ChallengeRule::timeLimit, "Timed", 2, 20,
     {"challenges.Sprint.done", 0, 0, 1}, {"challenges.Sprint.bestMs", 0, 0, INT64_MAX, SideMerge::earlier}},
};
inline constexpr int kChallengeCount = static_cast<int>(std::size(kChallenges));

// The run's challenge: its place in kChallenges plus one, 0 for none (so is a place a newer game
// added). It and the two keys after it belong to the run the record holds, so an import takes the
// code's and a reset clears them.
inline constexpr SideKey kChallengeRunning{"challenges.running", 0, 0, INT64_MAX, SideMerge::code};
// The time played (statistics.millisecondsPlayed) when the running challenge started.
inline constexpr SideKey kChallengeStartedAt{"challenges.startedAt", 0, 0, INT64_MAX, SideMerge::code};
// The gems set aside by a fromScratch challenge, given back when it ends.
inline constexpr SideKey kChallengeHeldGems{"challenges.heldGems", 0, 0, INT32_MAX, SideMerge::code};

// The side store's keys of the challenges (the run's, and each one's done and best), for an
// import to merge.
std::span<const SideKey> ChallengeKeys();

// The challenge `id`; null for none.
const Challenge* FindChallenge(std::string_view id);
// The challenge running in `side`; null for none.
const Challenge* RunningChallenge(const SideStoreData& side);
// Whether the live side store's running challenge has rule `rule` (never without a live store).
bool ChallengeRuleHolds(ChallengeRule rule);
// Its goal as the list shows it: "Reach level 3", "Reach level 2 in 20 minutes of play".
std::string ChallengeGoalText(const Challenge& c);
// How long the running challenge has been played, given the time played now.
int64_t ChallengeElapsedMs(const SideStoreData& side, int64_t playedMs);
