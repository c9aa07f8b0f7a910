// Crash safety: the built `tumble sim` plays on one data folder and is killed with SIGKILL at
// random moments, over and over, each run starting from what the previous one left. After
// every kill the stored record must read back, the game must not have had to recover it, and
// the progress on the device must never go back, nor trail what the game showed a second (of
// real time) before the kill. The side store kept beside the record, and the statistics in it, are
// held to the same.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/datetime.h"
#include "record/record_codec.h"
#include "record/side_store.h"
#include "record/statistics.h"
#include "support/temp_folder.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One printed energy value and when the test received it.
struct Shown {
  Clock::time_point at;
  int64_t energy;
};

// How a run of the game ended.
struct SimRun {
  bool killed = false;   // by our SIGKILL (otherwise it exited by itself)
  int exitCode = -1;     // when it exited
  std::vector<Shown> shown;
  Clock::time_point startedAt, killedAt;
};

// Starts `tumble sim ARGS`, reads the lines it prints, and kills it after `lifetime` (or lets
// it finish when `lifetime` is zero). Standard error goes to `errPath`.
SimRun RunSim(const std::vector<std::string>& args, std::chrono::microseconds lifetime, const std::string& errPath) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> all = {TUMBLE_BINARY, "sim"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const Clock::time_point startedAt = Clock::now();
  const int spawned = posix_spawn(&pid, TUMBLE_BINARY, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  SimRun run;
  run.startedAt = startedAt;
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << TUMBLE_BINARY;
    ::close(fds[0]);
    return run;
  }

  std::string pending;
  auto take = [&](const char* data, size_t n, Clock::time_point at) {
    pending.append(data, n);
    size_t nl;
    while ((nl = pending.find('\n')) != std::string::npos) {
      const std::string line = pending.substr(0, nl);
      pending.erase(0, nl + 1);
      const std::string prefix = "record.currentEnergy ";
      if (line.rfind(prefix, 0) == 0) run.shown.push_back({at, std::stoll(line.substr(prefix.size()))});
    }
  };
  const Clock::time_point deadline = Clock::now() + lifetime;
  char buf[65536];
  bool open = true;
  while (open) {
    int timeoutMs = -1;
    if (lifetime.count() > 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) break;
      timeoutMs = static_cast<int>(left);
    }
    pollfd p{fds[0], POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) continue;
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n <= 0) open = false;
    else take(buf, static_cast<size_t>(n), Clock::now());
  }
  if (open) {
    ::kill(pid, SIGKILL);
    run.killedAt = Clock::now();
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // What was printed before the end is still in the pipe.
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) take(buf, static_cast<size_t>(n), Clock::now());
  ::close(fds[0]);
  run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The stored record of `folder`, decoded as the game's loader does; fails the test when it
