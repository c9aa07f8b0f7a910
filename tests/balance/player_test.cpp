// Simulated players on the real game: each built-in profile gets through level 1, the meter
// policies behave as named, and videos pay only the profile that takes them.
#include <gtest/gtest.h>

#include <algorithm>

#include "balance/player.h"

namespace {

using balance::Event;
using balance::RunOptions;
using balance::RunResult;

int Count(const RunResult& r, const std::string& kind, const std::string& what = "") {
  return static_cast<int>(std::count_if(r.events.begin(), r.events.end(), [&](const Event& e) {
    return e.kind == kind && (what.empty() || e.what == what);
  }));
}

int64_t GemsFrom(const RunResult& r, const std::string& source) {
  int64_t sum = 0;
  for (const Event& e : r.events)
    if (e.kind == "gems" && e.what == source) sum += e.amount;
  return sum;
}

RunResult Play(const balance::Profile& profile, double maxGameSeconds, int stopAtLevel) {
  RunOptions o;
  o.profile = profile;
  o.seed = 7;
  o.maxGameSeconds = maxGameSeconds;
  o.stopAtLevel = stopAtLevel;
  return balance::PlayRun(o);
}

TEST(BalancePlayer, EveryProfileReachesLevel2) {
  // An active player within its first visit; a casual one within its first day.
  const std::pair<const char*, double> bounds[] = {{"active", 600}, {"casual", 86400}, {"ads", 86400}};
  for (const auto& [name, bound] : bounds) {
    SCOPED_TRACE(name);
    const RunResult r = Play(*balance::FindBuiltInProfile(name), bound, 2);
    ASSERT_EQ(r.error, "");
    ASSERT_FALSE(r.samples.empty());
    EXPECT_EQ(r.samples.back().level, 2);
    EXPECT_LE(r.gameSeconds, bound);
    // The way there, in order: the four unlocks of level 1, its tournament, level 2.
    std::vector<std::string> path;
    for (const Event& e : r.events)
      if (e.kind == "unlock" || e.kind == "tournament" || e.kind == "level") path.push_back(e.kind + " " + e.what);
    EXPECT_EQ(path, (std::vector<std::string>{"unlock Handstand Roll", "unlock Cartwheel", "unlock Roundoff",
                                              "unlock Back Handspring", "tournament 1", "level 2"}));
    EXPECT_EQ(Count(r, "end", "level"), 1);
  }
}

TEST(BalancePlayer, TheBestHoldNeverBurnsOutAndAFullHoldDoes) {
  balance::Profile best = *balance::FindBuiltInProfile("active");
  best.gems = balance::GemPolicy::none;
  balance::Profile always = best;
  always.hold = balance::HoldPolicy::always;
  const RunResult b = Play(best, 300, 0), a = Play(always, 300, 0);
  EXPECT_EQ(Count(b, "burnout"), 0);
  EXPECT_GE(Count(a, "burnout"), 2);
  // Holding in the top band pays its 25 percent on top of the base rate (no boosts here).
  const balance::Sample& s = b.samples.back();
  EXPECT_GE(s.perSecond, s.baseRate + s.baseRate / 5);
}

TEST(BalancePlayer, VideosPayOnlyThePlayerWhoWatchesThem) {
  const RunResult ads = Play(*balance::FindBuiltInProfile("ads"), 86400, 3);
  const RunResult casual = Play(*balance::FindBuiltInProfile("casual"), 86400, 3);
  EXPECT_GT(GemsFrom(ads, "video"), 0);
  EXPECT_GT(GemsFrom(ads, "tournament video"), 0);
  EXPECT_EQ(GemsFrom(casual, "video") + GemsFrom(casual, "tournament video"), 0);
  EXPECT_GT(GemsFrom(casual, "tournament"), 0);
  EXPECT_GT(GemsFrom(casual, "gift"), 0);
  EXPECT_LT(GemsFrom(casual, "boosts"), 0);
}

}  // namespace
