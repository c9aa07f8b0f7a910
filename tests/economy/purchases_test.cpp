// Buying move and skill levels, unlocking moves, and the look of the cost buttons.
#include <gtest/gtest.h>

#include "economy/currency_manager.h"
#include "economy/xp_manager.h"
#include "interface/skill.h"
#include "performance/animation_manager.h"
#include "record/catalogue.h"
#include "services/local_services.h"
#include "support/game_fixture.h"

namespace {

// Calls XPManager's purchase methods on a gymnast already chosen, and reads the outcome from the
// balance, the levels, the unlock flags, the buttons and the sent events. Tests write balances and
// levels straight into the save data, which redraws nothing, so a look is checked only after a
// purchase attempt, CheckCostButtons or a skill's Initialize. Button and label arrays for moves
// are indexed by move number, with slot 0 of the buttons for the hold power, while pointers start
// at move 2 and skills at skill 1.
const platform::Color kAffordable{0.4588235f, 0.8313726f, 0.4117723f, 1};
// Also worn by a locked move whose conditions are unmet, whatever the balance.
const platform::Color kUnaffordable{0.3333333f, 0.6039216f, 0.3490272f, 1};

class PurchasesTest : public ChosenGymnastFixture {
 protected:
  XPManager& xp() { return *XPManager::instance; }
  // Relies on the lock being the second child of the upgrade button; reordering the children
  // breaks this lookup.
  bool LockShown(int m) {
    return ui().upgradeButtons[m]->transform().GetChild(1)->gameObject->GetComponent<platform::Sprite>()->enabled();
  }
  // Counts everything sent so far, so a test that looks for a new event compares the count before
  // and after.
  int EventsNamed(const std::string& name) {
    int n = 0;
    for (const auto& e : host().local().sentEvents())
      if (e["name"] == name) ++n;
    return n;
  }
};

TEST_F(PurchasesTest, AffordabilityComparesTheUnroundedPriceAndChargesItsWholePart) {
  // The label shows 1 and the balance is 1, yet the purchase is refused because 1 is below the
  // real price of 1.78.
  data().currentEnergy = 1;
  xp().UpgradeMove(1);
  EXPECT_EQ(data().handstandLevel, 1);
  EXPECT_EQ(data().currentEnergy, 1);
  EXPECT_EQ(ui().upgradeButtons[1]->color, kUnaffordable);
  EXPECT_EQ(ui().upgradeLabels[1]->text, "1");
  data().currentEnergy = 2;
  xp().UpgradeMove(1);
  EXPECT_EQ(data().handstandLevel, 2);
  EXPECT_EQ(data().currentEnergy, 1);  // 1.78 charged as 1
}

TEST_F(PurchasesTest, TheLevelCapIs500) {
  data().currentEnergy = 100000;
  data().handstandLevel = 499;
  xp().UpgradeMove(1);
  EXPECT_EQ(data().handstandLevel, 500);
  // Taken after the last allowed purchase, so a charge made at the cap would show up as a
  // difference.
  const int64_t balance = data().currentEnergy;
  xp().UpgradeMove(1);
  EXPECT_EQ(data().handstandLevel, 500);
  EXPECT_EQ(data().currentEnergy, balance);
  EXPECT_EQ(ui().moveLevelLabels[0]->text, "Maxed");
  EXPECT_EQ(ui().upgradeLabels[1]->text, "890");  // the price of level 500 is still shown
}

TEST_F(PurchasesTest, UnlockingAMoveSetsItsFlagBarAnimationAndEventOnce) {
  data().handstandLevel = 10;
  data().currentEnergy = 4;
  xp().UpgradeMove(2);
  EXPECT_TRUE(data().anim_HandstandRoll);
  EXPECT_EQ(data().currentEnergy, 1);  // 3.78 charged as 3
  // The unlock also counts as a level: the move goes from 1 to 2 in the same purchase.
  EXPECT_EQ(data().handstandRollLevel, 2);
  EXPECT_FLOAT_EQ(xp().xpProgressBar->value, 0.25f);
  EXPECT_EQ(AnimationManager::instance->PlayerAnimator()->GetInteger("State"), 4);
  EXPECT_FALSE(ui().skillPointers[0]->gameObject->activeSelf());
  EXPECT_TRUE(ui().Active(panel::newMove));  // the new-move notification
  EXPECT_EQ(ui().skillUnlockText[skill_unlock_text::moveName]->text, "Handstand Roll");
  // A frame runs before the sent events are read.
  Frame();
  const auto events = host().local().sentEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back()["name"], "Upgrade Purchased");
  EXPECT_EQ(events.back()["params"]["SkillName"], "Handstand Roll");
  // The event carries the level before the purchase, 1, although the save data already says 2.
  EXPECT_EQ(events.back()["params"]["SkillLevel"], 1);

