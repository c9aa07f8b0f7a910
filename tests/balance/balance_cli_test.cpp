// `tumble balance` end to end: the same seed gives the same files, no run leaves anything in a
// data folder, the report and the comparison hold what the runs measured, a bad flag or profile
// file stops with exit code 2, the report replaces the old one whole (never writing through a
// link, never when stopped) and a comparison refuses a report that is not whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "app/app_support.h"

#if defined(TUMBLE_BINARY)

extern char** environ;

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

// --challenge: every player starts the challenge first and plays by its rule (No Boosts keeps the
// boosts the profile buys off sale; From Scratch sets the gems aside, which are neither spent nor
// earned); the report tells when its goal and the achievements came.
TEST(BalanceCli, PlayersPlayInsideAChallenge) {
  struct Case {
    const char* id;
    const char* goal;  // the column of the level that is its goal
  };
  for (const Case& c : {Case{"NoBoosts", "level_3_s"}, Case{"FromScratch", "level_3_s"}}) {
    SCOPED_TRACE(c.id);
    Folder report;
    const std::string id = c.id;
    const app_test::Result r = app_test::Run("balance --profiles active --seeds 1 --jobs 1 --days 1 --prestiges 1 "
                                             "--challenge " + id + " --out " + Quote(report.path()));
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string reached = SummaryCell(report.path(), 1, "challenge_" + id + "_s");
    ASSERT_FALSE(reached.empty());
    EXPECT_TRUE(SummaryCell(report.path(), 1, "challenge_Sprint_s").empty());
    // Its goal comes with its level (goals are looked at once a second) and earns its achievement.
    EXPECT_NEAR(std::stod(reached), std::stod(SummaryCell(report.path(), 1, c.goal)), 1.0);
    EXPECT_FALSE(SummaryCell(report.path(), 1, "achievement_challenge" + id + "_s").empty());
    EXPECT_FALSE(SummaryCell(report.path(), 1, "achievement_firstPurchase_s").empty());
    const std::string boost = SummaryCell(report.path(), 1, "achievement_boost1_s");
    if (id == "NoBoosts") {
      EXPECT_TRUE(boost.empty() || std::stod(boost) >= std::stod(reached)) << boost;
    }
    EXPECT_LT(std::stod(SummaryCell(report.path(), 1, "gems_per_hour")), 1000);
    EXPECT_NE(ReadFile(report / "runs/active-1-events.csv").find(",challenge," + id + ",1\n"), std::string::npos);
    EXPECT_NE(ReadFile(report / "index.html").find("inside the challenge " + id), std::string::npos);
  }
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
      {"--challenge Marathon", "--challenge takes the id of a challenge: FromScratch, NoBoosts, HandsOff, Sprint"},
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

// Every file under `dir` with what it holds (a link as "-> TARGET").
std::map<std::string, std::string> Contents(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const std::string& name : Files(dir)) {
    const std::filesystem::path path = std::filesystem::path(dir) / name;
    if (std::filesystem::is_symlink(path)) files[name] = "-> " + std::filesystem::read_symlink(path).string();
    else if (std::filesystem::is_regular_file(path)) files[name] = ReadFile(path);
  }
  return files;
}

TEST(BalanceCli, TheReportReplacesLinksInItsFolderAndNeverWritesThroughThem) {
  Folder place, elsewhere;
  // An old report's names planted as links to files and a folder of someone else's.
  WriteFile(elsewhere / "page", "not a report page");
  WriteFile(elsewhere / "table", "not a summary");
  std::filesystem::create_directory(elsewhere / "runs");
  WriteFile(elsewhere / "runs/casual-1.csv", "not a run");
  const std::string report = place / "report";
  std::filesystem::create_directory(report);
  std::filesystem::create_symlink(elsewhere / "page", report + "/index.html");
  std::filesystem::create_symlink(elsewhere / "table", report + "/summary.csv");
  std::filesystem::create_symlink(elsewhere / "runs", report + "/runs");
  const std::map<std::string, std::string> before = Contents(elsewhere.path());

  const app_test::Result r = app_test::Run(kSmallRun + " --out " + Quote(report));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Contents(elsewhere.path()), before);
  for (const std::string name : {"index.html", "summary.csv", "runs", "runs/casual-1.csv"})
    EXPECT_FALSE(std::filesystem::is_symlink(report + "/" + name)) << name;
  EXPECT_NE(ReadFile(report + "/index.html").find("Tumble balance report"), std::string::npos);
  EXPECT_EQ(place.Entries(), std::set<std::string>{"report"});  // no draft and no old report left beside it

  // A folder holding anything else is not replaced: nothing is played, nothing changes.
  WriteFile(report + "/notes.txt", "mine");
  const std::map<std::string, std::string> mine = Contents(report);
  const app_test::Result refused = app_test::Run(kSmallRun + " --out " + Quote(report));
  EXPECT_EQ(refused.code, 2);
  EXPECT_NE(refused.err.find("holds notes.txt, which is not a balance report's"), std::string::npos) << refused.err;
  EXPECT_EQ(Contents(report), mine);
  EXPECT_EQ(place.Entries(), std::set<std::string>{"report"});
}

