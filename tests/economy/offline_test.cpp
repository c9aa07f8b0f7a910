// Offline earnings: the leaving time, the four bands at their edges, the cap, and the guards.
#include <gtest/gtest.h>

#include "economy/offline_management.h"
#include "economy/xp_manager.h"
#include "platform/datetime.h"
#include "support/game_fixture.h"

namespace {

class OfflineTest : public ChosenGymnastFixture {
 protected:
  void SetUp() override {
    ChosenGymnastFixture::SetUp();
    Run(6);  // past the start-up guard
  }
  OfflineManagement& offline() { return *OfflineManagement::instance; }
  // Leaves for `seconds` of device time and comes back.
  void Away(double seconds) {
    host().Pause();
    host().manualClock()->Advance(seconds);
    host().Resume();
  }
};

TEST_F(OfflineTest, BandsAtTheirEdges) {
  struct Case {
    double seconds;
    const char* message;
    int64_t effective;
  };
  const Case cases[] = {
      {45, "You were away for 45 Seconds", 45},
      {59, "You were away for 59 Seconds", 59},
      {60, "You were away for 1 Minutes", 60},
      {90, "You were away for 2 Minutes", 75},
      {150, "You were away for 2 Minutes", 105},  // 2.5 rounds to even
      {3599, "You were away for 60 Minutes", 1829},
      {3600, "You were away for 1 Hours", 1860},
      {86399, "You were away for 24 Hours", 5309},
      {86400, "You were away for 1 Days", 5310},
      {172800, "You were away for 2 Days", 5670},
  };
  data().handstandLevel = 3;  // a rate of 3
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    Away(c.seconds);
    EXPECT_EQ(ui().awayText->text, c.message);
    EXPECT_EQ(offline().offlineXP, c.effective * 3);
    EXPECT_TRUE(ui().Active(panel::offlineEarnings));
    EXPECT_FLOAT_EQ(scene().time.timeScale, 0.0001f);
    Click("Button_CollectOfflineXP");
    EXPECT_EQ(offline().offlineXP, 0);
    EXPECT_EQ(scene().time.timeScale, 1.f);
  }
}

TEST_F(OfflineTest, CollectingCreditsOnce) {
  data().currentEnergy = 0;
  Away(45);
  Click("Button_CollectOfflineXP");
  EXPECT_EQ(data().currentEnergy, 45);
  ClickAnyway("Button_CollectOfflineXP");
  EXPECT_EQ(data().currentEnergy, 45);
}

TEST_F(OfflineTest, TheAwardIsCappedAtTenBillion) {
  data().handstandLevel = 500;
  data().anim_HandstandRoll = data().anim_Cartwheel = data().anim_Roundoff = data().anim_BackHandspring = true;
  data().anim_BackTuck = data().anim_PunchFront = data().anim_FrontLayout = data().anim_ArabianFront = true;
  data().arabianFrontLevel = 40000;  // rate of about four million
  Away(86400);
  EXPECT_EQ(offline().offlineXP, 10000000000);
  EXPECT_EQ(ui().rewardText->text, "Energy Earned: 10.00B");
}

TEST_F(OfflineTest, NothingForAClockSetBackAShortAbsenceOrAResumeWithoutAPause) {
  Away(-3600);
  EXPECT_FALSE(ui().Active(panel::offlineEarnings));
  Away(0.4);
  EXPECT_FALSE(ui().Active(panel::offlineEarnings));
  host().manualClock()->Advance(600);
  host().Resume();
  EXPECT_FALSE(ui().Active(panel::offlineEarnings));
}

TEST_F(OfflineTest, PauseAndResumeAreIgnoredInTheFirstFiveSeconds) {
  Start();  // a new launch, 0 s of real time
  const int64_t stamped = data().dateTime;
  Away(120);
  EXPECT_EQ(data().dateTime, stamped);
  EXPECT_FALSE(ui().Active(panel::offlineEarnings));
}

