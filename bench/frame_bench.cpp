// Cost of one frame of the whole scene's logic (no drawing) while the gymnast plays: every
// move but the level's last unlocked (unlocking the last one opens the tournament), all six
// boosts running, the needle held. The time per iteration is the mean over frames, the
// once-per-second income tick with its save included; the counters give the distribution of
// single frames (median, 90th percentile, worst).
#include <algorithm>
#include <chrono>
#include <vector>

#include "game_setup.h"

namespace {

using bench_game::kFrame;

void SetCounters(benchmark::State& state, std::vector<double>& us) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p90_us"] = us[us.size() * 9 / 10];
  state.counters["max_us"] = us.back();
}

// `held`: the finger stays on the screen (the needle rises and the bonus applies).
void RunFrames(benchmark::State& state, bool boosts, bool held) {
  bench_game::Folder folder;
  SaveGameData record = bench_game::LateRecord();
  record.anim_TripleTwistingBackLayout = false;
  bench_game::StoreRecord(folder.path, record);
  auto host = bench_game::StartPlaying(folder.path);
  if (boosts) bench_game::RunAllBoosts();
  if (!bench_game::Playing() || (boosts && !bench_game::AllBoostsRunning())) {
    state.SkipWithError("the game is not playing with the boosts running");
    return;
  }
  // Settle into the routine before measuring.
  for (int i = 0; i < 600; ++i) host->Frame(kFrame);

  std::vector<double> us;
  us.reserve(1 << 20);
  platform::Input& in = host->scene().input;
  for (auto _ : state) {
    in.pointerHeld = held;
    const auto t0 = std::chrono::steady_clock::now();
    host->Frame(kFrame);
    const auto t1 = std::chrono::steady_clock::now();
    if (us.size() < us.capacity()) us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  if (!bench_game::Playing() || (boosts && !bench_game::AllBoostsRunning()))
    state.SkipWithError("the game left the playing state during the benchmark");
  SetCounters(state, us);
}

void BM_FramePlayingAllBoosts(benchmark::State& state) { RunFrames(state, true, true); }
BENCHMARK(BM_FramePlayingAllBoosts)->Unit(benchmark::kMicrosecond);

void BM_FramePlayingNoBoosts(benchmark::State& state) { RunFrames(state, false, false); }
BENCHMARK(BM_FramePlayingNoBoosts)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
