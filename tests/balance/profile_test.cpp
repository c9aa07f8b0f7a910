// Profile files: the built-in players as designed (active, casual, ads), and a bad file stopped at the
// line that is wrong.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "balance/profile.h"

namespace {

using balance::BuyPolicy;
using balance::HoldPolicy;
using balance::ParseProfile;
using balance::Profile;
using balance::ProfileError;

// Looks up built-in profiles by name and feeds profile text to ParseProfile, checking both of its
// outcomes: a filled Profile, or an empty optional with a line number and message left in a
// ProfileError. The built-ins are checked partly against each other, so ads is tied to casual's
// rhythm and differs in watching videos. Failing input runs through one table that pins the
// reported line and a piece of the message. ParseDuration is also tested alone, because session
// and gap depend on its seconds.
TEST(BalanceProfile, BuiltInPlayers) {
  const Profile* active = balance::FindBuiltInProfile("active");
  const Profile* casual = balance::FindBuiltInProfile("casual");
  const Profile* ads = balance::FindBuiltInProfile("ads");
  ASSERT_TRUE(active && casual && ads);
  EXPECT_EQ(active->sessionSeconds, 600);
  EXPECT_EQ(active->hold, HoldPolicy::best);
  EXPECT_EQ(active->buy, BuyPolicy::cheapest);
  EXPECT_FALSE(active->videos);
  // Five visits of two minutes a day.
  EXPECT_EQ(casual->sessionSeconds, 120);
  // A fifth of a day is 17280 s, so with a 120 s visit the gap must be 17160 s; changing either
  // value alone breaks the five-visit day.
  EXPECT_EQ(5 * (casual->sessionSeconds + casual->gapSeconds), 86400);
  EXPECT_EQ(casual->buy, BuyPolicy::greedy);
  EXPECT_FALSE(casual->videos);
  EXPECT_TRUE(ads->videos);
  EXPECT_EQ(ads->sessionSeconds, casual->sessionSeconds);
  EXPECT_EQ(ads->gapSeconds, casual->gapSeconds);
  EXPECT_EQ(ads->buy, casual->buy);
  // Names match case-sensitively, and an unknown one gives null, so callers have to check before
  // dereferencing.
  EXPECT_EQ(balance::FindBuiltInProfile("Active"), nullptr);
}

TEST(BalanceProfile, ReadsEveryKey) {
  ProfileError e;
  // The text mixes a comment line, a blank line, a trailing comment and `=` with and without
  // spaces. Its `name` key must win over the "file-name" argument.
  const std::optional<Profile> p = ParseProfile(
      "# a weekend player\n\nsession = 1.5h  # long visits\ngap=2d\nhold = always\nbuy = greedy\nvideos = yes\n"
      "gems = none\ntaps = 2.5\nvary = 10%\nname = weekend\n",
      "file-name", e);
  ASSERT_TRUE(p) << e.line << ": " << e.message;
  EXPECT_EQ(p->name, "weekend");
  EXPECT_EQ(p->sessionSeconds, 5400);
  EXPECT_EQ(p->gapSeconds, 172800);
  EXPECT_EQ(p->hold, HoldPolicy::always);
  EXPECT_EQ(p->buy, BuyPolicy::greedy);
  EXPECT_TRUE(p->videos);
  EXPECT_EQ(p->gems, balance::GemPolicy::none);
  EXPECT_EQ(p->tapsPerSecond, 2.5);
  // 0.1 has no exact binary form, so this allows a few units of rounding; 2.5 above is exact and
  // can use plain equality.
  EXPECT_DOUBLE_EQ(p->vary, 0.1);
  // Without `name` the file's name is used.
  EXPECT_EQ(ParseProfile("session = 1m\ngap = 0s\nhold = none\nbuy = cheapest\nvideos = no\n", "mine", e)->name, "mine");
}

#ifdef TUMBLE_SOURCE_DIR
TEST(BalanceProfile, TheExampleFileReads) {
  std::ifstream in(std::string(TUMBLE_SOURCE_DIR) + "/examples/weekend.profile");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ProfileError e;
  const std::optional<Profile> p = ParseProfile(text, "weekend-file", e);
  ASSERT_TRUE(p) << e.line << ": " << e.message;
  EXPECT_EQ(p->name, "weekend");
  EXPECT_EQ(p->gapSeconds, 172800);
}
#endif

TEST(BalanceProfile, ABadFileStopsAtItsLine) {
  const std::string good = "session = 10m\ngap = 20m\nhold = best\nbuy = cheapest\nvideos = no\n";
  // Lines count from 1, blank and comment lines included; 0 means no single line is at fault, as
  // with a missing key.
  struct Case {
    std::string text;
    int line;
    std::string message;
  } cases[] = {
      {"session = 10m\ngap = 20m\nspeed = 3\n", 3, "unknown key \"speed\""},
      {"session = 10m\n\n# note\ngap 20m\n", 4, "expected key = value"},
      {"session = ten minutes\n", 1, "session takes a duration"},
      {"session = 0s\n", 1, "session takes more than 0s and at most 1d"},
      {"session = 2d\n", 1, "at most 1d"},
      {"session = 10m\ngap = 31d\n", 2, "gap takes 0s to 30d"},
      {"session = 10m\nhold = sometimes\n", 2, "hold takes one of none, best, always"},
      {"buy = cheapest\nbuy = greedy\n", 2, "buy is already set on line 1"},
      {"videos = maybe\n", 1, "videos takes one of yes, no"},
      {good + "taps = 50\n", 6, "taps takes taps per second"},
      {good + "name = my player\n", 6, "name takes letters"},
      {good + "vary = 0.3\n", 6, "vary takes a percentage, 0% to 90%"},
      {"session = 10m\ngap = 20m\nhold = best\nbuy = cheapest\n", 0, "the key videos is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ProfileError e;
    EXPECT_FALSE(ParseProfile(c.text, "p", e));
    EXPECT_EQ(e.line, c.line);
    EXPECT_NE(e.message.find(c.message), std::string::npos) << e.message;
  }
}

TEST(BalanceProfile, Durations) {
  EXPECT_EQ(balance::ParseDuration("90s"), 90);
  EXPECT_EQ(balance::ParseDuration("10m"), 600);
  EXPECT_EQ(balance::ParseDuration("1.5h"), 5400);
  EXPECT_EQ(balance::ParseDuration("2d"), 172800);
  // Rejected in turn: empty text, no unit, no number, a sign, an inner space, an unknown unit, and
  // a number beyond the range of a double.
  for (const char* bad : {"", "10", "m", "-5m", "5 m", "5w", "1e400s"}) EXPECT_FALSE(balance::ParseDuration(bad)) << bad;
}

}  // namespace
