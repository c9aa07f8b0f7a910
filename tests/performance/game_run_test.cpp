// The performance in the whole game on the headless host: a run through the five tournaments,
// from each full level bar to the bonus offer and the next level, and at the top level to the
// forced prestige; and the routine, the meter and the first touch in the built scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "economy/currency_manager.h"
#include "economy/xp_manager.h"
#include "performance/animation_manager.h"
#include "performance/game_scene_manager.h"
#include "performance/power_manager.h"
#include "performance/progress_bar_tournament.h"
#include "platform/stores.h"
#include "record/catalogue.h"
#include "services/local_services.h"
#include "support/game_fixture.h"

namespace {

constexpr float kDurations[] = {10, 13.5f, 17, 17, 13};

class GameRunTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Start();
    ChooseGymnast();
    ui().canCountDown = false;  // no gem gift dialog in the middle of a tournament
  }
  AnimationManager& director() { return *AnimationManager::instance; }
  CurrencyManager& gems() { return *CurrencyManager::instance; }
  platform::Animator& gymnast() { return *director().PlayerAnimator(); }
  float Heading() {
    const platform::Vec3 f = gymnast().transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }
  // Unlocks every move of the levels up to `level` and lets the bar show it.
  void UnlockThrough(int level) {
    for (const MoveInfo& m : Moves())
      if (m.unlockFlag && m.levelGroup <= level) data().*m.unlockFlag = true;
    XPManager::instance->InitializeXPBar();
  }
  size_t LightImpacts() {
    const auto played = host().local().hapticsPlayed();
    return static_cast<size_t>(std::count(played.begin(), played.end(), "lightImpact"));
  }
};

