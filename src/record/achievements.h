#pragma once
// The achievements: one table of goals over the whole game. Each is met when a value the game
// already counts (a statistic, or a value of the record) reaches its goal, and may reward a look
// (record/looks.h), never anything of the economy. Which ones are unlocked is kept in the side
// store, "achievements.ID" 1, so they belong to the device's player like the statistics and
// outlive a prestige, a restart, an import and a reset.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "record/save_game_data.h"
#include "record/side_store.h"
#include "record/statistics.h"

// What an achievement measures.
enum class Measure : uint8_t {
  statistic,       // statistic `arg` (a Stat), counted in units of `per`
  moveUnlocked,    // 1 while move `arg` (a moveNum) is unlocked in the record
  bestMoveLevel,   // the highest level of any one move in the record
  bestSkillLevel,  // the highest level of any one skill in the record
  levelWon,        // the highest level whose tournament was won (the record's level tells of the
                   // ones before it, for a player from before the statistic)
  prestiges,       // the prestiges made: the statistic, or the record's count where it is larger
  challengeDone,   // 1 once challenge `arg` (its place in kChallenges) has reached its goal
};

// How much of a statistic one unit of a goal is.
enum class Per : uint8_t {
  one,
  minute,  // of the milliseconds played
  hour,    // of the milliseconds played
  hourAway,  // of the seconds away
};
int64_t AmountOf(Per per);

struct Achievement {
  const char* key;                // "achievements.ID", its side store key (UnlockKey): 1 once unlocked
  const char* name;               // null: the name of move `arg` (moveUnlocked)
  const char* goalText;           // how it is earned ("Buy 100 move levels"); null: "Unlock the MOVE"
  Measure measure;
  uint8_t arg = 0;
  uint16_t goal = 1;
  Per per = Per::one;             // statistic: how much of it one unit of the goal is
  uint8_t look = 0;               // the look it rewards (an index in kLooks); 0 none

  // The id: the key's name after "achievements.".
  std::string_view id() const { return std::string_view(key).substr(std::string_view(key).find('.') + 1); }
};

// Every achievement, in the order the panel lists them within the unlocked and the locked.
std::span<const Achievement> Achievements();

// Set once the first start of a game with achievements has granted what was earned before.
inline constexpr SideKey kAchievementsGranted{"achievements.granted", 0, 0, 1};
// The side store's keys of the achievements (each one's in table order, then kAchievementsGranted),
// for an import to merge: an achievement unlocked on either side stays unlocked.
std::span<const SideKey> AchievementKeys();
// The key that says whether `a` (a row of Achievements()) is unlocked.
const SideKey& UnlockKey(const Achievement& a);
// The achievement that challenge `challenge` (its place in kChallenges) earns; null for none.
const Achievement* ChallengeAchievement(int challenge);

// Everything the measures read.
struct AchievementFacts {
  const SaveGameData& record;
  PlayStatistics stats;
  const SideStoreData& side;
};

// The value of its measure now, in the units of its goal.
int64_t Measured(const Achievement& a, const AchievementFacts& facts);
// Its progress as shown and printed: the goal once unlocked, else the measure up to the goal.
int64_t Progress(const Achievement& a, const AchievementFacts& facts);
bool IsUnlocked(const Achievement& a, const SideStoreData& side);

std::string NameOf(const Achievement& a);
std::string GoalTextOf(const Achievement& a);
// "Buy 100 move levels: 37 / 100".
std::string ProgressText(const Achievement& a, const AchievementFacts& facts);

// The achievements still locked whose measure has reached its goal, in table order.
std::vector<const Achievement*> NewlyMet(const AchievementFacts& facts);

// Whether look `look` may be worn: the player's own colour always, another once the achievement
// that rewards it is unlocked.
bool IsLookUnlocked(int look, const SideStoreData& side);
// The achievement that rewards look `look`; null for none.
const Achievement* RewardOf(int look);
// The look to wear: the chosen one while it may be worn, else the player's own colour.
int WornLook(const SideStoreData& side);

// `print achievements`: {ID: {"unlocked", "progress", "goal"}} in table order.
nlohmann::ordered_json AchievementsToJson(const AchievementFacts& facts);
