// The main screen: the gem gift, the tournament switch, the prestige offers and their start-up
// rule, the hint arrows, the next unlock's line and the new-move notification.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "economy/xp_manager.h"
#include "performance/animation_manager.h"
#include "performance/game_scene_manager.h"
#include "performance/progress_bar_tournament.h"
#include "platform/stores.h"
#include "record/catalogue.h"
#include "support/game_fixture.h"

namespace {

// Starts the game before each test but chooses no gymnast, so a test that needs play calls
// ChooseGymnast and then Tap itself. A second Start within a test plays the part of the player
// coming back. Most tests set the saved data directly and then call the one interface method under
// test, because changing the data does not by itself redraw a label or show a panel.
class MainScreenTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Start();
  }
};

TEST_F(MainScreenTest, TheGemGiftComesAfterSixtySecondsOfPlayOnly) {
  ChooseGymnast();
  Run(30);  // idle time does not count
  EXPECT_FALSE(ui().Active(panel::gemReward));
  Tap();
  // 59 seconds of play plus the 30 idle ones make 89, so a timer that also ran while idle would
  // already have brought the gift here. The next 1.1 seconds take play to 60.1, just past the
  // mark.
  Run(59);
  EXPECT_FALSE(ui().Active(panel::gemReward));
  Run(1.1);
  ASSERT_TRUE(ui().Active(panel::gemReward));
  EXPECT_EQ(ui().rewardLabels[reward_label::message]->text,
            "You're doing great! Here's a few gems to help boost your skills!");
  EXPECT_EQ(ui().rewardLabels[reward_label::amount]->text, "x 5");
  // While the gift is shown the game's time all but stands still, and the countdown is switched
  // off.
  EXPECT_FLOAT_EQ(scene().time.timeScale, 0.0001f);
  EXPECT_FALSE(ui().canCountDown);
}

TEST_F(MainScreenTest, AReturningPlayerGetsNoGift) {
  ChooseGymnast();
  Start();
  Tap();
  // One second more than a new player waits for the gift, so its absence is not a matter of too
  // little time.
  Run(61);
  EXPECT_FALSE(ui().Active(panel::gemReward));
}

TEST_F(MainScreenTest, AReturningPlayerSeesTheMoveListAtOnce) {
  ChooseGymnast();
  Start();  // back within a second: no offline message
  EXPECT_FALSE(ui().Active(panel::offlineEarnings));
  EXPECT_TRUE(ui().Active(panel::upgrades));
  // Two presses in a row on the tab's button must leave the list shown.
  Click("Button_Upgrades");
  Click("Button_Upgrades");
  EXPECT_TRUE(ui().Shown(panel::upgrades));
}

TEST_F(MainScreenTest, TheGiftHidesTheNewMoveNotification) {
  // The panel is put up by hand first, so that finding it hidden afterwards is the work of
  // DisplayReward.
  ui().SetActive(panel::newMove, true);
  ui().DisplayReward("x", 5);
  EXPECT_FALSE(ui().Active(panel::newMove));
}

TEST_F(MainScreenTest, TheOfflineMessageFormatsItsAmount) {
  ui().DisplayOfflineReward(1234);
  EXPECT_EQ(ui().rewardText->text, "Energy Earned: 1.23K");
  EXPECT_TRUE(ui().Active(panel::offlineEarnings));
}

