// Game-thread cost of saving the record (encode and hand-off to the background writer) and
// cost of loading it back, on a real temporary folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/datetime.h"
#include "platform/file_stores.h"
#include "platform/scene.h"
#include "record/record_codec.h"
#include "record/save_manager.h"

namespace {

// A data folder that is removed when the benchmark ends.
struct Folder {
  std::string path;
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tumble-bench-XXXXXX").string();
    path = mkdtemp(pattern.data()) ? pattern : std::string(".");
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// A loaded scene with a SaveManager on file stores, a gymnast chosen.
struct Game {
  Folder folder;
  platform::ManualClock clock{platform::ManualClock::kDefaultStart, 2 * 3600 * platform::kTicksPerSecond};
  platform::FileSaveStore saves{folder.path};
  platform::FilePreferenceStore prefs{folder.path};
  std::unique_ptr<platform::Scene> scene;

  Game() {
    platform::Services s;
    s.saves = &saves;
    s.prefs = &prefs;
    s.clock = &clock;
    scene = std::make_unique<platform::Scene>(s);
    scene->CreateObject("SaveManager")->AddComponent<SaveManager>();
    scene->Load();
    SaveManager::data->player = 1;
    SaveManager::data->currentEnergy = 100000000000;
  }
};

void BM_SaveGameData(benchmark::State& state) {
  Game game;
  int64_t energy = 0;
  for (auto _ : state) {
    SaveManager::data->currentEnergy = ++energy;
    SaveManager::SaveGameData();
  }
  game.saves.Flush();
  state.counters["files_written"] = static_cast<double>(game.saves.writesCompleted());
}
BENCHMARK(BM_SaveGameData);

void BM_EncodeRecord(benchmark::State& state) {
  SaveGameData record(platform::ManualClock::kDefaultStart);
  std::vector<uint8_t> buffer;
  for (auto _ : state) {
    ++record.currentEnergy;
    EncodeRecord(record, 0, buffer);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(buffer.size()));
}
BENCHMARK(BM_EncodeRecord);

// Reading "Data" from the folder and decoding it, as a start-up does.
void BM_LoadAndDecodeRecord(benchmark::State& state) {
  Game game;
  SaveManager::SaveGameData();
  game.saves.Flush();
  std::vector<uint8_t> bytes;
  SaveGameData record(0);
  RecordError error;
  for (auto _ : state) {
    game.saves.Load("Data", bytes);
    if (!DecodeRecord(bytes, 0, record, error)) state.SkipWithError(error.ToString().c_str());
    benchmark::DoNotOptimize(record.currentEnergy);
  }
}
BENCHMARK(BM_LoadAndDecodeRecord);

void BM_DecodeRecord(benchmark::State& state) {
  std::vector<uint8_t> bytes;
  EncodeRecord(SaveGameData(platform::ManualClock::kDefaultStart), 0, bytes);
  SaveGameData record(0);
  RecordError error;
  for (auto _ : state) {
    if (!DecodeRecord(bytes, 0, record, error)) state.SkipWithError(error.ToString().c_str());
    benchmark::DoNotOptimize(record.currentEnergy);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeRecord);

}  // namespace

BENCHMARK_MAIN();
