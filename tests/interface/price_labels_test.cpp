// The price on a move's or skill's buy button for each buy amount: with x1 the next level's price,
// as the game has always shown it; with x10, x100 or Max the levels one press buys now and their
// total, which is exactly what the press then buys and charges; "Maxed" at the top level. Skills
// follow the buy amount too, say what training them opens, and a locked one which level it waits for.
#include <gtest/gtest.h>

#include <string>

#include "economy/xp_manager.h"
#include "interface/game_settings.h"
#include "interface/price_tag.h"
#include "interface/skill.h"
#include "support/game_fixture.h"

namespace {

constexpr platform::Color kMoveBright{0.4588235f, 0.8313726f, 0.4117723f, 1};
constexpr platform::Color kMoveDim{0.3333333f, 0.6039216f, 0.3490272f, 1};
constexpr platform::Color kSkillBright{0.45882353f, 0.83137256f, 0.4117647f, 1};
constexpr platform::Color kSkillDim{0.33333334f, 0.6039216f, 0.34901962f, 1};

// What a buy button shows: its label, the badge ("" when hidden), whether the energy icon is
// beside the label, and the button's colour.
struct Shown {
  std::string label;
  std::string badge;
  bool icon;
  platform::Color color;
};

Shown Read(const PriceTag& tag, const platform::Sprite& button) {
  const bool badge = tag.count->transform().parent()->gameObject->activeSelf();
  return {tag.label->text, badge ? tag.count->text : "", tag.icon->activeSelf(), button.color};
}

void ExpectShown(const Shown& got, const Shown& want) {
  EXPECT_EQ(got.label, want.label);
  EXPECT_EQ(got.badge, want.badge);
  EXPECT_EQ(got.icon, want.icon);
  EXPECT_EQ(got.color, want.color);
}

class PriceLabelsTest : public ChosenGymnastFixture {
 protected:
  void Amount(BuyAmount amount) { GameSettings::instance->Set(Setting::buyAmount, amount); }
  Shown Handstand() { return Read(ui().priceTags[1], *ui().upgradeButtons[1]); }
  Skill& Strength() { return *ui().skills[0]; }
  Shown StrengthShown() { return Read(Strength().priceTag, *Strength().buttonSprite); }
  void OpenSkills() {
    Click("Button_Skills");
    Run(0.3);  // the tab's debounce
  }
};

// One row of a label table: the buy amount, the row's level, the balance and prestiges, and
// what the row then shows.
struct LabelCase {
  const char* name;
  BuyAmount amount;
  int32_t level;
  int64_t balance;
  int32_t prestige;
  Shown shown;
};

// The Handstand's price is 1.78 a level (less a tenth a prestige); each level is charged its
// whole-number part, and is bought only while its unrounded price is at most what is left.
TEST_F(PriceLabelsTest, AMovesLabelShowsWhatOnePressBuys) {
  const LabelCase cases[] = {
      {"x1: the next level", buyOne, 1, 100, 0, {"1", "", true, kMoveBright}},
      {"x1 at the top: still its price", buyOne, 500, 1000, 0, {"890", "", true, kMoveBright}},
      {"x1 unaffordable", buyOne, 10, 10, 0, {"17", "", true, kMoveDim}},
      {"x10 with enough for ten", buyTen, 1, 94, 0, {"93", "\u00D710", true, kMoveBright}},
      // 76 buys nine levels; the 17 left is less than the tenth's 17.8.
      {"x10 a little short", buyTen, 1, 93, 0, {"76", "\u00D79", true, kMoveBright}},
      {"x10 with nothing to spend", buyTen, 1, 1, 0, {"1", "\u00D71", true, kMoveDim}},
      {"x10 with three prestiges", buyTen, 10, 1000000, 3, {"175", "\u00D710", true, kMoveBright}},
      {"x100 up to the top level", buyHundred, 480, 1000000, 0, {"17.42K", "\u00D720", true, kMoveBright}},
      {"Max: every level there is", buyMax, 1, 1000000000, 0, {"221.81K", "\u00D7499", true, kMoveBright}},
      {"Max at the top", buyMax, 500, 1000000000, 0, {"Maxed", "", false, kMoveDim}},
      {"x10 at the top", buyTen, 500, 1000000000, 0, {"Maxed", "", false, kMoveDim}},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.name);
    data().handstandLevel = c.level;
    data().currentEnergy = c.balance;
    data().prestige = c.prestige;
    Amount(c.amount);
    ExpectShown(Handstand(), c.shown);
  }
}