  data().currentEnergy = 100;
  const int before = EventsNamed("Upgrade Purchased");
  xp().UpgradeMove(2);
  EXPECT_EQ(data().handstandRollLevel, 3);
  EXPECT_EQ(EventsNamed("Upgrade Purchased"), before);
  EXPECT_EQ(ui().skillNameLabels[1]->text, "HANDSTAND ROLL");
}

TEST_F(PurchasesTest, AMoveNeedsItsPredecessorUnlockedAndItsConditions) {
  data().currentEnergy = 1000000;
  data().handstandLevel = 60;
  data().handstandRollLevel = 30;
  // Levels 60 and 30 meet the thresholds of 50 and 20 and the energy is ample, so only the missing
  // flag of move 2 can stop this.
  xp().UpgradeMove(3);  // Handstand Roll still locked
  EXPECT_FALSE(data().anim_Cartwheel);
  EXPECT_EQ(data().cartwheelLevel, 1);
  data().anim_HandstandRoll = true;
  data().handstandRollLevel = 19;
  xp().UpgradeMove(3);  // second condition not met
  EXPECT_FALSE(data().anim_Cartwheel);
  data().handstandRollLevel = 20;
  xp().UpgradeMove(3);
  EXPECT_TRUE(data().anim_Cartwheel);
  // The bar stands at a quarter with one move of the group unlocked and at a half with two.
  EXPECT_EQ(xp().xpProgressBar->value, 0.5f);
}

TEST_F(PurchasesTest, TheRatingPromptComesAtTheFirstTwoCartwheelUnlocks) {
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    data().anim_HandstandRoll = true;
    // Clearing the flag locks the move again so that it can be unlocked once per run. The counter
    // rateGameCount is deliberately left alone: it goes 1, 2 and then stays at 2, which silences
    // the third run.
    data().anim_Cartwheel = false;
    data().handstandLevel = 50;
    data().handstandRollLevel = 20;
    data().currentEnergy = 1000;
    // Closes the prompt of the previous run, which would otherwise still be open and pass for a
    // new one.
    ui().SetActive(panel::ratePrompt, false);
    xp().UpgradeMove(3);
    ASSERT_TRUE(data().anim_Cartwheel);
    EXPECT_EQ(ui().Active(panel::ratePrompt), run < 2);
    EXPECT_EQ(data().rateGameCount, run < 2 ? run + 1 : 2);
  }
}

TEST_F(PurchasesTest, ALockedMoveWhoseConditionsHoldShowsUnlock) {
  data().anim_HandstandRoll = true;
  data().anim_Cartwheel = true;
  data().handstandRollLevel = 100;
  data().cartwheelLevel = 50;
  data().currentEnergy = 0;  // the look says nothing about the energy
  xp().CheckCostButtons();
  EXPECT_EQ(ui().upgradeLabels[4]->text, "UNLOCK");
  EXPECT_EQ(ui().upgradeButtons[4]->color, kAffordable);
  // The pointer of move 4 is at index 2, since the array starts with move 2.
  EXPECT_TRUE(ui().skillPointers[2]->gameObject->activeSelf());
  EXPECT_FALSE(LockShown(4));
  EXPECT_TRUE(ui().upgradeArrows[upgrade_arrow::upgrades]->activeSelf());
  // Next row: conditions unmet.
  EXPECT_EQ(ui().upgradeLabels[5]->text, "");
  EXPECT_EQ(ui().upgradeButtons[5]->color, kUnaffordable);
  EXPECT_TRUE(LockShown(5));
  xp().UpgradeMove(4);  // not enough energy: nothing bought
  EXPECT_FALSE(data().anim_Roundoff);
}

