// The run: the level advance after a tournament and the prestige reset.
#include <gtest/gtest.h>

#include "economy/currency_manager.h"
#include "economy/xp_manager.h"
#include "performance/animation_manager.h"
#include "performance/game_scene_manager.h"
#include "platform/scroll_view.h"
#include "record/catalogue.h"
#include "support/game_fixture.h"

namespace {

// Ends a level or accepts a prestige by clicking the game's own buttons, then checks that the
// record, the managers and the interface agree. The tests write the record directly through
// data(), so a manager with a value of its own, such as CurrencyManager, must be brought in line
// before the click. The offer comes from NotifyBonus at level 5 or from
// DisplayPrestigeNotification. Accepting it puts levels, unlocks and energy back to their start,
// while hold power and boost purchases stay.
class PrestigeTest : public ChosenGymnastFixture {
 protected:
};

TEST_F(PrestigeTest, SkippingTheBonusCreditsTheTournamentGemsOnceAndAdvancesTheLevel) {
  data().currentLevel = 4;
  data().currency = 100;
  ui().DisplayPrestige(true, true);
  CurrencyManager::instance->currentCurrency = 7;  // gems won in the tournament
  // No tournament was played here to bring the button up, so it is switched on by hand.
  ui().activeTournamentUI[tournament_ui::skipBonus]->SetActive(true);
  Click("Button_SkipBonus");
  // 100 + 7; crediting the gems twice would give 114.
  EXPECT_EQ(data().currency, 107);
  EXPECT_EQ(data().currentLevel, 5);
  EXPECT_EQ(ui().sceneTitleLabel->text, "LEVEL 5");
  EXPECT_FALSE(AnimationManager::instance->tournamentActive);
  EXPECT_EQ(GameSceneManager::instance->gameState, GameState::idle);
  EXPECT_TRUE(ui().Shown(panel::upgrades));
}

TEST_F(PrestigeTest, APrestigeResetsTheRunAndKeepsWhatItShould) {
  data().prestige = 0;
  data().currentLevel = 5;
  data().currentEnergy = 123456789;
  data().holdPowerLevel = 4;
  data().currency = 50;
  data().boost3PurchasedCount = 2;
  data().notifyPrestige_L1 = true;
  data().rateGameCount = 1;
  for (const MoveInfo& m : Moves()) {
    if (m.moveNum < 1) continue;
    // Any level other than 1 would do: it only has to differ from the value the reset writes.
    data().*m.level = 77;
    // unlockFlag is a member pointer that can be null, and applying a null one is undefined
    // behaviour, hence the test before each use.
    if (m.unlockFlag) data().*m.unlockFlag = true;
  }
  for (const SkillInfo& s : Skills()) data().*s.level = 33;
  XPManager::instance->boost2Active = true;
  // The prestige credits currentCurrency on top of the stored balance, so the 100 expected below
  // is 50 + 50 and depends on this call.
  CurrencyManager::instance->AddCurrency(0);  // currentCurrency mirrors the balance
  // Both lists scrolled to their ends, the moves' still gliding there.
  platform::ScrollView* lists[] = {ui().upgradeList, ui().skillList};
  float tops[2];
  for (int i = 0; i < 2; ++i) {
    // The resting position is read before scrolling, to be compared with the position after the
    // reset.
    tops[i] = lists[i]->content->transform.localPosition.y;
    lists[i]->ScrollBy(1e6f);
    // A list too short to scroll would pass the later checks without proving anything, so stop
    // here.
    ASSERT_GT(lists[i]->scroll, 0);
  }
  // Backing off from the end leaves the fling room to move, so the list is still in motion when
  // the reset comes.
  ui().upgradeList->ScrollBy(-200);
  ui().upgradeList->Fling(2000);
  GameSceneManager::instance->DisplayPrestigeNotification(false);
  Click("Button_Prestige_Yes");

  EXPECT_EQ(data().prestige, 1);
  EXPECT_EQ(data().currentLevel, 1);
  EXPECT_EQ(data().currentEnergy, 10);
  EXPECT_EQ(data().currency, 100);  // the mid-run credit doubles the balance
  for (const MoveInfo& m : Moves()) {
    if (m.moveNum < 1) continue;
    EXPECT_EQ(data().*m.level, 1) << m.displayName;
    if (m.unlockFlag) {
      EXPECT_FALSE(data().*m.unlockFlag) << m.displayName;
    }
    // Labels count from 0 and moves from 1, which is another reason to skip entries below 1: move
    // 0 would read index -1.
    EXPECT_EQ(ui().moveLevelLabels[m.moveNum - 1]->text, "Level 1/500");
  }
  for (const SkillInfo& s : Skills()) EXPECT_EQ(data().*s.level, 1);
  EXPECT_EQ(data().holdPowerLevel, 4);
  EXPECT_EQ(data().boost3PurchasedCount, 2);
  EXPECT_TRUE(data().notifyPrestige_L1);
  EXPECT_EQ(data().rateGameCount, 1);
  EXPECT_EQ(data().player, 1);
  EXPECT_TRUE(XPManager::instance->boost2Active);
  EXPECT_FALSE(ui().Active(panel::prestige));
  EXPECT_FALSE(ui().prestigeButtons[prestige_button::mainScreen]->activeSelf());
  EXPECT_EQ(XPManager::instance->xpProgressBar->value, 0.f);
  EXPECT_EQ(scene().time.timeScale, 1.f);
  // Gives a glide that survived the reset time to show: setting the scroll to 0 without stopping
  // the motion would let the moves' list drift away again.
  Run(0.5);
  // The lists show their first rows again, not the locks at their ends.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(lists[i]->scroll, 0) << i;
    EXPECT_EQ(lists[i]->content->transform.localPosition.y, tops[i]) << i;
  }
  bool logged = false;
  for (const auto& e : host().local().sentEvents())
    if (e["name"] == "Prestige") logged = e["params"]["Number"] == 1;
  EXPECT_TRUE(logged);
  // Cheaper from now on, and it lasts.
  EXPECT_NEAR(XPManager::instance->GetMoveCost(1), 1.602f, 1e-5f);
  Start();
  EXPECT_EQ(data().prestige, 1);
  EXPECT_EQ(data().currentEnergy, 10);
}

