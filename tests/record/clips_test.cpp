// The clip table: looked up by state, and the moves and their failures agree both ways.
#include "record/clips.h"

#include <gtest/gtest.h>

#include "record/catalogue.h"

namespace {

TEST(Clips, EveryStateFindsItsOwnRow) {
  const int count = static_cast<int>(Clips().size());
  ASSERT_GT(count, Value(ClipState::Entrance));
  for (int s = 0; s < count; ++s) {
    EXPECT_EQ(Value(Clips()[s].state), s) << "no row, or two, for state " << s;
    EXPECT_EQ(FindClip(ClipState{s}), &Clips()[s]);
    EXPECT_FALSE(Clips()[s].motion.empty()) << s;
  }
  for (int s : {-1, count, 101}) EXPECT_EQ(FindClip(ClipState{s}), nullptr) << s;
}

// A move fails into clips that stand for it again, and only moves fail.
TEST(Clips, FailuresAndTheMovesTheyStandForAgree) {
  int failures = 0;
  for (const ClipFacts& clip : Clips()) {
    if (IsFailureState(clip.state)) ++failures;
    if (clip.failsAs == ClipState::None) continue;
    EXPECT_TRUE(IsMoveState(clip.state)) << clip.name;
    const bool roll = clip.state == ClipState::HandstandRoll;
    for (int v = 0; v < clip.failureVariants; ++v) {
      const ClipState failure{Value(clip.failsAs) + v};
      EXPECT_TRUE(IsFailureState(failure)) << clip.name;
      EXPECT_EQ(FailedMoveState(failure, roll), clip.state) << clip.name;
    }
  }
  EXPECT_EQ(failures, 5);
  for (const ClipFacts& clip : Clips())
    if (IsFailureState(clip.state)) {
      const ClipFacts& move = *FindClip(clip.failureOf);
      EXPECT_GE(Value(clip.state), Value(move.failsAs)) << clip.name;
      EXPECT_LT(Value(clip.state), Value(move.failsAs) + move.failureVariants) << clip.name;
    }
}

}  // namespace