// Starts `tumble ARGS` as a shell starts a job: in a process group of its own, SIGINT and SIGTERM
// at their defaults; errors into `errFile`, temporary folders in `tmp`.
pid_t StartJob(std::vector<std::string> args, const std::string& tmp, const std::string& errFile) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  std::vector<std::string> env = {"TMPDIR=" + tmp};
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("TMPDIR=", 0) != 0) env.push_back(*e);
  args.insert(args.begin(), TUMBLE_BINARY);
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  for (std::string& e : env) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, TUMBLE_BINARY, &actions, &attr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return pid;
}

TEST(BalanceCli, AStopEndsTheGamesAndLeavesTheOldReportAsItWas) {
  Folder files;
  // A player who plays whole days at a slow tap: minutes of frames, where casual needs a second.
  WriteFile(files / "slow.profile", "session = 1d\ngap = 1m\nhold = none\nbuy = cheapest\nvideos = no\ngems = none\ntaps = 0.1\n");
  struct Case {
    int signal;
    bool group;  // to the whole job, as a terminal's Ctrl-C; else to the tool alone, as `kill`
  };
  for (const Case c : {Case{SIGINT, true}, Case{SIGTERM, false}}) {
    SCOPED_TRACE(strsignal(c.signal));
    Folder place, tmp;
    const std::string report = place / "report";
    ASSERT_EQ(app_test::Run(kSmallRun + " --seeds 1 --out " + Quote(report)).code, 0);
    const std::map<std::string, std::string> before = Contents(report);
    const std::string errFile = files / "err";
    const pid_t pid = StartJob({"balance", "--profiles", "casual," + files / "slow.profile", "--seeds", "1", "--jobs", "2",
                                "--days", "5", "--prestiges", "9", "--out", report},
                               tmp.path(), errFile);
    ASSERT_GT(pid, 0);
    // Once casual's run is written and the slow one still plays.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    int status = 0;
    while (ReadFile(errFile).find("casual seed 1: done") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline && ::waitpid(pid, &status, WNOHANG) == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(ReadFile(errFile).find("casual seed 1: done"), std::string::npos) << ReadFile(errFile);
    ASSERT_EQ(ReadFile(errFile).find("slow seed 1: done"), std::string::npos) << "the slow run ended too soon";
    ASSERT_FALSE(tmp.Entries().empty());  // the slow game's data folder
    ::kill(c.group ? -pid : pid, c.signal);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + c.signal) << status << "\n" << ReadFile(errFile);
    EXPECT_NE(ReadFile(errFile).find(report + " is as it was"), std::string::npos) << ReadFile(errFile);
    EXPECT_EQ(Contents(report), before);
    EXPECT_EQ(place.Entries(), std::set<std::string>{"report"});  // no draft left beside it
    EXPECT_TRUE(tmp.Entries().empty());                          // no game's folder
    EXPECT_TRUE(::kill(-pid, 0) != 0 && errno == ESRCH) << "a game still runs";
  }
}

