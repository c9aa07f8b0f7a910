// The hold-power meter: bands and speeds, the needle, the first touch, pauses and the burnout.
#include <gtest/gtest.h>

#include <string>

#include "stage.h"

namespace {

using namespace perf_test;

const platform::Color kGrey{75.f / 255.f, 75.f / 255.f, 75.f / 255.f, 75.f / 255.f};

class PowerMeterTest : public Stage {
 protected:
  void SetUp() override {
    Stage::SetUp();
    Unlock(16);
    Begin();
    Run(2);
  }
  void StartPlaying() {
    Tap();
    ASSERT_EQ(game->gameState, GameState::playing);
  }
  platform::Color MeterColor() { return power->powerMeter->GetComponent<platform::Sprite>()->color; }
  platform::Color NeedleColor() { return needle->gameObject->GetComponent<platform::Sprite>()->color; }
  // Holds until the needle is at the top of the meter.
  void RaiseToTop() {
    while (NeedleY() < 675) {
      scene.input.pointerHeld = true;
      Frame();
    }
  }
};

TEST_F(PowerMeterTest, BandsAndHoldingSpeedsChangeExactlyAtTheirBoundaries) {
  StartPlaying();
  struct Case {
    float y;
    int band;
    float speed;
  };
  const Case cases[] = {{-75, 0, 1.0f},   {-50.01f, 0, 1.0f}, {-50, 5, 1.0f},    {74.9f, 5, 1.0f},
                        {75, 10, 1.2f},   {224.9f, 10, 1.2f}, {225, 15, 1.4f},   {374.9f, 15, 1.4f},
                        {375, 20, 1.6f},  {524.9f, 20, 1.6f}, {525, 25, 2.0f},   {675, 25, 2.0f}};
  for (const Case& c : cases) {
    SetNeedleY(c.y);
    EXPECT_EQ(power->GetMeterColorValue(), c.band) << c.y;
    scene.input.pointerHeld = true;
    Frame();  // the meter reads the band before the needle moves
    EXPECT_FLOAT_EQ(Gymnast().speed, c.speed) << c.y;
  }
}

TEST_F(PowerMeterTest, TheFirstTouchStartsPlayRecordsTheHintAndRaisesTheNeedleInTheSameFrame) {
  EXPECT_EQ(game->gameState, GameState::idle);
  EXPECT_FALSE(power->CanAddHoldPower());
  Press();
  EXPECT_EQ(game->gameState, GameState::playing);
  EXPECT_EQ(Gymnast().GetInteger("State"), 4);
  EXPECT_FALSE(ui->tutorialAssets[tutorial_asset::startHint]->activeSelf());
  EXPECT_EQ(prefs.GetInt("Tutorial_0", 0), 1);
  EXPECT_NEAR(NeedleY(), -75 + 100 * kFrame, 1e-3);
  EXPECT_TRUE(power->CanAddHoldPower());
}

TEST_F(PowerMeterTest, TheNeedleRisesWhileHeldSinksAtHalfSpeedAndStopsAtTheTop) {
  StartPlaying();
  SetNeedleY(-75);
  Hold(1);
  EXPECT_NEAR(NeedleY(), 25, 0.5);  // 0.1 world units a second, 100 interface units
  scene.input.pointerHeld = false;
  Run(1);
  EXPECT_NEAR(NeedleY(), -25, 0.5);  // half as fast
  RaiseToTop();
  const float top = NeedleY();
  EXPECT_LT(top, 675 + 100 * kFrame + 1e-3);  // the last step may carry it slightly past
  Hold(1);
  EXPECT_EQ(NeedleY(), top);
  // Released near the bottom, a step may leave it just under the rest height, where it stays.
  SetNeedleY(-74.5f);
  Release();
  Run(1);
  EXPECT_LT(NeedleY(), -75);
  EXPECT_GT(NeedleY(), -75 - 50 * kFrame);
  const float under = NeedleY();
  Run(1);
  EXPECT_EQ(NeedleY(), under);
}

TEST_F(PowerMeterTest, OutsidePlayTheNeedleDropsFastAndIsClampedToRest) {
  SetNeedleY(300);
  ASSERT_EQ(game->gameState, GameState::idle);
  Run(1);
  EXPECT_NEAR(NeedleY(), 100, 0.5);  // twice the rising speed
  Run(5);
  EXPECT_EQ(NeedleY(), -75);
}

TEST_F(PowerMeterTest, ReleasingInABandReturnsTheSpeedToOneAtOnceWhileTheBandStays) {
  StartPlaying();
  SetNeedleY(300);
  Hold(0.1);
  EXPECT_FLOAT_EQ(Gymnast().speed, 1.4f);
  Release();
  EXPECT_FLOAT_EQ(Gymnast().speed, 1.f);
  EXPECT_EQ(power->GetMeterColorValue(), 15);
}

TEST_F(PowerMeterTest, APausedGameFreezesTheNeedleAndKeepsTheSpeed) {
  StartPlaying();
  SetNeedleY(400);
  Hold(0.2);
  EXPECT_FLOAT_EQ(Gymnast().speed, 1.6f);
  const float y = NeedleY();
  scene.time.timeScale = 0.0001f;
  Hold(2);
  EXPECT_EQ(NeedleY(), y);
  EXPECT_FLOAT_EQ(Gymnast().speed, 1.6f);
  EXPECT_FALSE(power->CanAddHoldPower());
  Release();
  EXPECT_EQ(NeedleY(), y);
  scene.time.timeScale = 1;
  Frame();
  EXPECT_FLOAT_EQ(Gymnast().speed, 1.f);
}

TEST_F(PowerMeterTest, ATournamentRoutinePlaysAtSpeedOne) {
  StartPlaying();
  SetNeedleY(600);
  director->tournamentActive = true;
  Hold(0.5);
  EXPECT_FLOAT_EQ(Gymnast().speed, 1.f);
  EXPECT_FALSE(power->cooldown);  // and holding there does not burn the meter out
}

TEST_F(PowerMeterTest, TheMeterHidesAndComesBackResetAtTheRestHeight) {
  SetNeedleY(300);
  power->EnablePowerMeter(false);
  EXPECT_FALSE(power->powerMeter->activeSelf());
  EXPECT_FALSE(needle->gameObject->activeSelf());
  power->cooldown = true;
  power->cooldownTimer = 12;
  power->EnablePowerMeter(true);
  EXPECT_TRUE(power->powerMeter->activeSelf());
  EXPECT_TRUE(needle->gameObject->activeSelf());
  EXPECT_EQ(needle->transform().localPosition, platform::Vec3(420, -75, 0));
  EXPECT_FALSE(power->cooldown);
  EXPECT_EQ(power->cooldownTimer, 0);
}

TEST_F(PowerMeterTest, HoldingInTheTopBandForFourSecondsBurnsOutAndTheCooldownCountsDownToTheReset) {
  StartPlaying();
  const platform::Color meterBefore = MeterColor(), needleBefore = NeedleColor();
  // Lifting the finger starts the count again.
  SetNeedleY(600);
  Hold(3.5);
  Release();
  Hold(3.5);
  EXPECT_FALSE(power->cooldown);
  // Four seconds in a row burn it out.
  while (!power->cooldown && scene.time.time < 30) {
    scene.input.pointerHeld = true;
    Frame();
  }
  ASSERT_TRUE(power->cooldown);
  const double burntAt = scene.time.time;
  EXPECT_TRUE(power->canAnimationsFail);
  EXPECT_EQ(MeterColor(), kGrey);
  EXPECT_EQ(NeedleColor(), kGrey);
  EXPECT_TRUE(power->countdownDisplay->activeSelf());
  EXPECT_EQ(power->countdownText->text, "60");
  EXPECT_FALSE(power->CanAddHoldPower());

  // While it cools down: speed 1 even when holding, the needle sinks to rest, and the display
  // shows the whole seconds left.
  Hold(0.5);
  EXPECT_FLOAT_EQ(Gymnast().speed, 1.f);
  EXPECT_EQ(power->countdownText->text, "60");
  Hold(0.6);
  EXPECT_EQ(power->countdownText->text, "59");
  Hold(5);
  EXPECT_EQ(NeedleY(), -75);
  // A pause stretches the cooldown.
  const float left = power->cooldownTimer;
  scene.time.timeScale = 0.0001f;
  Run(10);
  EXPECT_NEAR(power->cooldownTimer, left, 0.01);
  scene.time.timeScale = 1;
  std::string lastShown;
  while (power->cooldown && scene.time.time < burntAt + 70) {
    lastShown = power->countdownText->text;
    Frame();
  }
  EXPECT_EQ(lastShown, "1");
  EXPECT_NEAR(scene.time.time - burntAt, 60, 2 * kFrame);
  EXPECT_FALSE(power->cooldown);
  EXPECT_EQ(power->cooldownTimer, 0);
  EXPECT_EQ(MeterColor(), meterBefore);
  EXPECT_EQ(NeedleColor(), needleBefore);
  EXPECT_FALSE(power->countdownDisplay->activeSelf());
  EXPECT_TRUE(power->CanAddHoldPower());
  // The armed failure was spent on the next failable move.
  EXPECT_FALSE(power->canAnimationsFail);
  bool failed = false;
  for (const Played& p : played) failed = failed || IsFailureState(ClipState{p.state});
  EXPECT_TRUE(failed);
  // And holding works again.
  SetNeedleY(400);
  Hold(0.2);
  EXPECT_FLOAT_EQ(Gymnast().speed, 1.6f);
}

TEST_F(PowerMeterTest, ReEnablingTheMeterDuringACooldownEndsItAndTheGreyGoesOnTheNextFrame) {
  StartPlaying();
  const platform::Color meterBefore = MeterColor();
  power->ActivateCooldown();
  Run(1);
  power->EnablePowerMeter(true);
  EXPECT_FALSE(power->cooldown);
  EXPECT_EQ(MeterColor(), kGrey);
  EXPECT_TRUE(power->countdownDisplay->activeSelf());
  Frame();
  EXPECT_EQ(MeterColor(), meterBefore);
  EXPECT_FALSE(power->countdownDisplay->activeSelf());
  // A second burnout after a reset greys and restores the same colours.
  power->ActivateCooldown();
  power->ActivateCooldown();
  power->ResetBurnout();
  Frame();
  EXPECT_EQ(MeterColor(), meterBefore);
}

}  // namespace
