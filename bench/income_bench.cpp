// Cost to the game thread of the once-per-second income tick (UIManager's
// DisplayEnergyCostsAndEarnings: credit the income, repaint the buttons and labels, save the
// record) while playing late in a run with all boosts running, on a real data folder. Between
// ticks the background writer is given time to finish, as it has during the second between
// two ticks of a real game.
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "game_setup.h"
#include "interface/ui_manager.h"

namespace {

void WaitForWriter(GameHost& host, uint64_t writes) {
  while (host.saves().writesCompleted() < writes) std::this_thread::sleep_for(std::chrono::microseconds(50));
}

void RunTicks(benchmark::State& state, bool skillsTabShown) {
  bench_game::Folder folder;
  SaveGameData record = bench_game::LateRecord();
  record.anim_TripleTwistingBackLayout = false;
  bench_game::StoreRecord(folder.path, record);
  auto host = bench_game::StartPlaying(folder.path);
  bench_game::RunAllBoosts();
  if (!bench_game::Playing() || !bench_game::AllBoostsRunning()) {
    state.SkipWithError("the game is not playing with the boosts running");
    return;
  }
  UIManager& ui = *UIManager::instance;
  if (skillsTabShown) ui.DisplaySkillsPanel(true);
  if (ui.Shown(panel::skills) != skillsTabShown) {
    state.SkipWithError("the skills tab is not in the wanted state");
    return;
  }
  const int64_t before = SaveManager::data->currentEnergy;
  uint64_t writes = host->saves().writesCompleted();
  std::vector<double> us;
  us.reserve(static_cast<size_t>(state.max_iterations));
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    ui.DisplayEnergyCostsAndEarnings();
    const auto t1 = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(seconds);
    us.push_back(seconds * 1e6);
    WaitForWriter(*host, ++writes);
  }
  if (SaveManager::data->currentEnergy <= before) state.SkipWithError("the ticks credited no income");
  std::sort(us.begin(), us.end());
  if (!us.empty()) {
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p90_us"] = us[us.size() * 9 / 10];
    state.counters["max_us"] = us.back();
  }
}

void BM_IncomeTick(benchmark::State& state) { RunTicks(state, false); }
BENCHMARK(BM_IncomeTick)->Unit(benchmark::kMicrosecond)->Iterations(2000)->UseManualTime();

// With the skills tab open every tick also refreshes the seven skill rows.
void BM_IncomeTickSkillsTab(benchmark::State& state) { RunTicks(state, true); }
BENCHMARK(BM_IncomeTickSkillsTab)->Unit(benchmark::kMicrosecond)->Iterations(2000)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
