// The side store's stored form: a round trip, the damage it refuses, what it reads tolerantly
// (a newer game's file, keys it does not know, missing or odd values), the statistics file of an
// older game, and the statistics kept in it.
#include "record/side_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "record/statistics.h"
#include "support/side_store_file.h"

namespace {

constexpr int64_t kHour = int64_t{3600} * 10000000;

std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

const SideKey& KeyOf(Stat s) { return StatisticsKeys()[static_cast<size_t>(s)]; }

TEST(StatisticsFile, RoundTripsAndRefusesDamage) {
  PlayStatistics s;
  const size_t stored = StatisticsFieldNames().size() - 1;  // the last is worked out, not stored
  ASSERT_EQ(StatisticsKeys().size(), stored);
  for (size_t i = 0; i < stored; ++i) s[static_cast<Stat>(i)] = (int64_t{1} << (2 * i + 20)) + static_cast<int64_t>(i);
  s.taps = 42;
  SideStoreData store;
  for (size_t i = 0; i < stored; ++i) store.Set(StatisticsKeys()[i], s[static_cast<Stat>(i)]);
  const std::vector<uint8_t> bytes = store.Encode();
  SideStoreData back;
  ASSERT_EQ(back.Decode(bytes), "");
  EXPECT_EQ(StatisticsIn(back), s);
  EXPECT_EQ(back.Encode(), bytes);

  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    const char* message;
  };
  const Case cases[] = {
      {"a changed digit", [](std::string& t) { t[t.find(" 42\n") + 1] = '5'; }, "its checksum does not match"},
      {"cut short", [](std::string& t) { t.resize(t.size() / 2); }, "whole line"},
      {"no checksum", [](std::string& t) { t.resize(t.rfind("crc ")); }, "not a checksum"},
      {"empty", [](std::string& t) { t.clear(); }, "whole line"},
      {"another file", [](std::string& t) { t = SignedSideStore("Preferences", "a 1\n"); }, "not a side store"},
      {"a checksum alone", [](std::string& t) { t = "crc 00000000\n"; }, "not a side store"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text(bytes.begin(), bytes.end());
    c.damage(text);
    SideStoreData out;
    out.Set(KeyOf(Stat::taps), 5);
    const std::string error = out.Decode(Bytes(text));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(out.Get(KeyOf(Stat::taps)), 5);
  }
}

TEST(SideStoreFile, ANewerGamesFileIsReadAndWhatItDoesNotKnowIsWrittenBackAsItWas) {
  // A later version wrote more than this one knows: keys of features to come, a value that is no
  // number, a key alone, a blank line.
  const std::string newer = SignedSideStore("tumble side store 9",
                                   "achievements.firstTournament 638396640000000000\n"
                                   "looks.outfit gold trim\n"
                                   "looks.badge 007\n"
                                   "statistics.taps 12\n"
                                   "\n"
                                   "challenges.weekly\n"
                                   "statistics.gemsEarned lots\n"
                                   "statistics.boostsUsed -4\n"
                                   "statistics.prestiges 99999999999999999999\n");
  SideStoreData store;
  ASSERT_EQ(store.Decode(Bytes(newer)), "");
  EXPECT_EQ(store.Get(KeyOf(Stat::taps)), 12);
  EXPECT_EQ(store.Get(KeyOf(Stat::gemsEarned)), 0);   // no whole number: its initial value
  EXPECT_EQ(store.Get(KeyOf(Stat::boostsUsed)), 0);   // out of range: brought into it
  EXPECT_EQ(store.Get(KeyOf(Stat::prestiges)), 0);    // beyond 64 bits: its initial value
  EXPECT_EQ(store.Get(KeyOf(Stat::tournamentsWon)), 0);  // missing: its initial value
  const SideKey ranged{"looks.stage", 3, 1, 5};
  EXPECT_EQ(store.Get(ranged), 3);
  EXPECT_EQ(store.Get({"achievements.firstTournament", 0, 0, 100}), 100);

  ASSERT_TRUE(store.Set(KeyOf(Stat::taps), 13));
  EXPECT_FALSE(store.Set(KeyOf(Stat::taps), 13));
  EXPECT_TRUE(store.Set(ranged, 9));
  EXPECT_EQ(store.Get(ranged), 5);
  const std::vector<uint8_t> bytes = store.Encode();
  const std::string written(bytes.begin(), bytes.end());
  EXPECT_EQ(written, SignedSideStore("tumble side store 1",
                                     "achievements.firstTournament 638396640000000000\n"
                                     "looks.outfit gold trim\n"
                                     "looks.badge 007\n"
                                     "statistics.taps 13\n"
                                     "challenges.weekly\n"
                                     "statistics.gemsEarned lots\n"
                                     "statistics.boostsUsed -4\n"
                                     "statistics.prestiges 99999999999999999999\n"
                                     "looks.stage 5\n"));
  SideStoreData again;
  ASSERT_EQ(again.Decode(bytes), "");
  EXPECT_EQ(again.Encode(), bytes);
}

TEST(SideStoreFile, TheStatisticsFileOfAnOlderGameReadsAsTheStatistics) {
  // As the game wrote "Statistics" before the side store, byte for byte.
  const std::string older =
      "tumble statistics 1\nfirstStart 638448804005500011\nmillisecondsPlayed 5616\ntaps 3\nmovesBought 3\n"
      "skillsBought 0\nenergyEarned 17\nbestEnergyPerSecond 4\ngemsEarned 0\ngemsSpent 0\ntournamentsWon 0\n"
      "prestiges 0\nboostsUsed 0\nvideosWatched 0\ncrc f524b05d\n";
  SideStoreData store;
  ASSERT_EQ(store.Decode(Bytes(older)), "");
  PlayStatistics want;
  want.firstStart = 638448804005500011;
  want.millisecondsPlayed = 5616;
  want.taps = 3;
  want.movesBought = 3;
  want.energyEarned = 17;
  want.bestEnergyPerSecond = 4;
  EXPECT_EQ(StatisticsIn(store), want);
}

TEST(StatisticsFile, DaysCountWholeDaysAndNeverGoBelowZero) {
  constexpr int64_t kDay = 24 * kHour;
  const int64_t first = 638396640000000000;
  EXPECT_EQ(DaysBetween(first, first + kDay - 1), 0);
  EXPECT_EQ(DaysBetween(first, first + 3 * kDay), 3);
  EXPECT_EQ(DaysBetween(first, first - kDay), 0);  // a clock set back
  EXPECT_EQ(DaysBetween(0, first), 0);             // no start yet
}


// An import joins a save code's store into the device's by each key's rule: the larger count,
// the earlier first start, the device's own choice, the code's run; a line only the code has comes along (a newer
// game's too), and nothing of the device's is lost.
TEST(SideStoreMerge, EachKeyJoinsByItsRule) {
  constexpr SideKey count{"test.count"};
  constexpr SideKey first{"test.first", 0, 0, INT64_MAX, SideMerge::earlier};
  constexpr SideKey choice{"test.choice", 0, 0, 9, SideMerge::device};
  constexpr SideKey unlocked{"test.unlocked", 0, 0, 1};
  constexpr SideKey run{"test.run", 0, 0, 9, SideMerge::code};
  const SideKey keys[] = {count, first, choice, unlocked, run};
  struct Case {
    const char* what;
    const SideKey& key;
    std::optional<int64_t> device, code;
    std::optional<int64_t> joined;  // none: no line
  };
  const Case cases[] = {
      {"the code counts more", count, 3, 10, 10},
      {"the device counts more", count, 10, 3, 10},
      {"only the code counts", count, std::nullopt, 4, 4},
      {"only the device counts", count, 4, std::nullopt, 4},
      {"the earlier start", first, 500, 200, 200},
      {"a start never seen is no start", first, 0, 200, 200},
      {"the earlier start, the device's", first, 100, 200, 100},
      {"the device's choice", choice, 2, 5, 2},
      {"no choice here: the code's", choice, std::nullopt, 5, 5},
      {"unlocked on either side", unlocked, 1, 0, 1},
      {"unlocked in the code", unlocked, 0, 1, 1},
      {"neither has it", count, std::nullopt, std::nullopt, std::nullopt},
      {"the run is the code's", run, 2, 3, 3},
      {"the code's run has none", run, 2, std::nullopt, 0},
      {"only the code has a run", run, std::nullopt, 3, 3},
      {"neither has a run", run, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SideStoreData device, code;
    if (c.device) device.Set(c.key, *c.device);
    if (c.code) code.Set(c.key, *c.code);
    device.Merge(code, keys);
    const std::vector<uint8_t> bytes = device.Encode();
    const std::string text(bytes.begin(), bytes.end());
    const std::string line = std::string(c.key.name) + " ";
    if (c.joined) {
      EXPECT_EQ(device.Get(c.key), *c.joined);
    } else {
      EXPECT_EQ(text.find(line), std::string::npos);
    }
  }
  // Lines neither knows: the device's stay, the code's come along, none twice.
  const std::string mine = SignedSideStore("tumble side store 1", "other.mine 1\nshared.thing 2\n");
  const std::string theirs = SignedSideStore("tumble side store 4", "shared.thing 9\nnewer.feature on\n");
  SideStoreData device, code;
  ASSERT_EQ(device.Decode(Bytes(mine)), "");
  ASSERT_EQ(code.Decode(Bytes(theirs)), "");
  device.Merge(code, keys);
  SideStoreData want;
  ASSERT_EQ(want.Decode(Bytes(SignedSideStore("tumble side store 1", "other.mine 1\nshared.thing 2\nnewer.feature on\n"))),
            "");
  EXPECT_EQ(device.Encode(), want.Encode());
}

}  // namespace
