// Cost of loading the record at start-up, on a real data folder: SaveManager's creation step
// (test for "Data", read it, decode it), the same when "Data" is damaged and the backup is
// used, and the whole start of the game (scene built and loaded, first frame).
#include <filesystem>
#include <fstream>

#include "game_setup.h"

namespace {

namespace fs = std::filesystem;

struct Stores {
  bench_game::Folder folder;
  platform::ManualClock clock{bench_game::kStart, 0};
  platform::FileSaveStore saves{folder.path};
  platform::FilePreferenceStore prefs{folder.path};

  platform::Services Services() {
    platform::Services s;
    s.saves = &saves;
    s.prefs = &prefs;
    s.clock = &clock;
    return s;
  }
  // Starts a scene holding only a SaveManager; true when it loaded `want`.
  bool StartSaveManager(std::unique_ptr<platform::Scene>& scene) {
    scene = std::make_unique<platform::Scene>(Services());
    scene->CreateObject("SaveManager")->AddComponent<SaveManager>();
    scene->Load();
    return SaveManager::data && SaveManager::data->player == 1;
  }
};

void BM_SaveManagerStartUp(benchmark::State& state) {
  Stores stores;
  bench_game::StoreRecord(stores.folder.path, bench_game::LateRecord());
  std::unique_ptr<platform::Scene> scene;
  for (auto _ : state) {
    if (!stores.StartSaveManager(scene)) {
      state.SkipWithError("the stored record was not loaded");
      break;
    }
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SaveManagerStartUp)->Unit(benchmark::kMicrosecond);

// "Data" cut short by a bad disk: moved aside, the backup loaded and stored again.
void BM_SaveManagerStartUpFromBackup(benchmark::State& state) {
  Stores stores;
  const std::string folder = stores.folder.path;
  std::vector<uint8_t> bytes;
  EncodeRecord(bench_game::LateRecord(), 0, bytes);
  std::ofstream(folder + "/Data.bak", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                              static_cast<std::streamsize>(bytes.size()));
  auto damage = [&] {
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().filename().string().rfind("Data.damaged", 0) == 0) fs::remove(e.path());
    std::ofstream(folder + "/Data", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size() / 2));
  };
  std::unique_ptr<platform::Scene> scene;
  for (auto _ : state) {
    state.PauseTiming();
    scene.reset();
    stores.saves.Flush();
    damage();
    state.ResumeTiming();
    if (!stores.StartSaveManager(scene)) {
      state.SkipWithError("the backup was not loaded");
      break;
    }
  }
}
BENCHMARK(BM_SaveManagerStartUpFromBackup)->Unit(benchmark::kMicrosecond);

// The game's whole start on a stored record: services, the scene of every object, the
// creation and start steps (the offline check included) and the first frame.
void BM_GameStartUp(benchmark::State& state) {
  bench_game::Folder folder;
  bench_game::StoreRecord(folder.path, bench_game::LateRecord());
  std::unique_ptr<GameHost> host;
  for (auto _ : state) {
    host = std::make_unique<GameHost>(bench_game::Options(folder.path));
    host->Frame(bench_game::kFrame);
    if (!SaveManager::data || SaveManager::data->player != 1) {
      state.SkipWithError("the stored record was not loaded");
      break;
    }
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GameStartUp)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
