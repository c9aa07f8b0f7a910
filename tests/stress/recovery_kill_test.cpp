// Kill-safe recovery: the built `tumble sim` starts on a data folder whose "Data" is damaged
// (cut short, a folder, a fifo) while the backups hold the progress, and is killed with SIGKILL
// at a random instant, most of them inside the recovery. Whatever instant it dies, the next
// start must load the newest progress. TUMBLE_KILL_RUNS sets the number of runs (a few in the
// suite; `./run kill-test` runs hundreds).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/app_support.h"
#include "platform/datetime.h"
#include "record/record_codec.h"
#include "support/temp_folder.h"

extern char** environ;

namespace {

#ifdef TUMBLE_BINARY

using Clock = std::chrono::steady_clock;

std::vector<uint8_t> Record(int64_t energy) {
  SaveGameData r(platform::ManualClock::kDefaultStart);
  r.player = 1;
  r.currentEnergy = energy;
  std::vector<uint8_t> bytes;
  EncodeRecord(r, 0, bytes);
  return bytes;
}

// Starts `tumble sim --data DIR` on an empty script; kills it after `delay` unless it ended.
// Returns how long it ran.
Clock::duration StartAndKill(const std::string& dir, Clock::duration delay) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {TUMBLE_BINARY, "sim", "--data", dir, "--utc-offset", "+00:00", "-"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(posix_spawn(&pid, TUMBLE_BINARY, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  if (pid < 0) return {};
  if (delay > Clock::duration::zero()) {
    std::this_thread::sleep_until(start + delay);
    ::kill(pid, SIGKILL);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return Clock::now() - start;
}

TEST(RecoveryKill, KilledAnywhereInARecoveryTheNextStartHasTheNewestProgress) {
  const char* env = std::getenv("TUMBLE_KILL_RUNS");
  const int runs = env ? std::atoi(env) : 6;
  std::mt19937 random(20261224);
  const std::vector<uint8_t> newest = Record(987654321), older = Record(5);

  // How long an undisturbed recovery takes, for the range of kill instants.
  Clock::duration whole{};
  {
    TempFolder dir;
    WriteBytes(dir / "Data", std::vector<uint8_t>(newest.begin(), newest.begin() + 40));
    WriteBytes(dir / "Data.bak", newest);
    whole = StartAndKill(dir.path(), Clock::duration::zero());
  }

  int killedEarly = 0;
  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    TempFolder dir;
    switch (run % 3) {
      case 0: WriteBytes(dir / "Data", std::vector<uint8_t>(newest.begin(), newest.end() - 1)); break;
      case 1: std::filesystem::create_directories(dir / "Data/inside"); break;
      case 2: ASSERT_EQ(::mkfifo((dir / "Data").c_str(), 0644), 0); break;
    }
    WriteBytes(dir / "Data.bak", newest);
    WriteBytes(dir / "Data.bak.1", older);
    const auto delay = std::chrono::duration_cast<Clock::duration>(
        whole * std::uniform_real_distribution<double>(0.05, 1.0)(random));
    if (StartAndKill(dir.path(), delay) < whole) ++killedEarly;

    const app_test::Result next =
        app_test::Sim("print record.currentEnergy\nprint record.player\n", "--data " + app_test::Quote(dir.path()));
    ASSERT_EQ(next.code, 0) << next.err;
    EXPECT_EQ(next.Value("record.currentEnergy"), "987654321") << next.err;
    EXPECT_EQ(next.Value("record.player"), "1");
  }
  EXPECT_GT(killedEarly, 0) << "no run was killed before it ended";
  std::printf("[ recovery ] %d runs, %d killed before the recovery ended (an undisturbed run takes %lld ms)\n", runs,
              killedEarly, static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(whole).count()));
}

#endif  // TUMBLE_BINARY

}  // namespace
