// The energy account: the cap of AddXP, the income rate and its once-a-second credit, the level
// bar, and the level-up refresh.
#include <gtest/gtest.h>

#include "economy/xp_manager.h"
#include "performance/animation_manager.h"
#include "performance/game_scene_manager.h"
#include "performance/power_manager.h"
#include "support/game_fixture.h"

namespace {

class IncomeTest : public ChosenGymnastFixture {
 protected:
  void SetUp() override {
    ChosenGymnastFixture::SetUp();  // no gem gift in the middle of these
  }
  XPManager& xp() { return *XPManager::instance; }
  void SetPlaying() { GameSceneManager::instance->gameState = GameState::playing; }
};

TEST_F(IncomeTest, AddXPIsCappedAndIgnoredDuringATournament) {
  data().currentEnergy = 99999999990;
  xp().AddXP(20, false);
  EXPECT_EQ(data().currentEnergy, 100000000000);
  xp().AddXP(0, false);
  EXPECT_EQ(data().currentEnergy, 100000000000);
  EXPECT_EQ(xp().xpLabel->text, "100.00B");
  AnimationManager::instance->tournamentActive = true;
  xp().AddXP(-50, true);
  EXPECT_EQ(data().currentEnergy, 100000000000);
  AnimationManager::instance->tournamentActive = false;
}

TEST_F(IncomeTest, TheRateSumsUnlockedMovesHoldBonusAndBoosts) {
  EXPECT_EQ(xp().EnergyEarnedPerSecond(), 0);  // idle
  SetPlaying();
  data().handstandLevel = 10;
  data().handstandRollLevel = 3;
  EXPECT_EQ(xp().EnergyEarnedPerSecond(), 10);  // a locked move earns nothing
  data().anim_HandstandRoll = true;
  xp().boost2Active = xp().boost5Active = true;
  EXPECT_EQ(xp().EnergyEarnedPerSecond(), 51);  // 16 x 3.2, truncated
  for (int k = 1; k <= 6; ++k) xp().BoostActive(k) = true;
  data().anim_HandstandRoll = false;
  data().handstandLevel = 1000;
  EXPECT_EQ(xp().EnergyEarnedPerSecond(), 9300);  // all six: 9.3
  data().handstandLevel = 123457;
  EXPECT_EQ(xp().EnergyEarnedPerSecond(), 1148150);
  for (int k = 1; k <= 6; ++k) xp().BoostActive(k) = false;
  // Hold bonus: band 25 plus 5 hold-power levels on a sum of 1000.
  data().handstandLevel = 1000;
  data().holdPowerLevel = 5;
  PowerManager::instance->needle->transform().localPosition.y = 600;
  EXPECT_EQ(xp().EnergyEarnedPerSecond(), 1300);
  PowerManager::instance->cooldown = true;  // no bonus while cooling down
  EXPECT_EQ(xp().EnergyEarnedPerSecond(), 1000);
  PowerManager::instance->cooldown = false;
}

TEST_F(IncomeTest, TheCreditRunsOncePerSecondDropsTheExcessAndBypassesTheCap) {
  SetPlaying();
  data().currentEnergy = 100000000000;
  data().handstandLevel = 7;
  Frame(0.6f);
  EXPECT_EQ(data().currentEnergy, 100000000000);
  Frame(0.6f);  // one tick; the 0.2 s excess is lost
  EXPECT_EQ(data().currentEnergy, 100000000007);
  EXPECT_EQ(ui().cashOverTimeLabel->text, "7 Per Second");
  Frame(0.6f);
  EXPECT_EQ(data().currentEnergy, 100000000007);
  Frame(0.4f);
  EXPECT_EQ(data().currentEnergy, 100000000014);
  xp().AddXP(0, false);  // the next AddXP brings it back to the cap
  EXPECT_EQ(data().currentEnergy, 100000000000);
}

TEST_F(IncomeTest, NoIncomeWhileIdlePausedOrInATournament) {
  data().currentEnergy = 0;
  Run(3);
  EXPECT_EQ(data().currentEnergy, 0);  // idle
  SetPlaying();
  scene().time.timeScale = 0.0001f;
  Run(3);
  EXPECT_EQ(data().currentEnergy, 0);
  scene().time.timeScale = 1;
  AnimationManager::instance->tournamentActive = true;
  Run(3);
  EXPECT_EQ(data().currentEnergy, 0);
  AnimationManager::instance->tournamentActive = false;
  Run(2.05);
  EXPECT_EQ(data().currentEnergy, 2);
}

TEST_F(IncomeTest, TheBarFollowsUnlocksAndTheStartUpRuleCountsThirdsAtLevel2) {
  data().currentEnergy = 100000000;
  data().handstandLevel = 300;
  data().handstandRollLevel = 100;
  data().cartwheelLevel = 200;
  data().roundoffLevel = 50;
  data().strength = 10;
  const float bar[] = {0.25f, 0.5f, 0.75f, 1.f};
  for (int m = 2; m <= 5; ++m) {
    xp().UpgradeMove(m);
    EXPECT_EQ(xp().xpProgressBar->value, bar[m - 2]) << m;
  }
  // Level 2 with only the Back Tuck: the start-up rule gives 0, an unlock then gives 0.5.
  data().currentLevel = 2;
  data().anim_BackTuck = true;
  Start();
  EXPECT_EQ(xp().xpProgressBar->value, 0.f);
  ui().canCountDown = false;
  data().currentEnergy = 100000000;
  xp().UpgradeMove(7);
  EXPECT_EQ(xp().xpProgressBar->value, 0.5f);
  data().anim_FrontLayout = true;
  Start();
  EXPECT_EQ(xp().xpProgressBar->value, 0.66f);
  data().currentLevel = 7;  // outside 1..5: unchanged
  xp().xpProgressBar->value = 0.42f;
  xp().InitializeXPBar();
  EXPECT_EQ(xp().xpProgressBar->value, 0.42f);
}

TEST_F(IncomeTest, TitleIsMixedCaseAtStartAndUpperCaseAfterALevelUp) {
  EXPECT_EQ(ui().sceneTitleLabel->text, "Level 1");
  EXPECT_EQ(ui().skillLabels[0]->text, "HOLD POWER +0%");
  data().currentLevel = 2;
  SetPlaying();
  xp().LevelUp();
  EXPECT_EQ(ui().sceneTitleLabel->text, "LEVEL 2");
  EXPECT_EQ(xp().xpProgressBar->value, 0.f);
  EXPECT_EQ(GameSceneManager::instance->gameState, GameState::idle);
  EXPECT_EQ(ui().cashOverTimeLabel->text, "1 Per Second");  // the rate before returning to idle
  Frame();
  EXPECT_EQ(host().local().sentEvents().back()["name"], "LevelUp");
}

}  // namespace
