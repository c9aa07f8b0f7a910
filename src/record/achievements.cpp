/*
 * Holds the table of goals and answers questions about it from three sources: the record, the
 * statistics and the side store. Measured turns a row into a number, and NewlyMet compares that
 * number with the goal for rows still locked. Being unlocked is a separate fact, read from the
 * side store through a key array that runs parallel to the table. Nothing here writes that key, so
 * a caller has to store it after NewlyMet reports a row. Looks depend on the same keys, while
 * Progress combines key and measure for display.
 */
#include "record/achievements.h"

#include <algorithm>
#include <array>
#include <utility>
#include <iterator>

#include "record/catalogue.h"
#include "record/challenges.h"
#include "record/looks.h"

namespace {

using M = Measure;

constexpr uint8_t Of(Stat s) { return static_cast<uint8_t>(s); }

// The columns after the texts are measure, arg, goal, per and look. The moveUnlocked rows stop at
// arg, so their goal stays 1, matching the 0 or 1 that Measured gives them. The key strings are
// what the side store is asked for, so renaming one would leave an earlier unlock under the old
// name unread.
constexpr Achievement kAchievements[] = {
    {"achievements.firstPurchase", "First Steps", "Buy a move level", M::statistic, Of(Stat::movesBought), 1},
    {"achievements.moveLevels100", "Regular", "Buy 100 move levels", M::statistic, Of(Stat::movesBought), 100},
    {"achievements.moveLevels1000", "Tireless", "Buy 1000 move levels", M::statistic, Of(Stat::movesBought), 1000,
     Per::one, LookIndex("Coral")},
    {"achievements.unlockHandstandRoll", nullptr, nullptr, M::moveUnlocked, 2},
    {"achievements.unlockCartwheel", nullptr, nullptr, M::moveUnlocked, 3},
    {"achievements.unlockRoundoff", nullptr, nullptr, M::moveUnlocked, 4},
    {"achievements.unlockBackHandspring", nullptr, nullptr, M::moveUnlocked, 5},
    {"achievements.unlockBackTuck", nullptr, nullptr, M::moveUnlocked, 6},
    {"achievements.unlockPunchFront", nullptr, nullptr, M::moveUnlocked, 7},
    {"achievements.unlockFrontLayout", nullptr, nullptr, M::moveUnlocked, 8},
    {"achievements.unlockArabianFront", nullptr, nullptr, M::moveUnlocked, 9},
    {"achievements.unlockDoubleBackTuck", nullptr, nullptr, M::moveUnlocked, 10},
    {"achievements.unlockBackPike", nullptr, nullptr, M::moveUnlocked, 11},
    {"achievements.unlockFullTwistingBackLayout", nullptr, nullptr, M::moveUnlocked, 12},
    {"achievements.unlockDoubleBackPike", nullptr, nullptr, M::moveUnlocked, 13},
    {"achievements.unlockDoubleBackLayout", nullptr, nullptr, M::moveUnlocked, 14},
    {"achievements.unlockDoubleTwistingBackLayout", nullptr, nullptr, M::moveUnlocked, 15},
    {"achievements.unlockArabianDoubleFront", nullptr, nullptr, M::moveUnlocked, 16},
    {"achievements.unlockTripleTwistingBackLayout", nullptr, nullptr, M::moveUnlocked, 17},
    {"achievements.moveLevel10", "Warming Up", "Raise a move to level 10", M::bestMoveLevel, 0, 10},
    {"achievements.moveLevel100", "Well Rehearsed", "Raise a move to level 100", M::bestMoveLevel, 0, 100, Per::one,
     LookIndex("Sunset")},
    {"achievements.moveLevel500", "Flawless", "Raise a move to level 500", M::bestMoveLevel, 0, 500, Per::one, LookIndex("Midnight")},
    {"achievements.skills10", "Training", "Buy 10 skill levels", M::statistic, Of(Stat::skillsBought), 10},
    {"achievements.skills100", "Hard Training", "Buy 100 skill levels", M::statistic, Of(Stat::skillsBought), 100},
    {"achievements.skillLevel100", "Mastery", "Raise a skill to level 100", M::bestSkillLevel, 0, 100, Per::one, LookIndex("Violet")},
    {"achievements.tournament1", "School Champion", "Win the level 1 tournament", M::levelWon, 0, 1, Per::one, LookIndex("Sky")},
    {"achievements.tournament2", "Club Champion", "Win the level 2 tournament", M::levelWon, 0, 2},
    {"achievements.tournament3", "Regional Champion", "Win the level 3 tournament", M::levelWon, 0, 3, Per::one, LookIndex("Emerald")},
    {"achievements.tournament4", "National Champion", "Win the level 4 tournament", M::levelWon, 0, 4},
    {"achievements.tournament5", "Olympic Champion", "Win the level 5 tournament", M::levelWon, 0, 5, Per::one,
     LookIndex("OlympicGold")},
    {"achievements.tournamentGems10", "Gem Catcher", "Win 10 gems in tournaments", M::statistic,
     Of(Stat::tournamentGems), 10},
    {"achievements.tournamentGems100", "Gem Hoard", "Win 100 gems in tournaments", M::statistic,
     Of(Stat::tournamentGems), 100, Per::one, LookIndex("Gemstone")},
    {"achievements.boost1", "Fuelled", "Use a boost", M::statistic, Of(Stat::boostsUsed), 1},
    {"achievements.boosts25", "Well Fed", "Use 25 boosts", M::statistic, Of(Stat::boostsUsed), 25},
    {"achievements.video1", "Spectator", "Watch a video", M::statistic, Of(Stat::videosWatched), 1},
    {"achievements.videos10", "Film Buff", "Watch 10 videos", M::statistic, Of(Stat::videosWatched), 10},
    {"achievements.prestige1", "Fresh Start", "Prestige once", M::prestiges, 0, 1, Per::one, LookIndex("Ruby")},
    {"achievements.prestige3", "Again and Again", "Prestige 3 times", M::prestiges, 0, 3},
    {"achievements.prestige10", "Legend", "Prestige 10 times", M::prestiges, 0, 10, Per::one, LookIndex("Starlight")},
    {"achievements.played1h", "Keen", "Play for 60 minutes", M::statistic, Of(Stat::millisecondsPlayed), 60, Per::minute},
    {"achievements.played10h", "Devoted", "Play for 10 hours", M::statistic, Of(Stat::millisecondsPlayed), 10, Per::hour},
    {"achievements.burnout", "Burnt Out", "Burn out the power meter", M::statistic, Of(Stat::burnouts), 1},
    {"achievements.dayAway", "Welcome Back", "Come back after 24 hours away", M::statistic, Of(Stat::longestAway),
     24, Per::hourAway},
    {"achievements.challengeFromScratch", "From Scratch", "Finish the From Scratch challenge", M::challengeDone, 0,
     1, Per::one, LookIndex("Bronze")},
    {"achievements.challengeNoBoosts", "No Boosts", "Finish the No Boosts challenge", M::challengeDone, 1, 1, Per::one,
     LookIndex("Silver")},
    {"achievements.challengeHandsOff", "Hands Off", "Finish the Hands Off challenge", M::challengeDone, 2, 1, Per::one,
     LookIndex("Steel")},
    {"achievements.challengeSprint", "Sprint", "Finish the Sprint challenge", M::challengeDone, 3, 1, Per::one, LookIndex("Lightning")},
};


// Every look but the player's own is the reward of exactly one achievement, and ids are unique.
constexpr bool EachLookHasOneAchievement() {
  // Starts at 1 because 0 in a row's look column means no reward, which many rows share.
  for (int look = 1; look < kLookCount; ++look) {
    int n = 0;
    for (const Achievement& a : kAchievements) n += a.look == look;
    if (n != 1) return false;
  }
  // The loop above counts only valid looks, so an index past the end of the looks would slip
  // through it unnoticed.
  for (const Achievement& a : kAchievements)
    if (a.look >= kLookCount) return false;
  return true;
}
static_assert(EachLookHasOneAchievement());

constexpr bool IdsAreUnique() {
  // Compares each row with the rows before it, so every pair is checked once. The string_view
  // makes the comparison by text instead of by pointer. Two rows with one key would unlock
  // together.
  for (size_t i = 0; i < std::size(kAchievements); ++i)
    for (size_t k = 0; k < i; ++k)
      if (std::string_view(kAchievements[i].key) == kAchievements[k].key) return false;
  return true;
}
static_assert(IdsAreUnique());

// Each challenge is measured by exactly one achievement, which its goal earns.
constexpr bool EachChallengeHasOneAchievement() {
  // ChallengeAchievement returns the first match, so a second row for the same challenge would
  // never be found by it.
  for (int c = 0; c < kChallengeCount; ++c) {
    int n = 0;
    for (const Achievement& a : kAchievements) n += a.measure == M::challengeDone && a.arg == c;
    if (n != 1) return false;
  }
  // Measured indexes kChallenges with arg unchecked; this bound is what keeps that access inside
  // the array.
  for (const Achievement& a : kAchievements)
    if (a.measure == M::challengeDone && a.arg >= kChallengeCount) return false;
  return true;
}
static_assert(EachChallengeHasOneAchievement());

// Each achievement's unlock key, in table order, then kAchievementsGranted.
template <size_t... I>
consteval std::array<SideKey, sizeof...(I) + 1> UnlockKeys(std::index_sequence<I...>) {
  // Expands to one key per row and puts the extra flag last, so position i means the same row here
  // and in kAchievements. A key placed earlier would shift the lookups in UnlockKey.
  return {SideKey(kAchievements[I].key, 0, 0, 1)..., kAchievementsGranted};
}
constexpr auto kUnlockKeys = UnlockKeys(std::make_index_sequence<std::size(kAchievements)>());

}  // namespace