TEST_F(MainScreenTest, EnteringTheTournamentSetsTheCountdownByLevel) {
  ChooseGymnast();
  // Indexed by level less one: level 2 gets 13.5 and level 5 gets 13.
  const float durations[] = {10, 13.5f, 17, 17, 13};
  for (int level = 1; level <= 5; ++level) {
    data().currentLevel = level;
    ui().DisplayPrestige(true, true);
    EXPECT_EQ(ui().tournamentProgressBar->duration, durations[level - 1]) << level;
    EXPECT_TRUE(ui().Active(panel::tournament));
    EXPECT_FALSE(ui().Active(panel::topBar));
    EXPECT_FALSE(ui().Shown(panel::upgrades));
    EXPECT_EQ(scene().mainCamera->fieldOfView, 40.f);
    // Leaves the tournament again so that each level enters it from the main screen.
    ui().DisplayPrestige(false, true);
  }
  // A level with no duration of its own keeps the last one set. The 13 expected below is left over
  // from level 5, so the loop above has to end on that level.
  data().currentLevel = 9;
  ui().DisplayPrestige(true, true);
  EXPECT_EQ(ui().tournamentProgressBar->duration, 13.f);  // unchanged
  // Hidden by hand to tell the second argument's two values apart: leaving with true keeps the
  // button hidden, leaving with false brings it back.
  ui().prestigeButtons[prestige_button::mainScreen]->SetActive(false);
  ui().DisplayPrestige(false, true);
  EXPECT_FALSE(ui().prestigeButtons[prestige_button::mainScreen]->activeSelf());
  EXPECT_TRUE(ui().Shown(panel::upgrades));
  EXPECT_EQ(scene().mainCamera->fieldOfView, 60.f);
  ui().DisplayPrestige(false, false);
  EXPECT_TRUE(ui().prestigeButtons[prestige_button::mainScreen]->activeSelf());
}

// The table holds pointers to members of the saved data, so one loop can set and read each tier's
// own move, level and flag. The level has to be above the limit, not at it: for tier 0, 50 brings
// no offer and 51 does.
TEST_F(MainScreenTest, EachPrestigeOfferComesOnceWhenItsConditionsHold) {
  ChooseGymnast();
  using S = SaveGameData;
  struct Case {
    int tier;
    bool S::*unlocked;
    int32_t S::*level;
    int below, at;
    bool S::*flag;
  };
  const Case cases[] = {
      {0, &S::anim_FrontLayout, &S::frontLayoutLevel, 50, 51, &S::notifyPrestige_L1},
      {1, &S::anim_DoubleBackTuck, &S::doubleBackTuckLevel, 100, 101, &S::notifyPrestige_L2},
      {2, &S::anim_DoubleBackPike, &S::doubleBackPikeLevel, 50, 51, &S::notifyPrestige_L3},
      {3, &S::anim_DoubleTwistingBackLayout, &S::doubleTwistingBackLayoutLevel, 10, 11, &S::notifyPrestige_L4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tier);
    data().*c.level = c.at;
    ui().NotifyPrestige(c.tier);  // the move is still locked
    EXPECT_FALSE(ui().Active(panel::prestige));
    data().*c.unlocked = true;
    data().*c.level = c.below;
    ui().NotifyPrestige(c.tier);
    EXPECT_FALSE(ui().Active(panel::prestige));
    data().*c.level = c.at;
    ui().NotifyPrestige(c.tier);
    EXPECT_TRUE(ui().Active(panel::prestige));
    EXPECT_TRUE(data().*c.flag);
    EXPECT_TRUE(ui().prestigeButtons[prestige_button::no]->activeSelf());  // an offer can be declined
    Click("Button_Prestige_No");
    // The move is still unlocked and its level still high enough, yet a declined offer must not
    // come back.
    ui().NotifyPrestige(c.tier);
    EXPECT_FALSE(ui().Active(panel::prestige));
  }
  // There are four tiers, 0 to 3, and a number past them must be ignored.
  ui().NotifyPrestige(4);
  EXPECT_FALSE(ui().Active(panel::prestige));
}

TEST_F(MainScreenTest, TheFirstOfferWaitsWhileTheArabianFrontIsUnlocked) {
  ChooseGymnast();
  data().anim_FrontLayout = data().anim_ArabianFront = true;
  // Far above the 50 that the first offer asks for, so the Arabian Front is what holds it back.
  // The flag must stay clear, or the offer would count as already made.
  data().frontLayoutLevel = 200;
  ui().NotifyPrestige(0);
  EXPECT_FALSE(ui().Active(panel::prestige));
  EXPECT_FALSE(data().notifyPrestige_L1);
}

