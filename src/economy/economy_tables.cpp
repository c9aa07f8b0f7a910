/*
 * Keeps the price, unlock and boost rows as constants and answers questions about them without
 * changing a record. The Find functions turn a number into a pointer into these tables, or null
 * outside them; the rows live as long as the program, so a caller may hold the pointer. They index
 * by position and do not compare the number stored in the row, so rows must stay in order without
 * gaps. Conditions name record fields by member pointer, which Holds reads from whichever record
 * it is given.
 */
#include "economy/economy_tables.h"

#include <array>

#include "record/catalogue.h"

namespace {

using S = SaveGameData;

// Row 17 has no conditions of its own: its flag makes XPManager::Requirement ask EverythingMaxed
// instead.
constexpr std::array<MoveEconomy, 18> kMoves = {{
    {0, 0.f, {}, {}, false, 0, 0, -1},
    {1, 1.78f, {}, {}, false, 0, 0, -1},
    {2, 3.78f, {&S::handstandLevel, 10}, {}, false, 0.25f, 0.25f, -1},
    {3, 12.46f, {&S::handstandLevel, 50}, {&S::handstandRollLevel, 20}, false, 0.5f, 0.5f, -1},
    {4, 60.73f, {&S::handstandRollLevel, 100}, {&S::cartwheelLevel, 50}, false, 0.75f, 0.75f, -1},
    {5, 186.62f, {&S::roundoffLevel, 50}, {&S::strength, 10}, false, 1.f, 1.f, -1},
    {6, 364.68f, {&S::backHandSpringLevel, 75}, {&S::strength, 25}, false, 0.25f, 0, -1},
    {7, 638.29f, {&S::handstandLevel, 300}, {&S::cartwheelLevel, 200}, false, 0.5f, 0.33f, -1},
    {8, 1204.87f, {&S::punchFrontLevel, 50}, {&S::flexibility, 20}, false, 0.75f, 0.66f, 0},
    {9, 2852.58f, {&S::punchFrontLevel, 150}, {&S::frontLayoutLevel, 75}, false, 1.f, 1.f, -1},
    {10, 4486.39f, {&S::backTuckLevel, 300}, {&S::power, 20}, false, 0.33f, 0.33f, 1},
    {11, 7791.68f, {&S::doubleBackTuckLevel, 200}, {&S::balance, 100}, false, 0.66f, 0.66f, -1},
    {12, 15986.48f, {&S::backHandSpringLevel, 400}, {&S::flexibility, 100}, false, 1.f, 1.f, -1},
    {13, 32342.99f, {&S::backPikeLevel, 400}, {&S::focus, 50}, false, 0.33f, 0.33f, 2},
    {14, 64885.01f, {&S::doubleBackPikeLevel, 300}, {&S::discipline, 100}, false, 0.66f, 0.66f, -1},
    {15, 136342.48f, {&S::fullTwistingBackLayoutLevel, 400}, {&S::focus, 100}, false, 1.f, 1.f, 3},
    {16, 364532.7f, {&S::arabianFrontLevel, 400}, {&S::dedication, 100}, false, 0.5f, 0.5f, -1},
    {17, 712201.44f, {}, {}, true, 1.f, 1.f, -1},
}};

constexpr std::array<SkillEconomy, 7> kSkills = {{
    {1, 1000}, {2, 5000}, {3, 10000}, {4, 10000}, {5, 100000}, {6, 100000}, {7, 1000000},
}};

// The terms add up: boosts 3 and 5 together give 1.0 + 0.5 + 2.0 = 3.5 times the income.
constexpr std::array<BoostEconomy, 6> kBoosts = {{
    {1, 30, 1.1f}, {2, 30, 0.2f}, {3, 30, 0.5f}, {4, 30, 0.5f}, {5, 60, 2.0f}, {6, 60, 5.0f},
}};

}  // namespace

const MoveEconomy* FindMoveEconomy(int moveNum) {
  return moveNum >= 0 && moveNum < static_cast<int>(kMoves.size()) ? &kMoves[moveNum] : nullptr;
}

const SkillEconomy* FindSkillEconomy(int skillNum) {
  return skillNum >= 1 && skillNum <= static_cast<int>(kSkills.size()) ? &kSkills[skillNum - 1] : nullptr;
}

const BoostEconomy* FindBoostEconomy(int boostNum) {
  return boostNum >= 1 && boostNum <= static_cast<int>(kBoosts.size()) ? &kBoosts[boostNum - 1] : nullptr;
}

bool Holds(const LevelCondition& c, const SaveGameData& record) { return c.field && record.*c.field >= c.atLeast; }

// Move 17's own level is left out, since UpgradeMove cannot raise it until this returns true.
bool EverythingMaxed(const SaveGameData& record) {
  for (const MoveInfo& m : Moves())
    if (m.moveNum >= 1 && m.moveNum <= 16 && record.*m.level < kMaxMoveLevel) return false;
  for (const SkillInfo& s : Skills())
    if (record.*s.level < kMaxSkillLevel) return false;
  return true;
}
