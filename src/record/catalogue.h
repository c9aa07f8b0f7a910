#pragma once
// The numbered tables of the game: upgrade rows and moves, skills and boosts (the gymnast's
// clips are in record/clips.h). Read-only data; every part of the game looks numbers up here.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "record/clips.h"
#include "record/save_game_data.h"

// One upgrade row: row 0 is the hold-power upgrade, rows 1..17 the moves.
// Columns have defaults so that rows can be written with designated initialisers.
struct MoveInfo {
  int moveNum = 0;
  std::string_view displayName;
  int32_t SaveGameData::*level = nullptr;     // the row's level field
  bool SaveGameData::*unlockFlag = nullptr;   // nullptr: always available (rows 0 and 1)
  ClipState state = ClipState::None;          // animator "State" that performs the move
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


// The move row (1..17) performed by a move state; nullptr for any other state.
const MoveInfo* FindMoveByState(ClipState state);

// Whether the row is unlocked in `record` (rows without an unlock flag always are).
bool IsUnlocked(const MoveInfo& move, const SaveGameData& record);

// A move state: the "State" of one of moves 1..17, the only states that pass through the
// failure choice.
bool IsMoveState(ClipState state);