TEST_F(PrestigeTest, TheTopLevelOffersOnlyTheAcceptButton) {
  data().currentLevel = 5;
  GameSceneManager::instance->NotifyBonus();
  EXPECT_TRUE(ui().Active(panel::prestige));
  // At level 5 the same notification that could offer a tournament must open the prestige panel
  // instead.
  EXPECT_FALSE(ui().Active(panel::tournament));
  EXPECT_EQ(ui().prestigeLabel->text,
            "Congratulations on reaching the Olympic level in Gymnastics. You can now prestige! Your skills will "
            "reset each time you prestige, but moves will cost 10% less, allowing you to level up faster.");
  EXPECT_TRUE(ui().prestigeButtons[prestige_button::yes]->activeSelf());
  // A lone button sits in the middle; with both shown they stand at 150 and -150, as the next test
  // checks.
  EXPECT_EQ(ui().prestigeButtons[prestige_button::yes]->transform.localPosition.x, 0.f);
  EXPECT_FALSE(ui().prestigeButtons[prestige_button::no]->activeSelf());
  EXPECT_FLOAT_EQ(scene().time.timeScale, 0.0001f);
}

TEST_F(PrestigeTest, AnOfferCanBeDeclinedAndComesBackFromTheMainScreen) {
  GameSceneManager::instance->DisplayPrestigeNotification(false);
  EXPECT_EQ(ui().prestigeLabel->text,
            "Would you like to prestige? Your skills will reset each time you prestige, but moves will cost 10% "
            "less, allowing you to level up faster.");
  EXPECT_EQ(ui().prestigeButtons[prestige_button::yes]->transform.localPosition.x, 150.f);
  EXPECT_EQ(ui().prestigeButtons[prestige_button::no]->transform.localPosition.x, -150.f);
  // The main screen's button is the way back to a declined offer, so it is hidden while the offer
  // is open and appears only after No.
  EXPECT_FALSE(ui().prestigeButtons[prestige_button::mainScreen]->activeSelf());
  Click("Button_Prestige_No");
  EXPECT_TRUE(ui().prestigeButtons[prestige_button::mainScreen]->activeSelf());
  Click("Button_Prestige");
  EXPECT_TRUE(ui().Active(panel::prestige));
  EXPECT_FALSE(ui().prestigeButtons[prestige_button::mainScreen]->activeSelf());
}

}  // namespace
