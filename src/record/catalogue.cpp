/*
 * Holds the game's fixed tables of upgrade rows, skills and boosts, and answers lookups in them by
 * number or by animator state. Rows store no player progress: they carry pointers to members of
 * SaveGameData, which a caller applies to a particular record to reach its level, unlock flag or
 * purchase count. The tables are compile-time constants, so the spans and row pointers handed out
 * stay valid for the whole run. Lookups by number turn the number straight into an index, which
 * relies on the row order checked during compilation.
 */
#include "record/catalogue.h"

namespace {

using S = SaveGameData;
using CS = ClipState;

// Rows 0 and 1 name their columns so that unlockFlag, and in row 0 also state, keep their
// defaults. The other rows are positional: the two integers after the state are levelGroup and
// then earningsWeight, so swapping them would still compile.
constexpr std::array<MoveInfo, 18> kMoves = {{
    {.moveNum = 0, .displayName = "Hold Power", .level = &S::holdPowerLevel, .button = "Button_Upgrade_0"},
    {.moveNum = 1, .displayName = "Handstand", .level = &S::handstandLevel, .state = CS::Handstand, .levelGroup = 1,
     .earningsWeight = 1, .button = "Button_Upgrade_1"},
    {2, "Handstand Roll", &S::handstandRollLevel, &S::anim_HandstandRoll, CS::HandstandRoll, 1, 2, "Button_Upgrade_2"},
    {3, "Cartwheel", &S::cartwheelLevel, &S::anim_Cartwheel, CS::Cartwheel, 1, 5, "Button_Upgrade_3"},
    {4, "Roundoff", &S::roundoffLevel, &S::anim_Roundoff, CS::Roundoff, 1, 10, "Button_Upgrade_4"},
    {5, "Back Handspring", &S::backHandSpringLevel, &S::anim_BackHandspring, CS::BackHandspring, 1, 15,
     "Button_Upgrade_5"},
    {6, "Back Tuck", &S::backTuckLevel, &S::anim_BackTuck, CS::BackTuck, 2, 25, "Button_Upgrade_6"},
    {7, "Punch Front", &S::punchFrontLevel, &S::anim_PunchFront, CS::PunchFront, 2, 40, "Button_Upgrade_7"},
    {8, "Front Layout", &S::frontLayoutLevel, &S::anim_FrontLayout, CS::FrontLayout, 2, 60, "Button_Upgrade_8"},
    {9, "Arabian Front", &S::arabianFrontLevel, &S::anim_ArabianFront, CS::ArabianFront, 2, 100, "Button_Upgrade_9"},
    {10, "Double Back Tuck", &S::doubleBackTuckLevel, &S::anim_DoubleBackTuck, CS::DoubleBackTuck, 3, 150,
     "Button_Upgrade_10"},
    {11, "Back Pike", &S::backPikeLevel, &S::anim_BackPike, CS::BackPike, 3, 250, "Button_Upgrade_11"},
    {12, "Full Twisting Back Layout", &S::fullTwistingBackLayoutLevel, &S::anim_FullTwistingBackLayout,
     CS::FullTwistingBackLayout, 3, 400, "Button_Upgrade_12"},
    {13, "Double Back Pike", &S::doubleBackPikeLevel, &S::anim_DoubleBackPike, CS::DoubleBackPike, 4, 600,
     "Button_Upgrade_13"},
    {14, "Double Back Layout", &S::doubleBackLayoutLevel, &S::anim_DoubleBackLayout, CS::DoubleBackLayout, 4, 900,
     "Button_Upgrade_14"},
    {15, "Double Twisting Back Layout", &S::doubleTwistingBackLayoutLevel, &S::anim_DoubleTwistingBackLayout,
     CS::DoubleTwistingBackLayout, 4, 1300, "Button_Upgrade_15"},
    {16, "Arabian Double Front", &S::arabianDoubleFrontLevel, &S::anim_ArabianDoubleFront, CS::ArabianDoubleFront,
     5, 1800, "Button_Upgrade_16"},
    {17, "Triple Twisting Back Layout", &S::tripleTwistingBackLayoutLevel, &S::anim_TripleTwistingBackLayout,
     CS::TripleTwistingBackLayout, 5, 2500, "Button_Upgrade_17"},
}};

// The level number and the locked text are separate columns, so a change to one needs the other
// changed too. Dedication sets exactLevelOnly, which limits it to level 5 itself; the rows before
// it stay available above their level.
constexpr std::array<SkillInfo, 7> kSkills = {{
    {1, SkillType::strength, "Strength", &S::strength, "Button_Skill_Strength", 1, false, ""},
    {2, SkillType::flexibility, "Flexibility", &S::flexibility, "Button_Skill_Flexibility", 2, false, "Level 2"},
    {3, SkillType::balance, "Balance", &S::balance, "Button_Skill_Balance", 3, false, "Level 3"},
    {4, SkillType::power, "Power", &S::power, "Button_Skill_Power", 3, false, "Level 3"},
    {5, SkillType::focus, "Focus", &S::focus, "Button_Skill_Focus", 4, false, "Level 4"},
    {6, SkillType::discipline, "Discipline", &S::discipline, "Button_Skill_Discipline", 4, false, "Level 4"},
    {7, SkillType::dedication, "Dedication", &S::dedication, "Button_Skill_Dedication", 5, true, "Level 5"},
}};

// The price is independent of the boost number: the first five happen to match, but boost 6 costs
// 10 gems.
constexpr std::array<BoostInfo, 6> kBoosts = {{
    {1, "Drink", "Button_Boost_1", 1, &S::boost1PurchasedCount},
    {2, "Fruit", "Button_Boost_2", 2, &S::boost2PurchasedCount},
    {3, "Pasta", "Button_Boost_3", 3, &S::boost3PurchasedCount},
    {4, "Coach", "Button_Boost_4", 4, &S::boost4PurchasedCount},
    {5, "Yoga", "Button_Boost_5", 5, &S::boost5PurchasedCount},
    {6, "Doctor", "Button_Boost_6", 10, &S::boost6PurchasedCount},
}};

// Each table is numbered by its position, so lookups by number index directly.
constexpr bool Numbered() {
  for (size_t i = 0; i < kMoves.size(); ++i)
    if (kMoves[i].moveNum != static_cast<int>(i)) return false;
  // Skills count from 1 while SkillType counts from 0, so index 2 must hold skillNum 3 and the
  // type balance, whose value is 2.
  for (size_t i = 0; i < kSkills.size(); ++i)
    if (kSkills[i].skillNum != static_cast<int>(i) + 1 || static_cast<size_t>(kSkills[i].type) != i) return false;
  for (size_t i = 0; i < kBoosts.size(); ++i)
    if (kBoosts[i].boostNum != static_cast<int>(i) + 1) return false;
  return true;
}
// A misplaced row stops the build. So does an array size raised without a new row, because the
// extra element keeps the default number 0. The other columns are not checked.
static_assert(Numbered());

}  // namespace