TEST_F(MainScreenTest, ThePrestigeButtonAtStartFollowsTheOfferOfTheCurrentPrestigeCount) {
  ChooseGymnast();
  struct Case {
    bool SaveGameData::*flag;
    int prestige;
    bool shown;
  };
  // Each flag counts at one prestige count only, its own number less one: the L2 flag shows the
  // button at 1 and not at 0.
  const Case cases[] = {{&SaveGameData::notifyPrestige_L1, 0, true}, {&SaveGameData::notifyPrestige_L2, 0, false},
                        {&SaveGameData::notifyPrestige_L2, 1, true}, {&SaveGameData::notifyPrestige_L3, 2, true},
                        {&SaveGameData::notifyPrestige_L4, 3, true}, {&SaveGameData::notifyPrestige_L4, 4, false}};
  for (const auto& c : cases) {
    // Clears what the previous case set, so that a single flag is up in each case.
    data().notifyPrestige_L1 = data().notifyPrestige_L2 = data().notifyPrestige_L3 = data().notifyPrestige_L4 = false;
    data().*c.flag = true;
    data().prestige = c.prestige;
    // The button is decided at start-up, so the game is started again for each case. This relies
    // on the data set above still being in force afterwards.
    Start();
    EXPECT_EQ(ui().prestigeButtons[prestige_button::mainScreen]->activeSelf(), c.shown) << c.prestige;
  }
}

TEST_F(MainScreenTest, HintArrowsFollowTheirRules) {
  ChooseGymnast();
  data().anim_Roundoff = true;
  // A strength level costs 1000 times the current level, so 9 asks for 9000. One energy less must
  // hide the arrow.
  data().strength = 9;
  data().currentEnergy = 9000;  // the price of strength level 10
  ui().CheckArrow(upgrade_arrow::skills);
  EXPECT_TRUE(ui().upgradeArrows[upgrade_arrow::skills]->activeSelf());
  data().currentEnergy = 8999;
  ui().CheckArrow(upgrade_arrow::skills);
  EXPECT_FALSE(ui().upgradeArrows[upgrade_arrow::skills]->activeSelf());
  // Enough for the 10000 that the next level costs, so here it is the strength level, not the
  // price, that hides the arrow.
  data().currentEnergy = 50000;
  data().strength = 10;
  ui().CheckArrow(upgrade_arrow::skills);
  EXPECT_FALSE(ui().upgradeArrows[upgrade_arrow::skills]->activeSelf());

  data().currency = 4;
  ui().CheckArrow(upgrade_arrow::boosts);
  EXPECT_FALSE(ui().upgradeArrows[upgrade_arrow::boosts]->activeSelf());  // no boost bought yet
  // With this balance and no boost bought, the check has just hidden the arrow. If it still acted
  // during a tournament it would hide it again, so an arrow left showing proves that it did
  // nothing.
  ui().upgradeArrows[upgrade_arrow::boosts]->SetActive(true);
  AnimationManager::instance->tournamentActive = true;
  ui().CheckArrow(upgrade_arrow::boosts);
  EXPECT_TRUE(ui().upgradeArrows[upgrade_arrow::boosts]->activeSelf());  // left as it is during a tournament
  AnimationManager::instance->tournamentActive = false;
  // This stored preference is what the check takes as a sign that a boost has been bought. From
  // then on a single gem is enough for the arrow.
  scene().services.prefs->SetInt("Tutorial_3", 1);
  data().currency = 0;
  ui().CheckArrow(upgrade_arrow::boosts);
  EXPECT_FALSE(ui().upgradeArrows[upgrade_arrow::boosts]->activeSelf());
  data().currency = 1;
  ui().CheckArrow(upgrade_arrow::boosts);
  EXPECT_TRUE(ui().upgradeArrows[upgrade_arrow::boosts]->activeSelf());
}

TEST_F(MainScreenTest, MoveNamesAndLevels) {
  EXPECT_EQ(ui().skillNameLabels[0]->text, "HANDSTAND");
  EXPECT_EQ(ui().skillNameLabels[1]->text, "UNLOCKS AT:");
  data().handstandLevel = 499;
  // The labels are written only when asked, so the new level has to be followed by this call.
  ui().SetMoveLevelText();
  EXPECT_EQ(ui().moveLevelLabels[0]->text, "Level 499/500");
  EXPECT_EQ(ui().moveLevelLabels[5]->text, "Level 1/500");
}