// The label promises what the press then does: the levels it buys and the energy it charges.
TEST_F(PriceLabelsTest, APressBuysWhatTheLabelPromised) {
  struct Case {
    BuyAmount amount;
    int32_t level;
    int64_t balance;
    int32_t prestige;
  };
  const Case cases[] = {{buyTen, 1, 93, 0}, {buyTen, 7, 5000, 4}, {buyHundred, 450, 100000, 0},
                        {buyMax, 1, 60000, 0}, {buyMax, 120, 123456, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.amount) + " " + std::to_string(c.level));
    data().handstandLevel = c.level;
    data().currentEnergy = c.balance;
    data().prestige = c.prestige;
    Amount(c.amount);
    const PurchasePlan plan = XPManager::instance->PlanMoveUpgrades(1, GameSettings::PurchasesPerPress());
    ASSERT_GT(plan.levels, 0);
    EXPECT_EQ(Handstand().badge, "\u00D7" + std::to_string(plan.levels));
    EXPECT_EQ(Handstand().label, ui().ValueFormat(plan.cost));
    Click("Button_Upgrade_1");
    EXPECT_EQ(data().handstandLevel, c.level + plan.levels);
    EXPECT_EQ(data().currentEnergy, c.balance - plan.cost);
  }
}

// A move ready to unlock says "UNLOCK" whatever the amount; with x10 the press unlocks it and buys
// nine levels more, and the badge says so.
TEST_F(PriceLabelsTest, AnUnlockCountsAsTheFirstOfThePressesPurchases) {
  data().handstandLevel = 10;
  data().currentEnergy = 1000000;
  Amount(buyOne);
  const PriceTag& roll = ui().priceTags[2];
  ExpectShown(Read(roll, *ui().upgradeButtons[2]), {"UNLOCK", "", false, kMoveBright});
  Amount(buyTen);
  ExpectShown(Read(roll, *ui().upgradeButtons[2]), {"UNLOCK", "\u00D710", false, kMoveBright});
  Click("Button_Upgrade_2");
  EXPECT_TRUE(data().anim_HandstandRoll);
  EXPECT_EQ(data().handstandRollLevel, 11);
  // A locked move whose conditions do not hold shows nothing.
  ExpectShown(Read(ui().priceTags[4], *ui().upgradeButtons[4]), {"", "", false, kMoveDim});
}

// Strength costs 1000 a level (less a tenth a prestige, truncated); a skill tops out at 100.
TEST_F(PriceLabelsTest, SkillsFollowTheBuyAmount) {
  OpenSkills();
  const LabelCase cases[] = {
      {"x1", buyOne, 1, 500, 0, {"1.00K", "", true, kSkillDim}},
      {"x1 at the top: still its price", buyOne, 100, 1000000, 0, {"100.00K", "", true, kSkillBright}},
      {"x10 with enough", buyTen, 1, 55000, 0, {"55.00K", "\u00D710", true, kSkillBright}},
      {"x10 one short", buyTen, 1, 54999, 0, {"45.00K", "\u00D79", true, kSkillBright}},
      {"x100 up to the top level", buyHundred, 95, 1000000000, 0, {"485.00K", "\u00D75", true, kSkillBright}},
      {"Max with two prestiges", buyMax, 1, 3000, 2, {"2.40K", "\u00D72", true, kSkillBright}},
      {"Max with nothing to spend", buyMax, 3, 0, 0, {"3.00K", "\u00D71", true, kSkillDim}},
      {"Max at the top", buyMax, 100, 1000000000, 0, {"Maxed", "", false, kSkillDim}},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.name);
    data().strength = c.level;
    data().currentEnergy = c.balance;
    data().prestige = c.prestige;
    Amount(c.amount);
    ExpectShown(StrengthShown(), c.shown);
    EXPECT_EQ(Strength().label_Value->text, c.level < 100 ? std::to_string(c.level) : "Maxed");
  }

  // A press buys what the label promised; its rising text counts the levels.
  data().strength = 1;
  data().currentEnergy = 54999;
  data().prestige = 0;
  Amount(buyTen);
  Click("Button_Skill_Strength");
  EXPECT_EQ(data().strength, 10);
  EXPECT_EQ(data().currentEnergy, 9999);
  // The Skills tab has the buy amount's button too, and it changes the same setting.
  Click("Button_BuyAmount_Skills");
  EXPECT_EQ(GameSettings::instance->Get(Setting::buyAmount), buyHundred);
  EXPECT_EQ(scene().Find("Button_BuyAmount")->transform.GetChild(0)->gameObject->GetComponent<platform::Text>()->text,
            "Buy \u00D7100");
  EXPECT_EQ(
      scene().Find("Button_BuyAmount_Skills")->transform.GetChild(0)->gameObject->GetComponent<platform::Text>()->text,
      "Buy \u00D7100");
}