std::span<const MoveInfo> Moves() { return kMoves; }
std::span<const SkillInfo> Skills() { return kSkills; }
std::span<const BoostInfo> Boosts() { return kBoosts; }

const MoveInfo* FindMove(int moveNum) {
  return moveNum >= 0 && moveNum < static_cast<int>(kMoves.size()) ? &kMoves[moveNum] : nullptr;
}
// The range is tested before subtracting: 7 gives index 6, while 0 and 8 give nullptr.
const SkillInfo* FindSkill(int skillNum) {
  return skillNum >= 1 && skillNum <= static_cast<int>(kSkills.size()) ? &kSkills[skillNum - 1] : nullptr;
}
const BoostInfo* FindBoost(int boostNum) {
  return boostNum >= 1 && boostNum <= static_cast<int>(kBoosts.size()) ? &kBoosts[boostNum - 1] : nullptr;
}


const MoveInfo* FindMoveByState(ClipState state) {
  // Starts at 1 because row 0 has the state None; from 0, a search for None would return the
  // hold-power row instead of nullptr.
  for (size_t i = 1; i < kMoves.size(); ++i)
    if (kMoves[i].state == state) return &kMoves[i];
  return nullptr;
}

bool IsUnlocked(const MoveInfo& move, const SaveGameData& record) {
  // The null test must come first, since rows 0 and 1 have no flag and applying a null member
  // pointer is undefined.
  return move.unlockFlag == nullptr || record.*move.unlockFlag;
}

// States without a row of their own, such as Turn, SecondHandstand or the failure clips, give
// false.
bool IsMoveState(ClipState state) { return FindMoveByState(state) != nullptr; }
