// Move and skill prices with the prestige discount, and the unlock requirements.
#include <gtest/gtest.h>

#include "economy/xp_manager.h"
#include "interface/ui_move.h"
#include "record/catalogue.h"
#include "record/palette.h"
#include "support/game_fixture.h"

namespace {

// Sets levels and prestige counts straight into the record of a started game and asks XPManager
// for prices and unlock decisions. The expected move prices grow in proportion to the level and
// lose a tenth of the full price per prestige, down to 0 at ten. Requirement both answers whether
// a move may be unlocked and paints the labels of the move's row, so those tests check the two
// results together and must reset the row between cases.
class PricesTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Start();
  }
  XPManager& xp() { return *XPManager::instance; }
};

struct MovePriceCase {
  int moveNum;
  int level;
  int prestige;
  float price;        // expected, single precision
  // The label drops the fraction instead of rounding: move 1 at level 10 after two prestiges costs
  // 1.78 * 10 * 0.8 = 14.24 and shows 14, and 17.8 shows 17.
  const char* label;  // the cost label: the whole-number part
};

TEST_F(PricesTest, MovePricesFollowLevelAndPrestige) {
  const MovePriceCase cases[] = {
      {1, 1, 0, 1.78f, "1"},
      {1, 10, 0, 17.8f, "17"},
      {1, 10, 2, 14.24f, "14"},
      {1, 100, 0, 178.f, "178"},
      {1, 500, 1, 801.f, "801"},
      {6, 1, 3, 255.276f, "255"},
      {17, 1, 0, 712201.4375f, "712.20K"},
      {17, 1, 3, 498541.f, "498.54K"},
      {17, 1, 9, 71220.14f, "71.22K"},
      {6, 1, 10, 0.f, "0"},   // exactly 0 for the first Back Tuck level
      {1, 1, 11, 0.f, "0"},   // past ten prestiges a price never turns negative
      {9, 40, 25, 0.f, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "move " << c.moveNum << " level " << c.level << " prestige " << c.prestige);
    data().*FindMove(c.moveNum)->level = c.level;
    data().prestige = c.prestige;
    // The tolerance scales with the price, about 0.7 for 712201, because a float keeps only some
    // seven digits. The fixed part leaves a little room when the expected price is 0.
    EXPECT_NEAR(xp().GetMoveCost(c.moveNum), c.price, c.price * 1e-6f + 1e-6f);
    // Writes the label that the next line reads; upgradeLabels is indexed by the move number
    // itself, not by the number less one.
    xp().DisplayCost(c.moveNum);
    EXPECT_EQ(ui().upgradeLabels[c.moveNum]->text, c.label);
  }
  // Numbers outside 1 to 17 cost 0 and must not reach the catalogue lookup's result.
  EXPECT_EQ(xp().GetMoveCost(0), 0.f);
  EXPECT_EQ(xp().GetMoveCost(18), 0.f);
  EXPECT_EQ(xp().GetMoveCost(-3), 0.f);
}

TEST_F(PricesTest, SkillPricesAreWholeNumbersWithATruncatedDiscount) {
  struct Case {
    int skillNum, level, prestige;
    int64_t price;
  };
  // Skill 2 at level 3 after one prestige: 5000 * 3 = 15000, less 10% is 13500. Twelve prestiges
  // would make the factor negative, and the price stays at 0.
  const Case cases[] = {
      {1, 1, 0, 1000},     {1, 1, 1, 900},          {1, 10, 3, 7000},     {7, 50, 3, 35000000},
      {7, 99, 0, 99000000}, {2, 3, 1, 13500},       {5, 7, 9, 70000},     {1, 5, 12, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "skill " << c.skillNum << " level " << c.level << " prestige " << c.prestige);
    data().*FindSkill(c.skillNum)->level = c.level;
    data().prestige = c.prestige;
    EXPECT_EQ(xp().GetSkillCost(c.skillNum), c.price);
  }
  EXPECT_EQ(xp().GetSkillCost(0), 0);
  EXPECT_EQ(xp().GetSkillCost(8), 0);
}

// One unlock rule as member pointers into the record with the lowest level that satisfies each.
// The order matters: first belongs to the row's label 0 and second to label 1.
struct RequirementCase {
  int moveNum;
  int32_t SaveGameData::*first;
  int firstAt;
  int32_t SaveGameData::*second;  // nullptr: one condition
  int secondAt;
};