TEST_F(OfflineTest, AColdStartOffersWhatWasEarnedSinceTheQuit) {
  Start();  // no time away
  EXPECT_FALSE(ui().Active(panel::offlineEarnings));
  host().Quit();
  options_.clockTicks = scene().services.clock->NowLocalTicks() + 45 * 10'000'000LL;
  Start();
  EXPECT_TRUE(ui().Active(panel::offlineEarnings));
  EXPECT_EQ(ui().awayText->text, "You were away for 45 Seconds");
}

TEST_F(OfflineTest, AClockSetBackAndForwardAgainPaysNothingExtra) {
  data().handstandLevel = 3;
  for (int cycle = 0; cycle < 5; ++cycle) {
    SCOPED_TRACE(cycle);
    Away(-5 * 3600.0);  // the clock set back five hours
    EXPECT_FALSE(ui().Active(6));
    Away(5 * 3600.0);  // and forward to the real time again: no time has passed
    EXPECT_FALSE(ui().Active(6)) << ui().awayText->text;
    EXPECT_EQ(offline().offlineXP, 0);
  }
  Away(3600);  // a real absence still pays, counted from the latest time seen
  EXPECT_EQ(ui().awayText->text, "You were away for 1 Hours");
  EXPECT_EQ(offline().offlineXP, 1860 * 3);
}

// A clock that was wrong pays no time away; time counts again from the clock of now.
TEST_F(OfflineTest, AWrongClockPaysNothingAndTimeCountsAgainFromNow) {
  struct Case {
    const char* name;
    int64_t wrongTicks;  // where the clock stood while the game was away
  };
  data().handstandLevel = 3;
  const int64_t now = scene().services.clock->NowLocalTicks();
  for (const Case c : {Case{"year 0001", platform::kTicksPerDay}, Case{"60 days ahead", now + 60 * platform::kTicksPerDay}}) {
    SCOPED_TRACE(c.name);
    host().Pause();
    host().manualClock()->Set(c.wrongTicks);
    host().Resume();  // a forward jump cannot be told from a real absence
    if (ui().Active(6)) Click("Button_CollectOfflineXP");
    Run(1);
    host().Pause();  // stamped at the wrong time
    host().manualClock()->Set(now);
    host().Resume();
    EXPECT_FALSE(ui().Active(6));
    EXPECT_EQ(offline().offlineXP, 0);
    Away(60);
    EXPECT_EQ(ui().awayText->text, "You were away for 1 Minutes");
    EXPECT_EQ(offline().offlineXP, 60 * 3);
    Click("Button_CollectOfflineXP");
  }
}

// A clock moved to either end of its range (back to year 1, forward past 9999), on either side
// of universal time, leaves the note of the latest time seen as it was: once the clock is right
// again, an absence pays what it earned.
TEST_F(OfflineTest, AClockAtEitherEndOfItsRangeLeavesTheLatestTimeSeenSound) {
  constexpr double kFarthestMove = 10000.0 * 365.25 * 86400;  // the most a script's `clock` moves
  data().handstandLevel = 3;
  for (const int64_t offset : {5 * platform::kTicksPerHour, -5 * platform::kTicksPerHour}) {
    options_.utcOffsetTicks = offset;
    Start();  // in another time zone, which may look like time away
    Run(6);
    if (ui().Active(panel::offlineEarnings)) Click("Button_CollectOfflineXP");
    for (const double direction : {-1.0, 1.0}) {
      SCOPED_TRACE(testing::Message() << "offset " << offset << ", direction " << direction);
      const int64_t now = scene().services.clock->NowLocalTicks();
      host().Pause();
      for (int step = 0; step < 4; ++step) host().manualClock()->Advance(direction * kFarthestMove);
      host().Resume();
      if (direction < 0) {
        EXPECT_FALSE(ui().Active(panel::offlineEarnings));  // no time away before year 1
      }
      if (ui().Active(panel::offlineEarnings)) Click("Button_CollectOfflineXP");
      Run(1);
      host().Pause();  // stamped at the end of the range
      host().manualClock()->Set(now);
      host().Resume();
      Away(60);
      EXPECT_EQ(ui().awayText->text, "You were away for 1 Minutes");
      EXPECT_EQ(offline().offlineXP, 60 * 3);
      Click("Button_CollectOfflineXP");
    }
  }
}

}  // namespace
