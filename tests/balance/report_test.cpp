// The report's arithmetic: milestones from a run's events, medians over seeds where some runs
// never got there, and the files read back as written.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "balance/report.h"
#include "support/temp_folder.h"

namespace {

using balance::Event;
using balance::RunData;

// Starts with one empty part, so parts.back() is valid from the first character and empty text
// gives one empty part. Neighbouring separators keep their empty cell: "a,,b" gives "a", "" and
// "b", which the checks on unreached milestones need.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == sep) parts.emplace_back();
    else parts.back() += c;
  }
  return parts;
}
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines = Split(text, '\n');
  // Text that ends in a newline leaves an empty last part; dropping it makes size() the number of
  // lines, header included.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}
// Cuts at each comma without regard to quotes, so it suits only rows whose cells hold no comma.
std::vector<std::string> Cells(const std::string& line) { return Split(line, ','); }

// Builds a run by hand, without playing. Its single sample sits at the end time, and tests may
// rely on samples.front() being there.
RunData MakeRun(uint32_t seed, std::vector<Event> events, double seconds) {
  RunData r;
  r.profile = "p";
  r.seed = seed;
  r.result.events = std::move(events);
  r.result.gameSeconds = seconds;
  balance::Sample s;
  s.time = seconds;
  r.result.samples.push_back(s);
  return r;
}

TEST(BalanceReport, MilestonesStallsAndGems) {
  balance::ReportSettings settings;
  settings.prestiges = 2;
  // The limit is exclusive: the dry spell of 3600 at time 50 passes, and the one of 3601 at time
  // 70 is the first stall.
  settings.stallSeconds = 3600;
  const RunData r = MakeRun(1,
                            {{10, "level", "2", 0},
                             {20, "tournament", "2", 0},
                             {30, "gems", "tournament", 6},
                             {40, "gems", "boosts", -10},
                             {50, "dry", "", 3600},  // not more than the limit
                             {60, "level", "3", 0},
                             {70, "dry", "", 3601},
                             {80, "prestige", "1", 0},
                             {90, "level", "2", 0},  // the next run-through: not the first time
                             {7200, "end", "time limit", 0}},
                            7200);
  const balance::Metrics m = balance::Measure(r.result, settings);
  // Levels are indexed from level 2, so levels[0] is level 2; tournaments and prestiges are
  // indexed from 1, so tournaments[1] is tournament 2.
  EXPECT_EQ(m.levels[0], 10);
  EXPECT_EQ(m.levels[1], 60);
  EXPECT_FALSE(m.levels[2]);
  EXPECT_EQ(m.tournaments[1], 20);
  EXPECT_EQ(m.prestiges[0], 80);
  EXPECT_FALSE(m.prestiges[1]);
  EXPECT_EQ(m.firstStall, 70);
  EXPECT_DOUBLE_EQ(m.gemsPerHour, 3);  // 6 gems earned in two hours; spending is not earning
  EXPECT_EQ(m.end, "time limit");
  // The milestones' columns, then those of the achievements and challenges (below).
  const std::vector<std::string> lines = Lines(balance::SummaryCsv({r}, settings));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].starts_with(
      "profile,seed,level_2_s,level_3_s,level_4_s,level_5_s,tournament_1_s,tournament_2_s,tournament_3_s,"
      "tournament_4_s,tournament_5_s,prestige_1_s,prestige_2_s,gems_per_hour,first_stall_s,game_s,end,"))
      << lines[0];
  // An unreached milestone leaves its cell empty but keeps its commas: after 10 and 60 come blanks
  // for levels 4 and 5 and tournament 1, then 20 for tournament 2.
  EXPECT_TRUE(lines[1].starts_with("p,1,10,60,,,,20,,,,80,,3.00,70,7200,time limit,")) << lines[1];
}

