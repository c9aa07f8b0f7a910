// The numbered tables of moves, skills, boosts and animator states.
#include "record/catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "record/record_fields.h"

namespace {

// The bounds differ by table: moves run from 0 to 17, skills from 1 to 7 and boosts from 1 to 6.
// So 0 is a valid number for a move only, and the values just past each end must give null.
TEST(Catalogue, NumbersOutsideTheTablesNameNothing) {
  for (int n : {-1, 18, 1000}) EXPECT_EQ(FindMove(n), nullptr) << n;
  for (int n : {0, 8, -7}) EXPECT_EQ(FindSkill(n), nullptr) << n;
  for (int n : {0, 7}) EXPECT_EQ(FindBoost(n), nullptr) << n;
  ASSERT_NE(FindMove(0), nullptr);
  ASSERT_NE(FindMove(17), nullptr);
  EXPECT_EQ(FindMove(17)->displayName, "Triple Twisting Back Layout");
  EXPECT_EQ(FindSkill(7)->type, SkillType::dedication);
  EXPECT_EQ(FindBoost(6)->price, 10);
}

// Row 0 still points at a level in the record but has a null unlock flag, so code that walks the
// moves must test the flag before applying it to a record.
TEST(Catalogue, HoldPowerRowHasNoMoveColumns) {
  const MoveInfo& row = *FindMove(0);
  EXPECT_EQ(row.level, &SaveGameData::holdPowerLevel);
  EXPECT_EQ(row.unlockFlag, nullptr);
  EXPECT_EQ(row.state, ClipState::None);
  EXPECT_EQ(row.levelGroup, 0);
  EXPECT_EQ(row.earningsWeight, 0);
}

TEST(Catalogue, HandstandIsUnlockedInANewRecordAndTheOthersAreNot) {
  const SaveGameData fresh(0);
  // Rows 0 and 1 must count as unlocked without a stored flag; moves 2 to 17 start out locked.
  for (const MoveInfo& m : Moves()) EXPECT_EQ(IsUnlocked(m, fresh), m.moveNum <= 1) << m.moveNum;
  SaveGameData r(0);
  r.anim_Cartwheel = true;
  EXPECT_TRUE(IsUnlocked(*FindMove(3), r));
}

// Each move's level field is stored right before its unlock flag, and every field is
// claimed by exactly one row of the tables.
TEST(Catalogue, RowsMatchTheRecordFields) {
  // One record serves as a map: the address of a field inside it identifies that field, and a
  // failed insert means two rows share it.
  SaveGameData r(0);
  std::set<const void*> claimed;
  for (const MoveInfo& m : Moves()) {
    EXPECT_TRUE(claimed.insert(&(r.*m.level)).second) << m.moveNum;
    if (!m.unlockFlag) continue;
    EXPECT_TRUE(claimed.insert(&(r.*m.unlockFlag)).second) << m.moveNum;
    const FieldInfo* level = nullptr;
    for (const FieldInfo& f : RecordFields())
      if (f.kind == FieldKind::int32 && &f.In<int32_t>(r) == &(r.*m.level)) level = &f;
    ASSERT_NE(level, nullptr) << m.moveNum;
    // Guards the step to level + 1 below, which would leave the table if the level were its last
    // field.
    ASSERT_NE(level, &RecordFields().back());
    const FieldInfo* flag = level + 1;
    ASSERT_EQ(flag->kind, FieldKind::boolean) << m.moveNum;
    EXPECT_EQ(&flag->In<bool>(r), &(r.*m.unlockFlag)) << m.moveNum;
  }
  for (const SkillInfo& s : Skills()) EXPECT_TRUE(claimed.insert(&(r.*s.level)).second) << s.skillNum;
  for (const BoostInfo& b : Boosts()) EXPECT_TRUE(claimed.insert(&(r.*b.purchasedCount)).second) << b.boostNum;
  // The terms are 18 levels, 16 unlock flags (rows 0 and 1 have none), 7 skills and 6 boosts.
  EXPECT_EQ(claimed.size(), 18u + 16u + 7u + 6u);
  EXPECT_EQ(FindMove(5)->level, &SaveGameData::backHandSpringLevel);
  EXPECT_EQ(FindMove(5)->unlockFlag, &SaveGameData::anim_BackHandspring);
}

TEST(Catalogue, SkillLevelsAndLockedTexts) {
  EXPECT_TRUE(FindSkill(1)->lockedText.empty());
  EXPECT_EQ(FindSkill(4)->availableFromLevel, 3);
  EXPECT_EQ(FindSkill(4)->lockedText, "Level 3");
  for (const SkillInfo& s : Skills()) EXPECT_EQ(s.exactLevelOnly, s.type == SkillType::dedication) << s.skillNum;
}

TEST(Catalogue, AnimatorStates) {
  std::set<int> moveStates;
  for (int n = 1; n <= 17; ++n) {
    moveStates.insert(Value(FindMove(n)->state));
    EXPECT_EQ(FindMoveByState(FindMove(n)->state), FindMove(n));
  }
  // A set drops duplicates, so 17 values for 17 moves also prove that no two moves share a state.
  EXPECT_EQ(moveStates, (std::set<int>{3, 4, 5, 7, 8, 9, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}));
  for (int s = -1; s <= 30; ++s) {
    EXPECT_EQ(IsMoveState(ClipState{s}), moveStates.count(s) == 1) << s;
    EXPECT_EQ(IsFailureState(ClipState{s}), s >= 24 && s <= 28) << s;
  }
  for (int s : {0, 1, 2, 6, 10, 11, 12, 24, 29}) EXPECT_EQ(FindMoveByState(ClipState{s}), nullptr) << s;

  // State 24 stands for two moves, and the second argument picks between them. It has no effect on
  // 26, and 23 is a move rather than a failure, so it gives None.
  EXPECT_EQ(FailedMoveState(ClipState{24}, false), FindMove(1)->state);
  EXPECT_EQ(FailedMoveState(ClipState{24}, true), FindMove(2)->state);
  EXPECT_EQ(Value(FailedMoveState(ClipState{25}, false)), 5);
  EXPECT_EQ(Value(FailedMoveState(ClipState{26}, true)), 5);
  EXPECT_EQ(Value(FailedMoveState(ClipState{27}, false)), 8);
  EXPECT_EQ(Value(FailedMoveState(ClipState{28}, false)), 7);
  EXPECT_EQ(FailedMoveState(ClipState{23}, false), ClipState::None);
}

}  // namespace