TEST_F(GameRunTest, FiveTournamentsFromTheFullBarToTheOfferAndTheForcedPrestige) {
  int32_t tapsSoFar = gems().tapCount;
  int32_t balance = data().currency = 100;
  CurrencyManager::instance->AddCurrency(0);
  for (int level = 1; level <= 5; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_EQ(data().currentLevel, level);
    UnlockThrough(level);
    ASSERT_FLOAT_EQ(XPManager::instance->xpProgressBar->value, 1.f);
    EXPECT_EQ(GameSceneManager::instance->gameState, GameState::idle);

    // The first touch starts the routine; the next end of a move opens the tournament.
    Tap();
    EXPECT_EQ(GameSceneManager::instance->gameState, GameState::playing);
    for (int i = 0; i < 60 * 30 && !ui().Active(panel::tournament); ++i) Frame();
    ASSERT_TRUE(ui().Active(panel::tournament));
    EXPECT_FALSE(director().tournamentActive);
    EXPECT_FLOAT_EQ(ui().tournamentProgressBar->duration, kDurations[level - 1]);
    EXPECT_FALSE(PowerManager::instance->powerMeter->activeInHierarchy());
    EXPECT_FALSE(GameSceneManager::instance->equipment->activeSelf());
    EXPECT_TRUE(GameSceneManager::instance->tournamentAssets->activeSelf());
    EXPECT_EQ(gems().currentCurrency, 0);
    Run(1);
    EXPECT_EQ(gymnast().currentState(), Value(ClipState::Stand));

    // The start tap, then thirteen counted taps: the ten-tap rhythm runs on across tournaments.
    const size_t buzzes = LightImpacts();
    Tap();
    ASSERT_TRUE(director().tournamentActive);
    EXPECT_EQ(gems().tapCount, tapsSoFar);
    for (int i = 0; i < 13; ++i) {
      Tap();
      Run(0.15);
    }
    const int32_t won = (tapsSoFar + 13) / 10 - tapsSoFar / 10;
    tapsSoFar += 13;
    EXPECT_EQ(gems().tapCount, tapsSoFar);
    EXPECT_EQ(gems().currentCurrency, won);
    EXPECT_EQ(gems().tournamentCurrencyLabel->text, std::to_string(won));
    EXPECT_EQ(LightImpacts() - buzzes, 13u);
    EXPECT_EQ(data().currency, balance);  // counting gems does not credit them
    const platform::ProgressBar* countdown =
        ui().tournamentProgressBar->gameObject->GetComponent<platform::ProgressBar>();
    EXPECT_GT(countdown->value, 0.f);

    // The routine ends: the turn to the judges, the celebration, then the offer.
    bool celebrated = false;
    for (int i = 0;
         i < 60 * 40 && !ui().activeTournamentUI[tournament_ui::bonusCard]->activeSelf() && !ui().Active(panel::prestige);
         ++i) {
      Frame();
      if (!celebrated && gymnast().currentState() == Value(ClipState::Celebration)) {
        celebrated = true;
        EXPECT_NEAR(std::abs(Heading()), 180, 0.05);
        EXPECT_TRUE(gems().confettiFX->activeSelf());
        EXPECT_FALSE(ui().activeTournamentUI[tournament_ui::running]->activeSelf());
      }
    }
    EXPECT_TRUE(celebrated);

    if (level < 5) {
      ASSERT_TRUE(ui().activeTournamentUI[tournament_ui::bonusCard]->activeSelf());
      EXPECT_TRUE(ui().activeTournamentUI[tournament_ui::bonusButton]->activeSelf());
      EXPECT_FALSE(ui().tournamentProgressBar->gameObject->activeSelf());
      Run(3.1);
      ASSERT_TRUE(ui().activeTournamentUI[tournament_ui::skipBonus]->activeSelf());
      Click("Button_SkipBonus");
      balance += won;
      EXPECT_EQ(data().currency, balance);
      EXPECT_EQ(data().currentLevel, level + 1);
      EXPECT_FALSE(director().tournamentActive);
      EXPECT_FALSE(ui().Active(panel::tournament));
      EXPECT_TRUE(PowerManager::instance->powerMeter->activeInHierarchy());
      EXPECT_TRUE(GameSceneManager::instance->equipment->activeSelf());
      EXPECT_FLOAT_EQ(host().scene().mainCamera->fieldOfView, 60);
      EXPECT_EQ(GameSceneManager::instance->gameState, GameState::idle);
      Run(2.5);
      EXPECT_EQ(gymnast().currentState(), Value(ClipState::Entrance));
      EXPECT_NEAR(Heading(), 130, 1e-3);
    } else {
      ASSERT_TRUE(ui().Active(panel::prestige));
      EXPECT_FALSE(ui().Active(panel::tournament));
      EXPECT_FLOAT_EQ(host().scene().time.timeScale, 0.0001f);
      EXPECT_FALSE(ui().prestigeButtons[prestige_button::no]->activeSelf());
      EXPECT_EQ(ui().prestigeButtons[prestige_button::yes]->transform.localPosition.x, 0);
      Click("Button_Prestige_Yes");
      // The top level's gems are paid out by the prestige.
      EXPECT_EQ(data().currency, balance + won);
      EXPECT_EQ(data().prestige, 1);
      EXPECT_EQ(data().currentLevel, 1);
      EXPECT_FALSE(director().tournamentActive);
      EXPECT_FALSE(data().anim_HandstandRoll);
      EXPECT_FLOAT_EQ(host().scene().time.timeScale, 1);
    }
  }
  // The next run starts like the first: idle, then handstands after the first touch.
  Run(2.5);
  Tap();
  Run(0.2);
  EXPECT_EQ(gymnast().currentState(), 3);
}

TEST_F(GameRunTest, TheFirstTouchIsRememberedAcrossLaunches) {
  EXPECT_TRUE(ui().tutorialAssets[tutorial_asset::startHint]->activeSelf());
  Tap();
  EXPECT_FALSE(ui().tutorialAssets[tutorial_asset::startHint]->activeSelf());
  EXPECT_EQ(host().scene().services.prefs->GetInt("Tutorial_0", 0), 1);
  Start();  // quit and launch again
  EXPECT_FALSE(ui().tutorialAssets[tutorial_asset::startHint]->activeSelf());
}

TEST_F(GameRunTest, InTheBuiltSceneHoldingSpeedsTheGymnastUpAndKeepingTheTopBandBurnsOut) {
  UnlockThrough(1);
  XPManager::instance->xpProgressBar->value = 0.75f;  // keep the tournament closed
  Tap();
  PowerManager& power = *PowerManager::instance;
  // The needle climbs the meter in about fifteen seconds of holding.
  Hold(8);
  EXPECT_GT(power.GetMeterColorValue(), 10);
  EXPECT_GT(gymnast().speed, 1.f);
  Hold(12);
  EXPECT_TRUE(power.cooldown);
  EXPECT_TRUE(power.countdownDisplay->activeInHierarchy());
  EXPECT_FLOAT_EQ(gymnast().speed, 1.f);
  Release();
  Run(61);
  EXPECT_FALSE(power.cooldown);
  EXPECT_FALSE(power.countdownDisplay->activeInHierarchy());
  EXPECT_FALSE(power.canAnimationsFail);  // the armed failure has been played
}

}  // namespace