std::span<const Achievement> Achievements() { return kAchievements; }
std::span<const SideKey> AchievementKeys() { return kUnlockKeys; }
// The row's position comes from its address, so `a` must be an element of kAchievements itself. A
// copy of a row has no valid position. The third row, for example, gives 2 and so the third key.
const SideKey& UnlockKey(const Achievement& a) { return kUnlockKeys[static_cast<size_t>(&a - kAchievements)]; }

int64_t AmountOf(Per per) {
  constexpr int64_t kMinute = 60'000;  // milliseconds
  // Indexed by the value of Per, so the order must follow the enum. An hour of play is 60 * 60,000
  // = 3,600,000 milliseconds, whereas time away is counted in seconds and needs 3600.
  constexpr int64_t kAmounts[] = {1, kMinute, 60 * kMinute, 3600};  // the last in seconds
  return kAmounts[static_cast<size_t>(per)];
}
const Achievement* ChallengeAchievement(int challenge) {
  for (const Achievement& a : kAchievements)
    if (a.measure == M::challengeDone && a.arg == challenge) return &a;
  return nullptr;
}

int64_t Measured(const Achievement& a, const AchievementFacts& f) {
  const SaveGameData& r = f.record;
  switch (a.measure) {
    // Integer division drops the unfinished unit: 3,599,999 ms played counts as 59 minutes, so a
    // goal of 60 is met only at 3,600,000.
    case M::statistic: return f.stats[static_cast<Stat>(a.arg)] / AmountOf(a.per);
    case M::moveUnlocked: {
      const MoveInfo* move = FindMove(a.arg);
      return move && IsUnlocked(*move, r) ? 1 : 0;
    }
    case M::bestMoveLevel: {
      int32_t best = 0;
      // Row 0 is the hold-power upgrade, not a move, so its level must not count towards the move
      // goals.
      for (const MoveInfo& m : Moves())
        if (m.moveNum >= 1) best = std::max(best, r.*m.level);
      return best;
    }
    case M::bestSkillLevel: {
      int32_t best = 0;
      for (const SkillInfo& s : Skills()) best = std::max(best, r.*s.level);
      return best;
    }
    // A record at level 3 implies that level 2 was won, hence the minus one. Taking the larger
    // source means a statistic of 0 still yields 2 here.
    case M::levelWon: return std::max<int64_t>(f.stats.bestLevelWon, r.currentLevel - 1);
    case M::prestiges: return std::max<int64_t>(f.stats.prestiges, r.prestige);
    case M::challengeDone: return f.side.Get(kChallenges[a.arg].done);
  }
  return 0;
}

