// Boosts: buying with gems, the buttons' look, running and ending on time.
#include <gtest/gtest.h>

#include "economy/xp_manager.h"
#include "performance/game_scene_manager.h"
#include "platform/stores.h"
#include "support/game_fixture.h"

namespace {

// Buys boosts through XPManager and follows the result through the gem balance and purchase count
// in the record, the running flag and timer in XPManager, and the button's colour and collider.
// Boost time advances only while the game is playing, so tests about timing set gameState before
// they run frames. A restart separates the two kinds of state: counts come back from the record,
// running flags do not.
const platform::Color kAvailable{1, 1, 1, 1};
const platform::Color kUnavailable{0.5882353f, 0.5882353f, 0.5882353f, 1};

class BoostsTest : public ChosenGymnastFixture {
 protected:
  XPManager& xp() { return *XPManager::instance; }
  // Takes boosts numbered from 1, while the button array starts at 0. Each call also asserts that
  // colour and collider agree, so a button cannot look available and refuse presses.
  bool Available(int k) {
    auto* b = ui().boostButtons[k - 1];
    const bool pressable = b->gameObject->GetComponent<platform::Collider>()->enabled();
    EXPECT_EQ(pressable, b->color == kAvailable) << k;
    return pressable;
  }
};

TEST_F(BoostsTest, ButtonsFollowGemsAndRunningBoosts) {
  data().currency = 9;
  ui().CheckBoostButtons();
  for (int k = 1; k <= 5; ++k) EXPECT_TRUE(Available(k)) << k;
  EXPECT_FALSE(Available(6));
  data().currency = 10;
  xp().BuyBoost(6);
  EXPECT_EQ(data().currency, 0);
  EXPECT_TRUE(xp().boost6Active);
  // Boosts 1 to 5 are now unaffordable at 0 gems; 6 is also running.
  for (int k = 1; k <= 6; ++k) EXPECT_FALSE(Available(k)) << k;
  GameSceneManager::instance->gameState = GameState::playing;
  data().handstandLevel = 100;
  EXPECT_EQ(xp().EnergyEarnedPerSecond(), 600);  // 1.0 + 5.0
  EXPECT_EQ(data().boost6PurchasedCount, 1);
  EXPECT_TRUE(scene().services.prefs->HasKey("Tutorial_3"));
  Frame();
  const auto events = host().local().sentEvents();
  EXPECT_EQ(events.back()["name"], "BoostPurchased");
  EXPECT_EQ(events.back()["params"]["BoostPurchased"], "Doctor");
  EXPECT_EQ(events.back()["params"]["BoostPurchaseCount"], 1);
}

TEST_F(BoostsTest, TooFewGemsBuysNothing) {
  data().currency = 9;
  xp().BuyBoost(6);
  EXPECT_FALSE(xp().boost6Active);
  EXPECT_EQ(data().currency, 9);
  EXPECT_EQ(data().boost6PurchasedCount, 0);
}

TEST_F(BoostsTest, BoostTimeStandsStillWhileIdleAndEndsAtTheFirstFrameAtItsDuration) {
  data().currency = 100;
  xp().BuyBoost(1);
  Run(5);  // idle: no boost time
  EXPECT_EQ(xp().boost1Timer, 0.f);
  GameSceneManager::instance->gameState = GameState::playing;
  xp().BuyBoost(2);
  xp().boost2Timer = 29.99f;
  // The duration is tested before time is added: 29.99 is still under 30, so this frame only moves
  // the timer to 30.01. The next frame sees 30.01 and ends the boost without adding more.
  Frame(0.02f);
  EXPECT_NEAR(xp().boost2Timer, 30.01f, 1e-4f);
  EXPECT_TRUE(xp().boost2Active);
  Frame(0.02f);
  EXPECT_FALSE(xp().boost2Active);
  EXPECT_TRUE(Available(2));
  EXPECT_NEAR(xp().boost2Timer, 30.01f, 1e-4f);  // not reset until the next purchase
}

TEST_F(BoostsTest, TwoBoostsEndingInTheSameFrameBothEnd) {
  data().currency = 100;
  GameSceneManager::instance->gameState = GameState::playing;
  xp().BuyBoost(1);
  xp().BuyBoost(3);
  // Set after both purchases, since buying resets a boost's timer.
  xp().boost1Timer = xp().boost3Timer = 30;
  Frame();
  EXPECT_FALSE(xp().boost1Active);
  EXPECT_FALSE(xp().boost3Active);
  EXPECT_TRUE(Available(1));
  EXPECT_TRUE(Available(3));
}

TEST_F(BoostsTest, BoostsDoNotSurviveARestartButTheirCountsDo) {
  data().currency = 100;
  xp().BuyBoost(5);
  Start();
  EXPECT_FALSE(XPManager::instance->boost5Active);
  EXPECT_EQ(data().boost5PurchasedCount, 1);
}

TEST_F(BoostsTest, TheBoostPanelCoversTheMoveButtons) {
  ui().DisplayBoostPanel(true);
  for (auto* label : ui().upgradeLabels)
    EXPECT_FALSE(label->transform().parent()->gameObject->GetComponent<platform::Collider>()->enabled());
  // Makes the panel visible first, so the check below proves that hiding it works.
  ui().SetAlpha(panel::boosts, 1);
  ui().DisplayBoostPanel(false);
  EXPECT_FALSE(ui().Shown(panel::boosts));
  for (auto* label : ui().upgradeLabels)
    EXPECT_TRUE(label->transform().parent()->gameObject->GetComponent<platform::Collider>()->enabled());
}

}  // namespace
