// Speed of `tumble sim`: game seconds simulated per wall-clock second for a one-hour session at
// 60 frames per game second, with the record saved once a second to a real data folder. Runs
// the script runner on a game session as the tool does (parsing, frames, the quit at the end).
#include <chrono>
#include <sstream>

#include "backends/headless/script.h"
#include "game_setup.h"

namespace {

constexpr double kSessionSeconds = 3600;

void RunSession(benchmark::State& state, const SaveGameData* stored, const char* script) {
  ParsedScript parsed = ParseScript(script);
  if (parsed.error) {
    state.SkipWithError(parsed.error->message.c_str());
    return;
  }
  double wall = 0;
  uint64_t writes = 0;
  for (auto _ : state) {
    bench_game::Folder folder;
    if (stored) bench_game::StoreRecord(folder.path, *stored);
    std::ostringstream out, err;
    const auto t0 = std::chrono::steady_clock::now();
    {
      GameSession session(bench_game::Options(folder.path));
      ScriptRunner runner(session, parsed.commands, out, err, 60);
      if (runner.Run() != 0) state.SkipWithError(err.str().c_str());
      writes += session.host().saves().writesCompleted();
    }
    const auto t1 = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(seconds);
    wall += seconds;
    // Still playing at the end, and not stopped behind a dialog.
    if (out.str().find("scene.gameState \"playing\"\ntimeScale 1") == std::string::npos)
      state.SkipWithError(("the session did not play the hour: " + out.str()).c_str());
  }
  state.counters["game_s_per_s"] = kSessionSeconds * static_cast<double>(state.iterations()) / wall;
  state.counters["files_written"] = static_cast<double>(writes) / static_cast<double>(state.iterations());
}

// A new player: picks the gymnast, confirms, touches, collects the gem gift that interrupts
// the first minute, plays out the hour.
void BM_SimHourNewPlayer(benchmark::State& state) {
  RunSession(state, nullptr,
             "pick Male_HP\nwait 0.6\nclick Button_ConfirmSelection\nclick Button_ConfirmSelection\n"
             "tap\nwait 65\nclick Button_CollectReward\nwait 3535\nprint scene.gameState\nprint timeScale\n");
}
BENCHMARK(BM_SimHourNewPlayer)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1)->Repetitions(3);

// Late in a run: every move but the level's last unlocked.
void BM_SimHourLateRun(benchmark::State& state) {
  SaveGameData record = bench_game::LateRecord();
  record.anim_TripleTwistingBackLayout = false;
  RunSession(state, &record, "tap\nwait 3600\nprint scene.gameState\nprint timeScale\n");
}
BENCHMARK(BM_SimHourLateRun)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
