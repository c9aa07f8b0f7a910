// What one frame of the window costs on this machine's OpenGL: the game's frame plus drawing it
// and waiting for the picture, without the display's pacing. Needs a display (run it under
// xvfb-run; bench/window_startup.sh does).
//   Busy tournament: every move unlocked, the level-1 routine done, the celebration with confetti
//                    falling and the fans cheering, the bonus offer on screen.
//   Training list:   the upgrades list of every move over the gymnast's routine.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "backends/desktop/window.h"
#include "backends/headless/host.h"
#include "backends/headless/script.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kMoves[] = {"HandstandRoll",        "Cartwheel",         "Roundoff",
                                  "BackHandspring",       "BackTuck",          "PunchFront",
                                  "FrontLayout",          "ArabianFront",      "DoubleBackTuck",
                                  "BackPike",             "FullTwistingBackLayout", "DoubleBackPike",
                                  "DoubleBackLayout",     "DoubleTwistingBackLayout", "ArabianDoubleFront",
                                  "TripleTwistingBackLayout"};

std::string Setup(bool tournament) {
  std::ostringstream s;
  s << "frame\npick Female_HP\nwait 1\nclick Button_ConfirmSelection\nclick Button_ConfirmSelection\nwait 2.5\ntap\n";
  if (tournament) {
    // The level-1 moves the way a player unlocks them, then the tournament to its celebration.
    s << "set record.handstandLevel 50\nclick Button_Upgrade_2\nwait 8\nset record.handstandRollLevel 20\n"
         "click Button_Upgrade_3\nclick Button_No_Notify\nwait 8\nset record.handstandRollLevel 100\n"
         "set record.cartwheelLevel 50\nclick Button_Upgrade_4\nwait 11\nclick AdClose\n"
         "set record.roundoffLevel 50\nset record.strength 10\nclick Button_Upgrade_5\nwait 3\ntap\nwait 1\n"
         "touches 10\nwait 9.5\n";
  }
  for (const char* m : kMoves) s << "set record.anim_" << m << " true\n";
  s << "wait 1.2\n";
  return s.str();
}

// Runs the set-up script in the window, then times frames.
void Frames(benchmark::State& state, bool tournament) {
  GameWindow window;
  std::string error;
  if (!window.Open(&error, 540, 960, false)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const fs::path dir = fs::temp_directory_path() / ("tumble_frame_bench_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  HostOptions options;
  options.dataDir = dir.string();
  {
    GameSession session(options);
    ParsedScript script = ParseScript(Setup(tournament));
    std::ostringstream out, err;
    ScriptRunner runner(session, std::move(script.commands), out, err);
    float dt;
    while (runner.Step(dt)) session.host().Frame(dt);
    if (runner.exitCode() != 0) {
      state.SkipWithError(err.str().c_str());
      return;
    }
    GameHost& host = session.host();
    // As the game's window does: a frame in which nothing shown changed is not presented.
    int64_t drawn = 0;
    double pixels = 0;
    for (auto _ : state) {
      host.Frame(1.f / 60);
      if (window.Draw(host.scene())) {
        window.Present();
        drawn++;
        pixels += static_cast<double>(window.stats().pixels);
      }
      window.Finish();
    }
    state.counters["drawn_share"] = static_cast<double>(drawn) / static_cast<double>(state.iterations());
    state.counters["pixels_drawn"] = drawn ? pixels / static_cast<double>(drawn) : 0;
    state.counters["draws"] = window.stats().drawCalls;
    state.counters["triangles"] = window.stats().triangles;
    state.counters["ui_vertices"] = window.stats().uiVertices;
    state.counters["ui_shaded"] = window.stats().uiShaded;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    host.Quit();
  }
  fs::remove_all(dir);
}

void BM_BusyTournamentFrame(benchmark::State& state) { Frames(state, true); }
void BM_TrainingListFrame(benchmark::State& state) { Frames(state, false); }

BENCHMARK(BM_BusyTournamentFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_TrainingListFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