// cannot be read.
bool LoadStored(const std::string& folder, SaveGameData& out) {
  const std::string bytes = ReadAll(folder + "/Data");
  RecordError error;
  if (DecodeRecord({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, 0, out, error)) return true;
  ADD_FAILURE() << "the stored record cannot be read (" << bytes.size() << " bytes): " << error.ToString();
  return false;
}

TEST(CrashSafety, KilledAtRandomMomentsTheStoredRecordStaysSoundAndCurrent) {
#ifndef TUMBLE_BINARY
  GTEST_SKIP() << "the tumble program is not part of this build";
#else
  TempFolder work;
  const std::string data = work / "data";
  const std::string err = work / "stderr";
  const std::vector<std::string> common = {"--data", data, "--fps", "10", "--utc-offset", "+00:00", "--seed", "5"};

  // A player who has chosen a gymnast and played a little, quitting normally.
  {
    std::ofstream(work / "setup.tumble") << "pick Male_HP\nwait 0.6\nclick Button_ConfirmSelection\n"
                                            "click Button_ConfirmSelection\ntap\nwait 3\n";
    std::vector<std::string> args = common;
    args.push_back(work / "setup.tumble");
    const SimRun setup = RunSim(args, std::chrono::microseconds(0), err);
    ASSERT_EQ(setup.exitCode, 0) << ReadAll(err);
  }
  SaveGameData stored(0);
  ASSERT_TRUE(LoadStored(data, stored));
  ASSERT_EQ(stored.player, 1) << "the set-up run chose no gymnast";

  // Each run collects the earnings of the time since the record's leaving time (a killed game
  // stamps none), touches the screen and plays, showing the balance every five game seconds.
  // It is far longer than any run lives: a frame with nothing new to draw costs the headless game
  // little, so 300,000 game seconds still take several seconds of wall time.
  {
    std::ofstream play(work / "play.tumble");
    play << "frame\nclick Button_CollectOfflineXP\ntap\n";
    for (int i = 0; i < 60000; ++i) play << "wait 5\nprint record.currentEnergy\n";
  }
  // At 60 frames a game second a run outlives every kill, however fast the build.
  std::vector<std::string> playArgs = common;
  playArgs[3] = "60";
  playArgs.push_back(work / "play.tumble");

  std::mt19937 random(20240101);
  constexpr int kKills = 120;
  int kills = 0, advanced = 0, longRuns = 0, attempts = 0;
  int64_t previous = stored.currentEnergy;
  int64_t previousPlayed = 0;
  // How long a run takes to start and show its first five seconds of play: measured by the
  // first run (a long one), so that short lives spread over the start and the first seconds of
  // play on a fast build and on a sanitizer build alike.
  std::chrono::microseconds startUp(0);
  while (kills < kKills && attempts < 2 * kKills) {
    ++attempts;
    // The first run and every 24th live past a second, so that the one-second bound is tested.
    const bool longRun = attempts == 1 || attempts % 24 == 0;
    const int64_t start = startUp.count();
    const std::chrono::microseconds life(
        longRun ? 1'300'000 + 2 * start
                : std::uniform_int_distribution<int64_t>(start / 2, start + 150'000)(random));
    const SimRun run = RunSim(playArgs, life, err);
    if (!run.killed) {
      // It ended on its own before the kill: a start-up failure is a fault.
      ASSERT_EQ(run.exitCode, 0) << "run " << attempts << ": " << ReadAll(err);
      continue;
    }
    ++kills;

    SaveGameData now(0);
    ASSERT_TRUE(LoadStored(data, now)) << "after kill " << kills;
    ASSERT_EQ(now.player, 1) << "after kill " << kills;
    const std::string log = ReadAll(data + "/tumble.log");
    ASSERT_EQ(log.find("save: Data"), std::string::npos) << "the game had to recover:\n" << log;
    ASSERT_EQ(log.find("statistics: "), std::string::npos) << "the game had to recover its statistics:\n" << log;
    ASSERT_EQ(log.find("side store: "), std::string::npos) << "the game had to recover its side store:\n" << log;

    // The side store beside the record is as sound, and the time played in it never goes back.
    SideStoreData side;
    const std::string sideText = ReadAll(data + "/SideStore");
    ASSERT_EQ(side.Decode(std::span(reinterpret_cast<const uint8_t*>(sideText.data()), sideText.size())), "")
        << "after kill " << kills;
    const PlayStatistics stats = StatisticsIn(side);
    ASSERT_GE(stats.millisecondsPlayed, previousPlayed) << "kill " << kills << ": the time played went back";
    previousPlayed = stats.millisecondsPlayed;

    // Never behind what the previous run started from.
    ASSERT_GE(now.currentEnergy, previous) << "kill " << kills << ": progress went back";
    // Never behind what was shown a second before the kill.
    int64_t dueOnDisk = previous;
    for (const Shown& s : run.shown)
      if (s.at <= run.killedAt - std::chrono::seconds(1)) dueOnDisk = std::max(dueOnDisk, s.energy);
    ASSERT_GE(now.currentEnergy, dueOnDisk) << "kill " << kills << ": more than a second of progress was lost";
    if (longRun) {
      ++longRuns;
      EXPECT_GT(dueOnDisk, previous) << "a run of over a second showed no progress a second before its kill";
    }
    // Nor ahead of the game: at most the ticks (of one energy each) of the five seconds after
    // the last value shown.
    if (!run.shown.empty()) {
      ASSERT_LE(now.currentEnergy, run.shown.back().energy + 5) << "kill " << kills;
    }
    if (now.currentEnergy > previous) ++advanced;
    previous = now.currentEnergy;
    if (attempts == 1 && !run.shown.empty())
      startUp = std::chrono::duration_cast<std::chrono::microseconds>(run.shown.front().at - run.startedAt);
  }
  EXPECT_GE(kills, kKills);
  EXPECT_GE(longRuns, 4);
  // Most kills must land after the run has saved at least once, or the test proves little.
  EXPECT_GE(advanced, kills / 2) << "too few runs saved before their kill";

  // Damaged records would have been moved aside; the folder holds only the game's own files.
  for (const auto& e : std::filesystem::directory_iterator(data))
    EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();

  // The game itself starts from the last record and shows it.
  {
    std::ofstream(work / "check.tumble") << "print record.currentEnergy\n";
    std::vector<std::string> args = common;
    args.push_back(work / "check.tumble");
    const SimRun check = RunSim(args, std::chrono::microseconds(0), err);
    ASSERT_EQ(check.exitCode, 0) << ReadAll(err);
    ASSERT_EQ(check.shown.size(), 1u);
    EXPECT_EQ(check.shown[0].energy, previous);
  }
  std::printf("[ crash    ] %d kills survived (%d after a save, %d long runs; start-up %lld ms), energy %lld -> %lld\n",
              kills, advanced, longRuns, static_cast<long long>(startUp.count() / 1000),
              static_cast<long long>(stored.currentEnergy), static_cast<long long>(previous));
#endif
}

}  // namespace
