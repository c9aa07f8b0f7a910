// `tumble balance` end to end: the same seed gives the same files, no run leaves anything in a
// data folder, the report and the comparison hold what the runs measured, and a bad flag or
// profile file stops with exit code 2.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "app/app_support.h"

#if defined(TUMBLE_BINARY)

namespace {

using app_test::Folder;
using app_test::Quote;
using app_test::ReadFile;
using app_test::WriteFile;

// A short casual run: a few visits on each seed.
const std::string kSmallRun = "balance --profiles casual --seeds 2 --jobs 2 --days 0.4 --prestiges 1";

std::set<std::string> Files(const std::string& dir) {
  std::set<std::string> names;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); !ec && it != std::filesystem::end(it); ++it)
    names.insert(std::filesystem::relative(it->path(), dir).string());
  return names;
}

TEST(BalanceCli, TheSameSeedGivesTheSameFilesAndNoRunKeepsAnything) {
  Folder a, b, home, xdg, tmp;
  // The runs see a home, a data home and a temporary folder of their own.
  const std::string env = "HOME=" + Quote(home.path()) + " XDG_DATA_HOME=" + Quote(xdg.path()) + " TMPDIR=" + Quote(tmp.path());
  const app_test::Result ra = app_test::Run(kSmallRun + " --out " + Quote(a.path()), "", env);
  const app_test::Result rb = app_test::Run(kSmallRun + " --out " + Quote(b.path()), "", env);
  ASSERT_EQ(ra.code, 0) << ra.err;
  ASSERT_EQ(rb.code, 0) << rb.err;
  const std::set<std::string> files = Files(a.path());
  EXPECT_EQ(files, (std::set<std::string>{"index.html", "summary.csv", "runs", "runs/casual-1.csv",
                                          "runs/casual-1-events.csv", "runs/casual-2.csv", "runs/casual-2-events.csv"}));
  EXPECT_EQ(Files(b.path()), files);
  for (const std::string& f : files) {
    if (std::filesystem::is_directory(a / f)) continue;
    EXPECT_EQ(ReadFile(a / f), ReadFile(b / f)) << f;
  }
  // Seeds make different games.
  EXPECT_NE(ReadFile(a / "runs/casual-1.csv"), ReadFile(a / "runs/casual-2.csv"));
  // Every game played in a folder of its own that is gone afterwards; nothing under home.
  EXPECT_TRUE(Files(home.path()).empty());
  EXPECT_TRUE(Files(xdg.path()).empty());
  EXPECT_TRUE(Files(tmp.path()).empty());
  // One line per finished job when the progress does not go to a terminal.
  EXPECT_NE(ra.err.find("casual seed 1: done"), std::string::npos) << ra.err;
  EXPECT_NE(ra.err.find("casual seed 2: done"), std::string::npos) << ra.err;
}

// The summary's cell of `column` for the run on `row` (1 = the first run).
std::string SummaryCell(const std::string& dir, size_t row, const std::string& column) {
  std::istringstream in(ReadFile(dir + "/summary.csv"));
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells;
    std::istringstream l(line);
    for (std::string c; std::getline(l, c, ',');) cells.push_back(c);
    rows.push_back(cells);
  }
  for (size_t i = 0; i < rows[0].size(); ++i)
    if (rows[0][i] == column && row < rows.size() && i < rows[row].size()) return rows[row][i];
  return "";
}

TEST(BalanceCli, ComparesTwoReportsMilestoneByMilestone) {
  Folder files, slow, fast, page;
  // One player, tuned two ways: the new one presses twice as fast.
  WriteFile(files / "player.profile", "session = 10m\ngap = 20m\nhold = best\nbuy = cheapest\nvideos = no\ntaps = 2\n");
  WriteFile(files / "player2.profile", "name = player\nsession = 10m\ngap = 20m\nhold = best\nbuy = cheapest\nvideos = no\ntaps = 4\n");
  const std::string common = "balance --seeds 1 --jobs 1 --days 0.05 --prestiges 1 ";
  ASSERT_EQ(app_test::Run(common + "--profiles " + Quote(files / "player.profile") + " --out " + Quote(slow.path())).code, 0);
  ASSERT_EQ(app_test::Run(common + "--profiles " + Quote(files / "player2.profile") + " --out " + Quote(fast.path())).code, 0);
  const std::string oldL2 = SummaryCell(slow.path(), 1, "level_2_s"), newL2 = SummaryCell(fast.path(), 1, "level_2_s");
  ASSERT_FALSE(oldL2.empty());
  ASSERT_FALSE(newL2.empty());
  const app_test::Result r = app_test::Run("balance --compare " + Quote(slow.path()) + " " + Quote(fast.path()) + " --out " +
                                           Quote(page.path()));
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string html = ReadFile(page / "index.html");
  EXPECT_NE(html.find("player (old)"), std::string::npos);
  EXPECT_NE(html.find("player (new)"), std::string::npos);
  const double pct = (std::stod(newL2) - std::stod(oldL2)) / std::stod(oldL2) * 100;
  char expected[32];
  std::snprintf(expected, sizeof expected, "<td>%s%.1f%%</td>", pct > 0 ? "+" : "", pct);
  EXPECT_NE(html.find(std::string("<tr class=\"change\"><td>change</td>") + expected), std::string::npos)
      << expected << "\n" << html.substr(0, 3000);
}

TEST(BalanceCli, ABadFlagOrProfileFileStopsWithExitCode2) {
  Folder files, out;
  WriteFile(files / "typo.profile", "session = 10m\ngap = 20m\nhold = bset\n");
  const std::string typo = files / "typo.profile";
  const std::pair<std::string, std::string> cases[] = {
      {"--seeds 0", "--seeds takes a whole number from 1 to 1000"},
      {"--prestiges three", "--prestiges takes a whole number from 1 to 9"},
      {"--jobs", "--jobs takes a whole number"},
      {"--days -1", "--days takes a number of days"},
      {"--fast", "unknown option --fast"},
      {"extra", "balance takes no argument extra"},
      {"--profiles active,,casual", "--profiles has an empty entry"},
      {"--profiles active,active", "two profiles are named active"},
      {"--profiles nosuch", "nosuch is neither a built-in profile (active, casual, ads) nor a profile file"},
      {"--profiles " + Quote(typo), typo + ": line 3: hold takes one of none, best, always"},
      {"--compare " + Quote(out.path()), "--compare takes two report folders"},
      {"--compare " + Quote(out.path()) + " " + Quote(out.path()), "holds no balance report"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(args);
    const app_test::Result r = app_test::Run("balance " + args + " --out " + Quote(out / "report"));
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
  }
  // Nothing was played or written.
  EXPECT_FALSE(std::filesystem::exists(out / "report"));
  const app_test::Result help = app_test::Run("balance --help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("usage: tumble balance"), std::string::npos);
}

}  // namespace

#endif
