#pragma once
// The economy's columns of the move, skill and boost tables: prices, unlock conditions, level-bar
// values, prestige offers, boost durations and income terms.
#include <cstdint>

#include "record/save_game_data.h"

// An at-least condition on one level field of the record.
struct LevelCondition {
  int32_t SaveGameData::*field = nullptr;  // nullptr: no condition
  int32_t atLeast = 0;
};

struct MoveEconomy {
  int moveNum = 0;
  float baseCost = 0;         // price of one level, single precision
  LevelCondition first;       // shown by requirements[0]
  LevelCondition second;      // shown by requirements[1]
  bool allMaxed = false;      // move 17: every move at 500 and every skill at 100
  float barValue = 0;         // level bar value set at the unlock
  // Level bar value at start-up and after a prestige while this is the highest unlocked move of
  // its level (MoveInfo::levelGroup). Level 2 counts three moves in thirds there and leaves the
  // Back Tuck out, while its unlocks count four in quarters; both agree on the full bar.
  float startBarValue = 0;
  int prestigeStage = -1;     // NotifyPrestige tier checked while unlocked; -1 none
};

struct SkillEconomy {
  int skillNum = 0;
  int32_t costFactor = 0;
};

struct BoostEconomy {
  int boostNum = 0;
  float duration = 0;     // seconds
  float incomeTerm = 0;   // added to the income multiplier; boost 1's replaces the base 1.0
};

// Whether `c` holds in `record`; a condition without a field never does.
bool Holds(const LevelCondition& c, const SaveGameData& record);
// Whether moves 1..16 and every skill are at their top levels: the last move's condition.
bool EverythingMaxed(const SaveGameData& record);

inline constexpr int64_t kEnergyCap = 100000000000;  // AddXP never leaves the balance above this

// By moveNum (0..17; row 0 has no price in energy), skillNum and boostNum; null out of range.
const MoveEconomy* FindMoveEconomy(int moveNum);
const SkillEconomy* FindSkillEconomy(int skillNum);
const BoostEconomy* FindBoostEconomy(int boostNum);
