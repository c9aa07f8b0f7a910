// Files another version of the game left in the data folder: an older game's record and
// statistics load as they were, and a newer game's side store loads, plays on and keeps what this
// version does not know. The older files are fixtures the game wrote before the side store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "record/side_store.h"
#include "record/statistics.h"
#include "support/game_fixture.h"
#include "support/side_store_file.h"
#include "support/temp_folder.h"

namespace {

constexpr int64_t kSecond = 10'000'000;
constexpr int64_t kLeftAt = 638448804061500123;  // the fixture record's leaving time, 2024-03-01 09:00:06 UTC

class OlderFilesTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    options_.clockTicks = kLeftAt + 60 * kSecond;  // back a minute after the older game was left
    for (const char* name : {"Data", "Statistics"})
      std::filesystem::copy_file(std::string(TUMBLE_SOURCE_DIR) + "/tests/app/fixtures/older-game/" + name,
                                 options_.dataDir + "/" + name);
  }
  std::string Path(const std::string& name) { return options_.dataDir + "/" + name; }
  std::string Text(const std::string& name) {
    const std::vector<uint8_t> bytes = ReadBytes(Path(name));
    return {bytes.begin(), bytes.end()};
  }
  PlayStatistics stats() { return Statistics::instance->values(); }
  // Takes the time away, touches the screen and plays: the income comes in and the tap counts.
  void Play() {
    Run(0.5);
    if (ui().Active(panel::offlineEarnings)) Click("Button_CollectOfflineXP");
    const int64_t energy = data().currentEnergy;
    const int64_t taps = stats().taps;
    Tap();
    Run(3.05);
    EXPECT_GT(data().currentEnergy, energy);
    EXPECT_EQ(stats().taps, taps + 1);
  }
};

TEST_F(OlderFilesTest, AnOlderGamesRecordAndStatisticsLoadAsTheyWere) {
  const std::string olderStatistics = Text("Statistics");
  Start();
  EXPECT_EQ(data().dateTime, kLeftAt);
  EXPECT_EQ(data().player, 2);
  EXPECT_EQ(data().strength, 7);
  EXPECT_EQ(data().currency, 42);
  EXPECT_EQ(data().currentEnergy, 123456797);
  EXPECT_EQ(data().handstandLevel, 4);
  PlayStatistics want;
  want.firstStart = 638448804005500011;
  want.taps = 3;
  want.movesBought = 3;
  want.energyEarned = 17;
  want.bestEnergyPerSecond = 4;
  want.longestAway = 60;  // the minute away, counted as this start pays it
  PlayStatistics loaded = stats();
  EXPECT_GE(loaded.millisecondsPlayed, 5616);  // the first frame has been counted since
  EXPECT_LT(loaded.millisecondsPlayed, 5616 + 100);
  loaded.millisecondsPlayed = 0;
  EXPECT_EQ(loaded, want);

  Play();
  host().Quit();
  // The statistics are kept in the side store from now on; the older file is left as it was.
  EXPECT_EQ(Text("Statistics"), olderStatistics);
  SideStoreData side;
  ASSERT_EQ(side.Decode(ReadBytes(Path("SideStore"))), "");
  EXPECT_EQ(StatisticsIn(side).taps, 4);
  EXPECT_NE(Text("tumble.log").find("side store: read the statistics of an older game"), std::string::npos);

  Start();
  EXPECT_EQ(stats().taps, 4);
  Play();
}

TEST_F(OlderFilesTest, ANewerGamesSideStoreLoadsPlaysOnAndKeepsWhatThisVersionDoesNotKnow) {
  // Keys of features to come, more than a record's worth of them.
  std::string newerKeys = "looks.outfit gold trim\n";
  for (int i = 0; i < 300; ++i) newerKeys += "achievements.a" + std::to_string(i) + " 638448804005500011\n";
  {
    std::ofstream(Path("SideStore")) << SignedSideStore("tumble side store 5",
                                                        newerKeys + "statistics.taps 40\nstatistics.videosWatched 2\n");
  }
  Start();
  EXPECT_EQ(stats().taps, 40);  // the side store's, not the older file's
  EXPECT_EQ(stats().videosWatched, 2);
  Play();
  host().Quit();
  const std::string written = Text("SideStore");
  EXPECT_TRUE(written.starts_with("tumble side store 1\n" + newerKeys)) << written;
  EXPECT_NE(written.find("\nstatistics.taps 41\n"), std::string::npos) << written;

  Start();
  EXPECT_EQ(stats().taps, 41);
  Play();
  host().Quit();
  EXPECT_TRUE(Text("SideStore").starts_with("tumble side store 1\n" + newerKeys));
  EXPECT_EQ(Text("tumble.log").find("side store:"), std::string::npos) << "nothing was recovered or read aside";
}

TEST_F(OlderFilesTest, StartingWithTheSaveDeletedForgetsTheOlderStatisticsToo) {
  { std::ofstream(Path("SideStore")) << SignedSideStore("tumble side store 1", "statistics.taps 40\n"); }
  options_.deleteSave = true;
  Start();
  EXPECT_EQ(stats(), PlayStatistics{});
  EXPECT_FALSE(std::filesystem::exists(Path("SideStore")));
  EXPECT_FALSE(std::filesystem::exists(Path("Statistics")));
}

}  // namespace