TEST_F(PurchasesTest, TheHoldPowerButtonFollowsTheGems) {
  data().currency = 0;
  xp().CheckCostButtons();
  EXPECT_EQ(ui().upgradeButtons[0]->color, platform::Color(0.5882353f, 0.5882353f, 0.5882353f, 1));
  // One gem is enough to turn the button from grey to white.
  data().currency = 1;
  xp().CheckCostButtons();
  EXPECT_EQ(ui().upgradeButtons[0]->color, platform::Color(1, 1, 1, 1));
}

TEST_F(PurchasesTest, SkillPurchasesFollowPriceLevelGateAndCap) {
  data().currentEnergy = 1000;
  xp().UpgradeSkill(1);
  EXPECT_EQ(data().strength, 2);
  EXPECT_EQ(data().currentEnergy, 0);  // exactly the price
  const int logged = EventsNamed("Upgrade Purchased");
  data().currentEnergy = 1000000;
  xp().UpgradeSkill(1);
  EXPECT_EQ(data().strength, 3);
  Frame();
  EXPECT_EQ(EventsNamed("Upgrade Purchased"), logged);  // only the first purchase is reported

  // The balance covers every price tried below, so a refusal here comes from the player level or
  // the cap.
  data().currentEnergy = 100000000;
  xp().UpgradeSkill(2);  // flexibility opens at level 2
  EXPECT_EQ(data().flexibility, 1);
  data().currentLevel = 4;
  xp().UpgradeSkill(7);  // dedication only at level 5
  EXPECT_EQ(data().dedication, 1);
  // Focus is already open at level 4, where dedication was just refused.
  xp().UpgradeSkill(5);
  EXPECT_EQ(data().focus, 2);
  data().currentLevel = 5;
  xp().UpgradeSkill(7);
  EXPECT_EQ(data().dedication, 2);

  data().strength = 99;
  xp().UpgradeSkill(1);
  EXPECT_EQ(data().strength, 100);
  xp().UpgradeSkill(1);
  EXPECT_EQ(data().strength, 100);
  // The labels are read after a redraw; 100.00K is the price at level 100, 100 * 1000, still shown
  // beside Maxed.
  ui().skills[0]->Initialize();
  EXPECT_EQ(ui().skills[0]->label_Value->text, "Maxed");
  EXPECT_EQ(ui().skills[0]->buttonLabel_Cost->text, "100.00K");
}

TEST_F(PurchasesTest, LockedSkillButtonsShowTheLevelTheyNeed) {
  data().currentLevel = 3;
  data().currentEnergy = 10000;
  for (Skill* s : ui().skills) s->Initialize();
  // A reference to the live object, so the redraw further down is visible through it.
  const Skill& balance = *ui().skills[2];
  EXPECT_FALSE(balance.buttonLock->enabled());
  EXPECT_EQ(balance.buttonLabel_Cost->text, "10.00K");
  // The balance equals the price of 10000 exactly and counts as enough; 9999 below does not.
  EXPECT_EQ(balance.buttonSprite->color, platform::Color(0.45882353f, 0.83137256f, 0.4117647f, 1));
  const char* needs[] = {"Level 4", "Level 4", "Level 5"};
  // Indexes 4 to 6 are skills 5 to 7, one less than the skill number.
  for (int k = 4; k <= 6; ++k) {
    const Skill& s = *ui().skills[k];
    EXPECT_TRUE(s.buttonLock->enabled());
    EXPECT_EQ(s.requirements[0]->text, "Required:");
    EXPECT_EQ(s.requirements[1]->text, needs[k - 4]);
    EXPECT_EQ(s.buttonLabel_Cost->text, "");
  }
  data().currentEnergy = 9999;
  ui().skills[2]->Initialize();
  EXPECT_EQ(balance.buttonSprite->color, platform::Color(0.33333334f, 0.6039216f, 0.34901962f, 1));
}

}  // namespace
