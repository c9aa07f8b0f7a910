#pragma once
// The numbered tables of the game: upgrade rows and moves, skills, boosts and the gymnast
// animator's "State" values. Read-only data; every part of the game looks numbers up here.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "record/save_game_data.h"

// "State" value of a row that plays no animation (upgrade row 0).
inline constexpr int kNoState = -1;

// One upgrade row: row 0 is the hold-power upgrade, rows 1..17 the moves.
// Columns have defaults so that rows can be written with designated initialisers.
struct MoveInfo {
  int moveNum = 0;
  std::string_view displayName;
  int32_t SaveGameData::*level = nullptr;     // the row's level field
  bool SaveGameData::*unlockFlag = nullptr;   // nullptr: always available (rows 0 and 1)
  int state = kNoState;                       // animator "State" that performs the move
  int levelGroup = 0;                         // player level whose bar its unlock advances; 0 none
  int earningsWeight = 0;                     // income per level; 0 none
  std::string_view button;                    // upgrade button object name
};

enum class SkillType { strength, flexibility, balance, power, focus, discipline, dedication };

// One skill; skillNum = SkillType + 1.
struct SkillInfo {
  int skillNum = 0;
  SkillType type = SkillType::strength;
  std::string_view displayName;
  int32_t SaveGameData::*level = nullptr;
  std::string_view button;
  int availableFromLevel = 1;      // smallest currentLevel at which it can be bought
  bool exactLevelOnly = false;     // true: only at exactly availableFromLevel
  std::string_view lockedText;     // requirement shown while locked; empty for none
};

// One timed boost bought with gems.
struct BoostInfo {
  int boostNum = 0;
  std::string_view name;           // also the analytics parameter
  std::string_view button;
  int price = 0;                   // gems
  int32_t SaveGameData::*purchasedCount = nullptr;
};

// All upgrade rows, indexed by moveNum (0..17).
std::span<const MoveInfo> Moves();
// All skills, index skillNum - 1.
std::span<const SkillInfo> Skills();
// All boosts, index boostNum - 1.
std::span<const BoostInfo> Boosts();

// The row of a move number; nullptr outside 0..17.
const MoveInfo* FindMove(int moveNum);
// The row of a skill number; nullptr outside 1..7.
const SkillInfo* FindSkill(int skillNum);
// The row of a boost number; nullptr outside 1..6.
const BoostInfo* FindBoost(int boostNum);

// Rows by button object name, compared exactly (case-sensitive); nullptr if none.
const MoveInfo* FindMoveByButton(std::string_view objectName);
const SkillInfo* FindSkillByButton(std::string_view objectName);
const BoostInfo* FindBoostByButton(std::string_view objectName);

// The move row (1..17) performed by a move state; nullptr for any other state.
const MoveInfo* FindMoveByState(int state);

// Whether the row is unlocked in `record` (rows without an unlock flag always are).
bool IsUnlocked(const MoveInfo& move, const SaveGameData& record);

// Animator "State" values besides the move states.
namespace anim_state {
inline constexpr int tournamentStand = 0;     // standing pose of a tournament
inline constexpr int turn = 1;                // turn before a backward move; level-5 routine step
inline constexpr int celebration = 2;         // end of a tournament routine
inline constexpr int tournamentLevel1 = 6;
inline constexpr int tournamentLevel2 = 10;
inline constexpr int secondHandstand = 11;    // alternates with Handstand while Handstand Roll is locked
inline constexpr int roundoffAlias = 12;      // never requested; its turn decision counts as Roundoff
inline constexpr int failedHandstand = 24;    // failed Handstand or Handstand Roll
inline constexpr int failedCartwheelA = 25;
inline constexpr int failedCartwheelB = 26;
inline constexpr int failedBackHandspring = 27;
inline constexpr int failedRoundoff = 28;
inline constexpr int entrance = 29;

// The "State" column of moves 1..17, in move order.
inline constexpr std::array<int, 17> moveStates = {3, 4, 5, 7, 8, 9, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
inline constexpr std::array<int, 5> failureStates = {24, 25, 26, 27, 28};
}  // namespace anim_state

// A move state (the only states that pass through the failure choice).
bool IsMoveState(int state);
bool IsFailureState(int state);
// The "State" of the move a failure state stands for; kNoState for any other state.
int FailedMoveState(int failureState, bool handstandRollUnlocked);