using S = SaveGameData;
// Covers moves 2 to 16; move 17 depends on all the others and has its own test.
const RequirementCase kRequirements[] = {
    {2, &S::handstandLevel, 10, nullptr, 0},
    {3, &S::handstandLevel, 50, &S::handstandRollLevel, 20},
    {4, &S::handstandRollLevel, 100, &S::cartwheelLevel, 50},
    {5, &S::roundoffLevel, 50, &S::strength, 10},
    {6, &S::backHandSpringLevel, 75, &S::strength, 25},
    {7, &S::handstandLevel, 300, &S::cartwheelLevel, 200},
    {8, &S::punchFrontLevel, 50, &S::flexibility, 20},
    {9, &S::punchFrontLevel, 150, &S::frontLayoutLevel, 75},
    {10, &S::backTuckLevel, 300, &S::power, 20},
    {11, &S::doubleBackTuckLevel, 200, &S::balance, 100},
    {12, &S::backHandSpringLevel, 400, &S::flexibility, 100},
    {13, &S::backPikeLevel, 400, &S::focus, 50},
    {14, &S::doubleBackPikeLevel, 300, &S::discipline, 100},
    {15, &S::fullTwistingBackLayoutLevel, 400, &S::focus, 100},
    {16, &S::arabianFrontLevel, 400, &S::dedication, 100},
};

TEST_F(PricesTest, EveryRequirementRowHoldsAtItsThresholdsAndPaintsWhatIsMet) {
  const platform::Color met{0.15686275f, 0.44313726f, 0.15686275f, 1};
  for (const auto& c : kRequirements) {
    SCOPED_TRACE(testing::Message() << "move " << c.moveNum);
    // The rows start at move 2, so move 2 is at index 0.
    UI_Move& row = *ui().moves[c.moveNum - 2];
    // Painted labels keep their colour, so without this a mark from an earlier check would hide a
    // missing one.
    row.Reset();
    // Each condition is tried one short while the other holds. For move 3 that is handstand 49
    // with roll 20, then 50 with 19, and at last 50 with 20, which alone passes.
    data().*c.first = c.firstAt - 1;
    if (c.second) data().*c.second = c.secondAt;
    EXPECT_FALSE(XPManager::instance->Requirement(c.moveNum));
    EXPECT_EQ(row.requirements[0]->color, palette::kRequirement);
    if (c.second) {
      EXPECT_EQ(row.requirements[1]->color, met);  // the second condition holds and is marked
      row.Reset();
      data().*c.second = c.secondAt - 1;
    }
    data().*c.first = c.firstAt;
    // With the first level reached, a rule of one condition is complete, while a rule of two still
    // lacks one level in the second.
    EXPECT_EQ(XPManager::instance->Requirement(c.moveNum), c.second == nullptr);
    EXPECT_EQ(row.requirements[0]->color, met);
    if (c.second) {
      EXPECT_EQ(row.requirements[1]->color, palette::kRequirement);
      data().*c.second = c.secondAt;
      EXPECT_TRUE(XPManager::instance->Requirement(c.moveNum));
    }
    // A label is not painted back when its condition stops holding.
    data().*c.first = 1;
    // The answer follows the record at once even though the label stays marked, so the colour
    // cannot stand in for the check.
    EXPECT_FALSE(XPManager::instance->Requirement(c.moveNum));
    EXPECT_EQ(row.requirements[0]->color, met);
  }
}

TEST_F(PricesTest, TheLastMoveNeedsEverythingMaxed) {
  for (const MoveInfo& m : Moves())
    if (m.moveNum >= 1 && m.moveNum <= 16) data().*m.level = 500;
  for (const SkillInfo& s : Skills()) data().*s.level = 100;
  // A single skill one level short must be enough to refuse the move.
  data().dedication = 99;
  UI_Move& row = *ui().moves[15];
  EXPECT_FALSE(XPManager::instance->Requirement(17));
  EXPECT_EQ(row.requirements[0]->color, palette::kRequirement);
  data().dedication = 100;
  EXPECT_TRUE(XPManager::instance->Requirement(17));
  EXPECT_NE(row.requirements[0]->color, palette::kRequirement);
  // Even with everything maxed, a number without an unlock rule gets false: move 1 has none and 18
  // lies past the last move.
  EXPECT_FALSE(XPManager::instance->Requirement(1));
  EXPECT_FALSE(XPManager::instance->Requirement(18));
}

}  // namespace
