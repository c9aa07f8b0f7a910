// The statistics as the game counts them: a level played through, a prestige and a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "economy/currency_manager.h"
#include "economy/xp_manager.h"
#include "performance/animation_manager.h"
#include "performance/game_scene_manager.h"
#include "record/catalogue.h"
#include "record/statistics.h"
#include "support/game_fixture.h"

namespace {

class StatisticsTest : public GameFixture {
 protected:
  PlayStatistics stats() { return Statistics::instance->values(); }
  XPManager& xp() { return *XPManager::instance; }
  CurrencyManager& gems() { return *CurrencyManager::instance; }
};

TEST_F(StatisticsTest, NothingIsCountedBeforeAGymnastIsChosen) {
  Start();
  Tap();
  Run(2);
  EXPECT_EQ(stats(), PlayStatistics{});
  const int64_t chosenAt = scene().services.clock->NowLocalTicks();  // the offset is 0
  ChooseGymnast();
  EXPECT_GE(stats().firstStart, chosenAt);
  EXPECT_LE(stats().firstStart, scene().services.clock->NowLocalTicks());
}

TEST_F(StatisticsTest, ALevelIsCountedAsPlayedAndKeptAcrossAPrestigeAndARestart) {
  Start();
  ChooseGymnast();
  ui().canCountDown = false;
  const int64_t playedBefore = stats().millisecondsPlayed;
  data().currency = 20;
  gems().AddCurrency(0);

  Tap();  // the first touch starts the routine
  EXPECT_EQ(stats().taps, 1);

  // Purchases count only when they are made: a refused one is no purchase.
  data().currentEnergy = 0;
  xp().UpgradeMove(1);
  xp().UpgradeSkill(1);
  EXPECT_EQ(stats().movesBought, 0);
  EXPECT_EQ(stats().skillsBought, 0);
  data().currentEnergy = 100'000'000;
  for (int i = 0; i < 12; ++i) xp().UpgradeMove(1);
  xp().UpgradeMove(2);  // the unlock is a purchase too
  ASSERT_TRUE(data().anim_HandstandRoll);
  xp().UpgradeSkill(1);
  gems().UpgradeHold();  // one gem
  xp().BuyBoost(2);
  const int32_t boostPrice = FindBoost(2)->price;
  EXPECT_EQ(stats().movesBought, 13);
  EXPECT_EQ(stats().skillsBought, 2);
  EXPECT_EQ(stats().boostsUsed, 1);
  EXPECT_EQ(stats().gemsSpent, 1 + boostPrice);
  EXPECT_EQ(stats().gemsEarned, 0);
  EXPECT_EQ(stats().energyEarned, 0);  // the balance set by hand is nobody's income

  // Income: every credit is earned energy, the best second is the highest credit.
  const int64_t before = data().currentEnergy;
  Run(3.05);
  const int64_t rate = xp().EnergyEarnedPerSecond();
  EXPECT_GT(rate, 0);
  EXPECT_EQ(stats().energyEarned, data().currentEnergy - before);
  EXPECT_EQ(stats().bestEnergyPerSecond, rate);

  // The level's tournament: thirteen counted taps win a gem, taken at the offer.
  for (const MoveInfo& m : Moves())
    if (m.unlockFlag && m.levelGroup <= 1) data().*m.unlockFlag = true;
  xp().InitializeXPBar();
  for (int i = 0; i < 60 * 30 && !ui().Active(panel::tournament); ++i) Frame();
  ASSERT_TRUE(ui().Active(panel::tournament));
  Run(1);
  Tap();  // the start tap
  for (int i = 0; i < 13; ++i) {
    Tap();
    Run(0.15);
  }
  EXPECT_EQ(stats().taps, 1 + 1 + 13);
  for (int i = 0; i < 60 * 40 && !ui().activeTournamentUI[tournament_ui::bonusCard]->activeSelf(); ++i) Frame();
  EXPECT_EQ(stats().tournamentsWon, 1);
  const int32_t won = gems().currentCurrency;
  ASSERT_GT(won, 0);
  Run(3.1);
  Click("Button_SkipBonus");
  EXPECT_EQ(stats().gemsEarned, won);

  // A prestige resets the run, not the statistics.
  const int64_t gemsEarned = stats().gemsEarned;
  const int32_t paid = gems().currentCurrency;
  GameSceneManager::instance->ResetByPrestige();
  EXPECT_EQ(stats().prestiges, 1);
  EXPECT_EQ(stats().gemsEarned, gemsEarned + paid);
  EXPECT_EQ(stats().movesBought, 13);
  EXPECT_GT(stats().millisecondsPlayed, playedBefore + 9000);

  // Quitting and starting again finds every count as it was.
  const PlayStatistics atQuit = stats();
  Start();
  PlayStatistics reloaded = stats();
  EXPECT_GE(reloaded.millisecondsPlayed, atQuit.millisecondsPlayed);
  reloaded.millisecondsPlayed = atQuit.millisecondsPlayed;
  EXPECT_EQ(reloaded, atQuit);
}

TEST_F(StatisticsTest, TheTimePlayedUpToAQuitIsKept) {
  Start();
  ChooseGymnast();
  host().Pause();  // counts what was played so far
  host().Resume();
  const int64_t played = stats().millisecondsPlayed;
  Run(0.05);  // three frames, less than the store is handed at a time while playing
  Start();
  EXPECT_GE(stats().millisecondsPlayed, played + 49);
}

TEST_F(StatisticsTest, ARewardedVideoThatPaysIsCountedOnce) {
  options_.adsReady = true;
  Start();
  ChooseGymnast();
  data().currency = 0;
  Run(1.2);
  Click("Button_Video");
  Run(5.1);
  Click("AdClose");
  EXPECT_EQ(stats().videosWatched, 1);
  EXPECT_EQ(stats().gemsEarned, 1);
}

TEST_F(StatisticsTest, ADamagedSideStoreFallsBackToItsBackup) {
  Start();
  ChooseGymnast();
  Tap();
  Tap();
  host().Quit();  // the quit writes the side store and makes it its newest backup
  // The file is then damaged on the device: the backup is loaded and the damage kept aside.
  { std::ofstream(options_.dataDir + "/SideStore", std::ios::app) << "x"; }
  Start();
  EXPECT_EQ(stats().taps, 2);
  bool keptAside = false;
  for (const auto& e : std::filesystem::directory_iterator(options_.dataDir))
    keptAside |= e.path().filename().string().starts_with("SideStore.damaged-");
  EXPECT_TRUE(keptAside);
}

}  // namespace