// A price the balance cannot pay yet says beside its button how long until it can at the current
// income, counted down at each second's credit, and nothing once it can be paid, for a price that
// cannot be bought, or while nothing comes in. The Handstand alone earns its level a second.
TEST_F(PriceLabelsTest, AnUnaffordablePriceSaysHowLongUntilItCanBePaid) {
  const std::string& wait = ui().priceTags[1].wait->text;
  data().handstandLevel = 10;
  data().currentEnergy = 0;
  XPManager::instance->CheckCostButtons();
  EXPECT_EQ(wait, "") << "no income before the first touch";

  Tap();
  ASSERT_EQ(XPManager::instance->EnergyEarnedPerSecond(), 10);
  struct Case {
    const char* name;
    BuyAmount amount;
    int32_t level;
    int64_t balance;
    const char* wait;
  };
  // A level costs 1.78 times the level: 17.8 at level 10, bought from a balance of 18.
  const Case cases[] = {
      {"x1 affordable", buyOne, 10, 18, ""},
      {"x1 two credits short", buyOne, 10, 0, "in 2s"},
      {"the label's 17 is not enough", buyOne, 10, 17, "in 1s"},
      {"x10 buying some", buyTen, 10, 40, ""},
      {"x10 buying nothing: the next level", buyTen, 10, 0, "in 2s"},
      {"x1 at the top: not for sale", buyOne, 500, 0, ""},
      {"Max at the top", buyMax, 500, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data().handstandLevel = c.level;
    data().currentEnergy = c.balance;
    Amount(c.amount);
    XPManager::instance->CheckCostButtons();
    EXPECT_EQ(wait, c.wait);
  }

  // Each second's credit counts it down until the button lights up.
  data().handstandLevel = 10;
  data().currentEnergy = 0;
  Amount(buyOne);
  ui().DisplayEnergyCostsAndEarnings();
  EXPECT_EQ(wait, "in 2s");
  ui().DisplayEnergyCostsAndEarnings();
  EXPECT_EQ(wait, "in 1s");
  EXPECT_EQ(Handstand().color, kMoveDim);
  ui().DisplayEnergyCostsAndEarnings();
  EXPECT_EQ(wait, "");
  EXPECT_EQ(Handstand().color, kMoveBright);

  // A move to unlock, or locked, has no price to wait for.
  data().currentEnergy = 0;
  XPManager::instance->CheckCostButtons();
  EXPECT_EQ(ui().priceTags[2].label->text, "UNLOCK");
  EXPECT_EQ(ui().priceTags[2].wait->text, "");
  EXPECT_EQ(ui().priceTags[3].wait->text, "");
}

// Skills wait the same way, refreshed at each credit while their tab is up; a locked or maxed one
// has nothing to wait for.
TEST_F(PriceLabelsTest, ASkillsPriceSaysHowLongUntilItCanBePaid) {
  Tap();
  data().handstandLevel = 10;
  data().currentEnergy = 0;
  OpenSkills();
  ASSERT_EQ(XPManager::instance->EnergyEarnedPerSecond(), 10);
  ui().DisplayEnergyCostsAndEarnings();
  EXPECT_EQ(Strength().priceTag.wait->text, "in 1m 39s");  // 990 of 1000 to go
  EXPECT_EQ(ui().skills[1]->priceTag.wait->text, "");      // Flexibility waits for level 2
  data().strength = 100;
  data().currentEnergy = 0;
  Strength().Initialize();
  EXPECT_EQ(Strength().priceTag.label->text, "100.00K");
  EXPECT_EQ(Strength().priceTag.wait->text, "");
}

TEST_F(PriceLabelsTest, ASkillSaysWhatTrainingItOpensOrWhichLevelItWaitsFor) {
  OpenSkills();
  data().currentEnergy = 0;
  const struct {
    int32_t level;
    const char* purpose;
  } strength[] = {
      {1, "The Back Handspring needs Strength Level 10"},
      {10, "The Back Tuck needs Strength Level 25"},
      {25, "The Triple Twisting Back Layout needs every skill Maxed"},
      {100, "Trained to the top"},
  };
  for (const auto& c : strength) {
    data().strength = c.level;
    Strength().Initialize();
    EXPECT_EQ(Strength().label_Purpose->text, c.purpose);
  }
  // Flexibility waits for the game's level 2; once there it names its nearest move.
  Skill& flexibility = *ui().skills[1];
  flexibility.Initialize();
  EXPECT_EQ(flexibility.requirements[0]->text, "Required:");
  EXPECT_EQ(flexibility.requirements[1]->text, "Level 2");
  EXPECT_EQ(flexibility.label_Purpose->text, "The level in the top bar");
  data().currentLevel = 2;
  flexibility.Initialize();
  EXPECT_EQ(flexibility.requirements[1]->text, "");
  EXPECT_EQ(flexibility.label_Purpose->text, "The Front Layout needs Flexibility Level 20");
}

}  // namespace
