// Cost of computing the offline earnings on return (OfflineManagement's
// CalculateOfflineEarnings: the absence, the curve, the message and the reward dialog), for an
// absence in each band of the curve, late in a run.
#include "economy/offline_management.h"
#include "game_setup.h"
#include "platform/datetime.h"

namespace {

void BM_OfflineEarnings(benchmark::State& state) {
  const int64_t awaySeconds = state.range(0);
  bench_game::Folder folder;
  bench_game::StoreRecord(folder.path, bench_game::LateRecord());
  GameHost host(bench_game::Options(folder.path));
  host.Frame(bench_game::kFrame);
  OfflineManagement& offline = *OfflineManagement::instance;
  platform::ManualClock& clock = *host.manualClock();
  SaveManager::data->dateTime = clock.NowLocalTicks() - awaySeconds * platform::kTicksPerSecond;
  for (auto _ : state) {
    offline.CalculateOfflineEarnings();
    benchmark::DoNotOptimize(offline.offlineXP);
  }
  if (offline.offlineXP <= 0) state.SkipWithError("no offline earnings were computed");
  state.counters["award"] = static_cast<double>(offline.offlineXP);
}
BENCHMARK(BM_OfflineEarnings)
    ->ArgName("away_s")
    ->Arg(45)
    ->Arg(40 * 60)
    ->Arg(7 * 3600)
    ->Arg(12 * 86400);

// The whole return: the pause stamps and saves the record (and syncs the folder), the clock
// moves on an hour, the resume computes the earnings.
void BM_PauseAndResume(benchmark::State& state) {
  bench_game::Folder folder;
  bench_game::StoreRecord(folder.path, bench_game::LateRecord());
  GameHost host(bench_game::Options(folder.path));
  // Pause and resume are ignored during the first five seconds of a run.
  for (int i = 0; i < 6 * 60; ++i) host.Frame(bench_game::kFrame);
  OfflineManagement& offline = *OfflineManagement::instance;
  platform::ManualClock& clock = *host.manualClock();
  for (auto _ : state) {
    host.Pause();
    clock.Advance(3600);
    offline.offlineXP = 0;
    host.Resume();
    benchmark::DoNotOptimize(offline.offlineXP);
  }
  if (offline.offlineXP <= 0) state.SkipWithError("the resume computed no offline earnings");
}
BENCHMARK(BM_PauseAndResume)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