// Looks only at the stored key, never at the measure, so an achievement stays unlocked when the
// value that earned it later drops.
bool IsUnlocked(const Achievement& a, const SideStoreData& side) { return side.Get(UnlockKey(a)) > 0; }

int64_t Progress(const Achievement& a, const AchievementFacts& f) {
  // While locked, a measure of 137 against a goal of 100 shows as 100, and 37 shows as 37. A full
  // count therefore doesn't prove that the key is set.
  return IsUnlocked(a, f.side) ? a.goal : std::clamp<int64_t>(Measured(a, f), 0, a.goal);
}

std::string NameOf(const Achievement& a) {
  if (a.name) return a.name;
  const MoveInfo* move = FindMove(a.arg);
  // If the move number has no row, the id stands in, such as "unlockCartwheel", so the name is
  // never empty.
  return move ? std::string(move->displayName) : std::string(a.id());
}

std::string GoalTextOf(const Achievement& a) {
  if (a.goalText) return a.goalText;
  return "Unlock the " + NameOf(a);
}

std::string ProgressText(const Achievement& a, const AchievementFacts& f) {
  return GoalTextOf(a) + ": " + std::to_string(Progress(a, f)) + " / " + std::to_string(a.goal);
}

std::vector<const Achievement*> NewlyMet(const AchievementFacts& f) {
  std::vector<const Achievement*> met;
  // Uses the unclamped measure and changes nothing, so a row is reported again on each call until
  // its key is stored. The pointers refer to the static table and stay valid.
  for (const Achievement& a : kAchievements)
    if (!IsUnlocked(a, f.side) && Measured(a, f) >= a.goal) met.push_back(&a);
  return met;
}

const Achievement* RewardOf(int look) {
  // Without the look > 0 test, look 0 would match the first row that rewards nothing.
  for (const Achievement& a : kAchievements)
    if (look > 0 && a.look == look) return &a;
  return nullptr;
}

bool IsLookUnlocked(int look, const SideStoreData& side) {
  if (look == 0) return true;
  const Achievement* a = RewardOf(look);
  return a && IsUnlocked(*a, side);
}

int WornLook(const SideStoreData& side) {
  // The stored choice is checked on every read. A look that is still locked, or a number that no
  // row rewards, falls back to 0 without altering what is stored.
  const int chosen = static_cast<int>(side.Get(kChosenLook));
  return IsLookUnlocked(chosen, side) ? chosen : 0;
}

nlohmann::ordered_json AchievementsToJson(const AchievementFacts& f) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  // The ordered object keeps insertion order, which makes the output follow the table.
  for (const Achievement& a : kAchievements)
    j[std::string(a.id())] = {{"unlocked", IsUnlocked(a, f.side)}, {"progress", Progress(a, f)}, {"goal", a.goal}};
  return j;
}
