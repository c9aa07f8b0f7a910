// What the screen reader is told as the game is played: a sentence for each moment a player would
// see, purchases close together summed into one, never more than one sentence a second, and the
// balance on demand.
#include "interface/announcer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/xp_manager.h"
#include "performance/power_manager.h"
#include "record/record_codec.h"
#include "support/game_fixture.h"
#include "support/write_faults.h"

namespace {

// Click and data are made public because the case table's lambdas reach them through an
// AnnouncerTest&, which protected access would refuse.
class AnnouncerTest : public ChosenGymnastFixture {
 public:
  using GameFixture::Click;
  using GameFixture::data;

 protected:
  // Each save is written before the frame goes on, so a failure is known at once.
  void SetUp() override {
    // Set before the base SetUp, so the option is already in place for whatever that starts.
    options_.immediateSaves = true;
    ChosenGymnastFixture::SetUp();
  }
  // The sentences said since the last call.
  std::vector<std::string> Said() {
    const std::vector<std::string>& all = host().app().announcements;
    // The clamp to all.size() gives an empty result, not an iterator past the end, should the list
    // have become shorter than seen_.
    std::vector<std::string> out(all.begin() + static_cast<long>(std::min(seen_, all.size())), all.end());
    seen_ = all.size();
    return out;
  }
  // Runs long enough for everything waiting to be said.
  std::vector<std::string> SaidWithin(double seconds) {
    Run(seconds);
    return Said();
  }
  // How many announcements Said() has already handed out. A call whose result is dropped moves it
  // too, which is how the tests discard sentences from their setup.
  size_t seen_ = 0;
};

using Lines = std::vector<std::string>;

TEST_F(AnnouncerTest, EachMomentHasItsSentence) {
  struct Case {
    const char* what;
    std::function<void(AnnouncerTest&)> act;
    Lines said;
  };
  // The cases share one game and run in order, so each builds on the levels left before it:
  // Handstand goes to 2 in the first, and 12 more purchases make 14 in the second.
  const Case cases[] = {
      {"a purchase and its new level", [](AnnouncerTest& t) { t.Click("Button_Upgrade_1"); },
       {"Bought 1 level: Handstand level 2"}},
      {"a burst of purchases is one summary",
       [](AnnouncerTest& t) {
         for (int i = 0; i < 12; ++i) t.Click("Button_Upgrade_1");
       },
       {"Bought 12 levels: Handstand level 14"}},
      {"hold power, bought with gems", [](AnnouncerTest& t) { t.Click("Button_Upgrade_0"); },
       {"Bought 1 level: Hold Power level 1"}},
      {"an unlock is said as one, not as a purchase, after the purchases before it",
       [](AnnouncerTest& t) {
         // Sets the level back from 14, so the two purchases below end at 10.
         t.data().handstandLevel = 8;
         t.Click("Button_Upgrade_1");
         t.Click("Button_Upgrade_1");
         t.Click("Button_Upgrade_2");
       },
       {"Bought 2 levels: Handstand level 10", "New move unlocked: Handstand Roll"}},
      {"two rows bought together",
       [](AnnouncerTest& t) {
         // The roll's two purchases are summed though the Handstand's falls between them: 2 + 1 =
         // 3 levels, with the roll, bought first, named first.
         t.Click("Button_Upgrade_2");
         t.Click("Button_Upgrade_1");
         t.Click("Button_Upgrade_2");
       },
       {"Bought 3 levels: Handstand Roll level 4, Handstand level 11"}},
      {"a skill", [](AnnouncerTest& t) {
         t.Click("Button_Skills");
         t.Click("Button_Skill_Strength");
       },
       {"Bought 1 level: Strength level 2"}},
      {"a boost starts and ends",
       [](AnnouncerTest& t) {
         t.Click("Button_Boosts");
         t.Click("Button_Boost_2");
         // Puts the timer just short of its end, so the boost runs out within the 3 seconds played
         // after the case.
         XPManager::instance->BoostTimer(2) = 29.9f;
       },
       {"Fruit boost on", "Fruit boost over"}},
      {"a refused purchase says nothing",
       [](AnnouncerTest& t) {
         // Leaves the Boosts page that the case before opened, to get back to the upgrade rows.
         t.Click("Button_Upgrades");
         t.data().currentEnergy = 0;
         t.Click("Button_Upgrade_1");
       },
       {}},
  };
  data().currentEnergy = 1'000'000'000;
  data().currency = 100;
  Tap();
  Said();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act(*this);
    // The 3 seconds also empty the queue, so no sentence spills into the next case.
    EXPECT_EQ(SaidWithin(3), c.said);
  }
}