// A SIGKILL leaves the draft and no game behind; the next run into the same folder removes the
// draft, and puts back an old report a kill between the publishing renames had left aside (here
// a run that is stopped itself: the old report is as it was).
TEST(BalanceCli, TheNextRunClearsWhatAKilledOneLeft) {
  Folder files, place, tmp;
  WriteFile(files / "slow.profile", "session = 1d\ngap = 1m\nhold = none\nbuy = cheapest\nvideos = no\ngems = none\ntaps = 0.1\n");
  const std::string report = place / "report";
  ASSERT_EQ(app_test::Run(kSmallRun + " --seeds 1 --out " + Quote(report)).code, 0);
  const std::map<std::string, std::string> before = Contents(report);
  const std::string errFile = files / "err";
  // Runs until casual's game is written into the draft and the slow one still plays.
  auto startSlowRun = [&] {
    const pid_t pid = StartJob({"balance", "--profiles", "casual," + files / "slow.profile", "--seeds", "1", "--jobs",
                                "2", "--days", "5", "--prestiges", "9", "--out", report},
                               tmp.path(), errFile);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    int status = 0;
    while (ReadFile(errFile).find("casual seed 1: done") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline && ::waitpid(pid, &status, WNOHANG) == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_NE(ReadFile(errFile).find("casual seed 1: done"), std::string::npos) << ReadFile(errFile);
    return pid;
  };

  const pid_t killed = startSlowRun();
  ASSERT_GT(killed, 0);
  ::kill(killed, SIGKILL);  // the tool alone, as the kernel's out-of-memory killer would
  int status = 0;
  ASSERT_EQ(::waitpid(killed, &status, 0), killed);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (::kill(-killed, 0) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(::kill(-killed, 0) != 0 && errno == ESRCH) << "a game outlived the report's process";
  std::set<std::string> left = place.Entries();
  ASSERT_EQ(left.size(), 2u);
  left.erase("report");
  const std::string draft = *left.begin();
  EXPECT_TRUE(draft.starts_with(".report.draft.")) << draft;

  // A kill between the renames: the old report aside, no report at its place.
  std::filesystem::rename(report, place / (".report.old.tmp-" + std::to_string(killed) + "-1"));
  const pid_t stopped = startSlowRun();
  ASSERT_GT(stopped, 0);
  EXPECT_EQ(place.Entries().count(draft), 0u) << "the killed run's draft is gone";
  ::kill(stopped, SIGTERM);
  ASSERT_EQ(::waitpid(stopped, &status, 0), stopped);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status << "\n" << ReadFile(errFile);
  EXPECT_EQ(Contents(report), before);
  EXPECT_EQ(place.Entries(), std::set<std::string>{"report"});
}

TEST(BalanceCli, AComparisonRefusesAReportThatIsNotWhole) {
  Folder whole, page;
  ASSERT_EQ(app_test::Run(kSmallRun + " --out " + Quote(whole.path())).code, 0);
  struct Case {
    const char* damage;
    std::function<void(const std::string&)> apply;
    const char* message;
  };
  const Case cases[] = {
      // A stopped run of an older version: new run files beside the old summary and page.
      {"another run's files", [](const std::string& d) {
         std::filesystem::copy_file(d + "/runs/casual-2.csv", d + "/runs/casual-1.csv",
                                    std::filesystem::copy_options::overwrite_existing);
         std::filesystem::copy_file(d + "/runs/casual-2-events.csv", d + "/runs/casual-1-events.csv",
                                    std::filesystem::copy_options::overwrite_existing);
       }, "summary.csv does not match runs/casual-1.csv and -events.csv"},
      {"a run the summary does not list", [](const std::string& d) { WriteFile(d + "/runs/casual-3.csv", ReadFile(d + "/runs/casual-1.csv")); },
       "runs/casual-3.csv is not one of the runs summary.csv lists"},
      {"no page", [](const std::string& d) { std::filesystem::remove(d + "/index.html"); }, "it has no index.html"},
      {"a run file missing", [](const std::string& d) { std::filesystem::remove(d + "/runs/casual-2-events.csv"); },
       "cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    Folder damaged;
    std::filesystem::copy(whole.path(), damaged.path(), std::filesystem::copy_options::recursive);
    c.apply(damaged.path());
    const app_test::Result r = app_test::Run("balance --compare " + Quote(whole.path()) + " " + Quote(damaged.path()) +
                                             " --out " + Quote(page.path()));
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(page.Entries().empty());
  }
  // The whole one compares.
  EXPECT_EQ(app_test::Run("balance --compare " + Quote(whole.path()) + " " + Quote(whole.path()) + " --out " +
                          Quote(page.path())).code, 0);
}

}  // namespace

#endif