// The first time each achievement was unlocked and each challenge's goal was reached, in the
// summary's columns and the page's table; a challenge ended short of its goal is not reached.
TEST(BalanceReport, AchievementsAndChallengeGoals) {
  balance::ReportSettings settings;
  settings.prestiges = 1;
  // A challenge event's amount tells the outcome: 1 for FromScratch counts as reached at 420, 0
  // for Sprint does not. The second firstPurchase at 900 must not replace the one at 120.
  const RunData r = MakeRun(1,
                            {{120, "achievement", "firstPurchase", 0},
                             {300, "challenge", "Sprint", 0},
                             {420, "challenge", "FromScratch", 1},
                             {480, "achievement", "challengeFromScratch", 0},
                             {900, "achievement", "firstPurchase", 0}},
                            3600);
  const std::vector<std::string> lines = Lines(balance::SummaryCsv({r}, settings));
  ASSERT_EQ(lines.size(), 2u);
  // Finds a cell by its column name, so the order of columns does not matter. EXPECT_NE does not
  // stop the test, hence the "?" in place of an index past the end.
  auto cell = [&](const std::string& column) {
    const std::vector<std::string> names = Cells(lines[0]), values = Cells(lines[1]);
    const auto at = std::find(names.begin(), names.end(), column);
    EXPECT_NE(at, names.end()) << column;
    return at == names.end() ? std::string("?") : values[static_cast<size_t>(at - names.begin())];
  };
  EXPECT_EQ(cell("achievement_firstPurchase_s"), "120");
  EXPECT_EQ(cell("achievement_challengeFromScratch_s"), "480");
  EXPECT_EQ(cell("achievement_prestige1_s"), "");
  EXPECT_EQ(cell("challenge_FromScratch_s"), "420");
  EXPECT_EQ(cell("challenge_Sprint_s"), "");
  // A position found in the header names the right value only while both rows have the same number
  // of cells.
  EXPECT_EQ(Cells(lines[0]).size(), Cells(lines[1]).size());

  const std::string page = balance::ReportHtml({balance::ReportSide{"", {r}}}, settings);
  EXPECT_NE(page.find("<tr><td>First Steps: Buy a move level</td><td>2m</td></tr>"), std::string::npos);
  EXPECT_NE(page.find("<tr><td>Challenge From Scratch: Reach level 3</td><td>7m</td></tr>"), std::string::npos);
  EXPECT_NE(page.find("<tr><td>Challenge Sprint: Reach level 2 in 20 minutes of play</td><td>–</td></tr>"),
            std::string::npos);
}

// A run that misses the milestone still counts in the median, as if later than all others. With
// 10, 20, 30 minutes and one miss, the middle two are 20 and 30, giving 25m; leaving the miss out
// would give 20m. With one of three, the middle run is a miss, so there is no median.
TEST(BalanceReport, AMilestoneMostRunsMissIsNotReached) {
  balance::ReportSettings settings;
  settings.prestiges = 1;
  // Makes one run per entry, with seeds from 1; a time of 0 stands for a run that never reached
  // level 2.
  auto page = [&](std::vector<double> times) {
    std::vector<RunData> runs;
    for (size_t i = 0; i < times.size(); ++i)
      runs.push_back(MakeRun(static_cast<uint32_t>(i + 1),
                             times[i] > 0 ? std::vector<Event>{{times[i], "level", "2", 0}} : std::vector<Event>{}, 7200));
    return balance::ReportHtml({balance::ReportSide{"", runs}}, settings);
  };
  // Three of four at 10, 20 and 30 minutes: the median of the middle two, 25 minutes, with its range.
  EXPECT_NE(page({600, 1200, 1800, 0}).find("<td>25m <small>(10m–30m)</small> <small>3/4</small></td>"),
            std::string::npos);
  // One of three: not reached by most.
  EXPECT_NE(page({600, 0, 0}).find("<td>not by most (1/3)</td>"), std::string::npos);
}

TEST(BalanceReport, RunFilesReadBackAsWritten) {
  TempFolder dir;
  RunData r = MakeRun(3, {{1.5, "unlock", "Handstand Roll", 0}, {2.25, "gems", "gift", 5}}, 61);
  // Values at inner positions of the arrays, so that a shifted or dropped column shows up in the
  // comparison; the energy is the largest 32-bit signed integer.
  r.result.samples.front().moves[1] = 2;
  r.result.samples.front().skills[6] = 100;
  r.result.samples.front().energy = 2147483647;
  std::string error;
  ASSERT_TRUE(balance::WriteRunFiles(dir.path(), r, error)) << error;
  // Profile and seed are given before reading and match those written; the result starts empty.
  RunData back{"p", 3, {}};
  ASSERT_TRUE(balance::ReadRunFiles(dir.path(), back, error)) << error;
  // Compares the runs as CSV text, so equality holds to the precision the files carry.
  EXPECT_EQ(balance::SamplesCsv(back.result), balance::SamplesCsv(r.result));
  EXPECT_EQ(balance::EventsCsv(back.result), balance::EventsCsv(r.result));
  // The run has no "end" event; 61 is both its length and the time of its only sample.
  EXPECT_EQ(back.result.gameSeconds, 61);
}

}  // namespace