TEST_F(AnnouncerTest, NeverMoreThanOneSentenceASecond) {
  Tap();
  data().currency = 100;
  Click("Button_Boosts");
  Said();
  // Three boosts bought at once: three sentences, each a second after the one before.
  ClickAnyway("Button_Boost_1");
  ClickAnyway("Button_Boost_2");
  ClickAnyway("Button_Boost_3");
  std::vector<double> at;
  for (int i = 0; i < 6 * 60; ++i) {
    Frame();
    // Stamps each sentence with its frame's time; two in one frame would get equal stamps and fail
    // the gap check below.
    for (size_t n = Said().size(); n > 0; --n) at.push_back(scene().time.realtimeSinceStartup);
  }
  // Must hold before the loop, which would pass without checking anything if fewer than two
  // sentences came.
  ASSERT_EQ(at.size(), 3u);
  for (size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], Announcer::kGap - 1e-6);
}

TEST_F(AnnouncerTest, ATournamentFromTheFullBarToTheGemsWon) {
  Tap();
  Said();
  XPManager::instance->xpProgressBar->value = 1;
  // The frame limit makes a panel that never opens fail the assertion below instead of hanging the
  // test.
  for (int i = 0; i < 30 * 60 && !ui().Active(panel::tournament); ++i) Frame();
  ASSERT_TRUE(ui().Active(panel::tournament));
  EXPECT_EQ(SaidWithin(2), (Lines{"The level bar is full", "Tournament! Tap to start, then keep tapping to win gems"}));
  Tap();
  for (int i = 0; i < 30; ++i) Tap();
  EXPECT_EQ(Said(), (Lines{"Tap fast for gems!"}));
  EXPECT_EQ(SaidWithin(15), (Lines{"Time's up: 3 gems won"}));
}

TEST_F(AnnouncerTest, BurnoutAndItsEnd) {
  Tap();
  Said();
  Hold(20);
  ASSERT_TRUE(PowerManager::instance->cooldown);
  EXPECT_EQ(Said(), (Lines{"Burned out: the meter cools down for 60 seconds"}));
  Release();
  // Covers the 60 seconds the sentence promised, with 2 to spare.
  EXPECT_EQ(SaidWithin(62), (Lines{"The meter works again"}));
}

TEST_F(AnnouncerTest, TheTimeAwayEarningsOffered) {
  Tap();
  Run(6);
  Said();
  host().Pause();
  // Moved between Pause and Resume, so the hour counts as time away and not as play.
  host().manualClock()->Advance(3600);
  host().Resume();
  EXPECT_EQ(SaidWithin(1.1), (Lines{"You were away for 1 Hours. Energy Earned: 1.86K"}));
}

TEST_F(AnnouncerTest, SavingFailingAndWorkingAgain) {
  Tap();
  Said();
  {
    // One byte less than a record needs, so a save cannot fit. The limit ends with this block,
    // which lets the later saves succeed.
    FileSizeLimit full(EncodedRecordSize() - 1);
    Run(3);
  }
  EXPECT_EQ(Said(), (Lines{"Progress can't be saved: the disk is full"}));
  EXPECT_EQ(SaidWithin(3), (Lines{"Progress is saved again"}));
}

TEST_F(AnnouncerTest, TheBKeySaysTheBalanceTheIncomeAndTheGemsAtOnce) {
  Tap();
  Run(2);
  Said();
  data().currentEnergy = 12'345;
  data().currency = 2'100;
  scene().input.keysDown.insert("B");
  // A single frame: the answer to the key has to come in it, without a wait.
  Frame();
  EXPECT_EQ(Said(), (Lines{"12.35K energy, 1 energy a second, 2.10K gems"}));
  EXPECT_EQ(Announcer::Status(), "12.35K energy, 1 energy a second, 2.10K gems");
}

}  // namespace
