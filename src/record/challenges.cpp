/*
 * Reads the state of challenges out of the side store and words their goals. The store holds the
 * running challenge as a number, which RunningChallenge turns into a table row; ChallengeRuleHolds
 * builds on that for the live store.
 */
#include "record/challenges.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The run's keys, then each challenge's done and best.
template <size_t... I>
consteval std::array<SideKey, 3 + 2 * sizeof...(I)> Keys(std::index_sequence<I...>) {
  // Two separate expansions: all the done keys, then all the bestMs keys. Four challenges give 3 +
  // 2 * 4 = 11 keys.
  return {kChallengeRunning, kChallengeStartedAt, kChallengeHeldGems, kChallenges[I].done..., kChallenges[I].bestMs...};
}
constexpr auto kKeys = Keys(std::make_index_sequence<std::size(kChallenges)>());

}  // namespace

std::span<const SideKey> ChallengeKeys() { return kKeys; }

const Challenge* FindChallenge(std::string_view id) {
  for (const Challenge& c : kChallenges)
    if (c.id == id) return &c;
  return nullptr;
}

const Challenge* RunningChallenge(const SideStoreData& side) {
  const int64_t running = side.Get(kChallengeRunning);
  // 4 selects index 3, Sprint; 0 and 5 both give null.
  return running > 0 && running <= kChallengeCount ? &kChallenges[running - 1] : nullptr;
}

bool ChallengeRuleHolds(ChallengeRule rule) {
  const Challenge* c = SideStore::instance ? RunningChallenge(SideStore::instance->data()) : nullptr;
  return c && c->rule == rule;
}

std::string ChallengeGoalText(const Challenge& c) {
  std::string text = "Reach level " + std::to_string(c.goalLevel);
  if (c.rule == ChallengeRule::timeLimit) text += " in " + std::to_string(c.minutes) + " minutes of play";
  return text;
}

int64_t ChallengeElapsedMs(const SideStoreData& side, int64_t playedMs) {
  // Stays at 0 if the time played is below the stored start.
  return std::max<int64_t>(0, playedMs - side.Get(kChallengeStartedAt));
}