// The top bar's line under the level bar names the next move to unlock and the first of its
// conditions still to meet, leaves out the move's name where both would not fit the line, asks for
// the unlock once every condition holds, and says when every move is unlocked.
TEST_F(MainScreenTest, TheTopBarSaysWhatTheNextUnlockNeeds) {
  ChooseGymnast();
  // A reference, not a copy, so every check below reads the label's present text.
  const std::string& line = ui().nextUnlockLabel->text;
  EXPECT_EQ(line, "Next: Handstand Roll at Handstand Level 10");
  // Nine presses take the Handstand from level 1 to the 10 that the line asks for.
  for (int i = 0; i < 9; ++i) Click("Button_Upgrade_1");
  EXPECT_EQ(line, "Next: unlock Handstand Roll");
  Click("Button_Upgrade_2");
  EXPECT_EQ(line, "Next: Cartwheel at Handstand Level 50");

  // Also locks every move after the last one named, so the next move to unlock is known exactly.
  // Moves without an unlock flag have a null member pointer, which must not be followed.
  auto unlockUpTo = [&](int last) {
    for (const MoveInfo& m : Moves())
      if (m.unlockFlag) data().*m.unlockFlag = m.moveNum <= last;
  };
  auto maxAll = [&] {
    for (const MoveInfo& m : Moves())
      if (m.moveNum >= 1) data().*m.level = kMaxMoveLevel;
    for (const SkillInfo& s : Skills()) data().*s.level = kMaxSkillLevel;
  };
  // The cases build on one another and must run in this order. For example, the skill case only
  // raises the Full Twisting Back Layout to 400 and needs the moves up to 14 unlocked by the case
  // before it.
  const struct {
    const char* name;
    std::function<void()> set;
    const char* line;
  } cases[] = {
      {"the first condition held, the second not", [&] { data().handstandLevel = 50; },
       "Next: Cartwheel at Handstand Roll Level 20"},
      {"too long with the move's name", [&] { unlockUpTo(14); }, "Next: Full Twisting Back Layout Level 400"},
      {"a skill's level", [&] { data().fullTwistingBackLayoutLevel = 400; }, "Next: Focus Level 100"},
      {"the last move", [&] { unlockUpTo(16); }, "Next: All moves and skills Maxed"},
      {"everything maxed", maxAll, "Next: unlock Triple Twisting Back Layout"},
      {"every move unlocked", [&] { unlockUpTo(17); }, "Every move unlocked"},
  };
  for (const auto& c : cases) {
    c.set();
    // Refreshes the line after the data was changed behind the interface's back.
    XPManager::instance->CheckCostButtons();
    EXPECT_EQ(line, c.line) << c.name;
  }
}

TEST_F(MainScreenTest, TheNewMoveNotificationFadesInHoldsFadesOutAndIsCutByANewOne) {
  ChooseGymnast();
  ui().DisplaySkillUnlockNotification(4);
  EXPECT_TRUE(ui().Active(panel::newMove));
  EXPECT_EQ(ui().skillUnlockText[skill_unlock_text::moveName]->text, "Roundoff");
  EXPECT_EQ(ui().skillUnlockText[skill_unlock_text::heading]->color.a, 0.f);
  Run(0.5);
  // Half a second gives half the opacity, so the fade in takes about a second. The tolerance
  // allows for time passing in whole frames.
  EXPECT_NEAR(ui().skillUnlockText[skill_unlock_text::moveName]->color.a, 0.5f, 0.05f);
  Run(3);
  ui().DisplaySkillUnlockNotification(6);  // cuts the first one off
  EXPECT_EQ(ui().skillUnlockText[skill_unlock_text::moveName]->text, "Back Tuck");
  // 5.6 seconds into the second notification. One is gone 7.2 seconds after it starts, so the
  // first, begun 3.5 seconds earlier, would have closed the panel by now had it not been cut off.
  Run(1.1 + 4.5);
  EXPECT_TRUE(ui().Active(panel::newMove));
  EXPECT_EQ(ui().skillUnlockText[skill_unlock_text::moveName]->color, platform::Color(1, 1, 1, 1));
  Run(1.6);
  EXPECT_FALSE(ui().Active(panel::newMove));
  // A number that belongs to no move must give an empty name.
  ui().DisplaySkillUnlockNotification(99);
  EXPECT_EQ(ui().skillUnlockText[skill_unlock_text::moveName]->text, "");
}

}  // namespace
