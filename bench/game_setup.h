#pragma once
// The whole game in the headless host on a fresh data folder, for the benchmarks: a stored
// record written before the start, the first touch, and the checks that the game is where a
// benchmark wants it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/host.h"
#include "economy/xp_manager.h"
#include "performance/game_scene_manager.h"
#include "platform/datetime.h"
#include "platform/file_stores.h"
#include "platform/scene.h"
#include "record/record_codec.h"
#include "record/record_fields.h"
#include "record/save_manager.h"

namespace bench_game {

inline constexpr float kFrame = 1.f / 60.f;
inline constexpr int64_t kStart = platform::ManualClock::kDefaultStart;

// A data folder on the disk the game would use, removed at the end.
struct Folder {
  std::string path;
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tumble-bench-XXXXXX").string();
    path = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~Folder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
};

// A player deep into a run: gymnast chosen, every move unlocked at `moveLevel`, skills at 50,
// on the top level, left at the moment the game starts (so no offline award waits).
inline SaveGameData LateRecord(int32_t moveLevel = 200) {
  SaveGameData r(kStart);
  r.player = 1;
  r.currentLevel = 5;
  r.currentEnergy = 5'000'000'000;
  r.currency = 100000;
  r.holdPowerLevel = 5;
  r.strength = r.flexibility = r.balance = r.power = r.focus = r.discipline = r.dedication = 50;
  for (const FieldInfo& f : RecordFields()) {
    if (f.kind == FieldKind::boolean && f.name.starts_with("anim_")) f.In<bool>(r) = true;
    if (f.kind == FieldKind::int32 && f.name.ends_with("Level") && f.name != "currentLevel" &&
        f.name != "holdPowerLevel")
      f.In<int32_t>(r) = moveLevel;
  }
  r.notifyPrestige_L1 = r.notifyPrestige_L2 = r.notifyPrestige_L3 = r.notifyPrestige_L4 = true;
  r.rateGameCount = 2;
  return r;
}

// Stores `record` as "Data" in `folder`, as the game would have.
inline void StoreRecord(const std::string& folder, const SaveGameData& record) {
  std::vector<uint8_t> bytes;
  EncodeRecord(record, 0, bytes);
  platform::FileSaveStore store(folder, platform::FileSaveStore::Mode::immediate);
  store.Save(SaveManager::kRecordId, bytes);
  store.Flush();
}

inline HostOptions Options(const std::string& folder) {
  HostOptions o;
  o.dataDir = folder;
  o.seed = 11;
  o.culture = "en-US";
  o.clockTicks = kStart;
  o.utcOffsetTicks = 0;
  return o;
}

// The game started on `folder` and playing after its first touch.
inline std::unique_ptr<GameHost> StartPlaying(const std::string& folder) {
  auto host = std::make_unique<GameHost>(Options(folder));
  host->Frame(kFrame);
  platform::Input& in = host->scene().input;
  in.pointerDown = in.pointerHeld = true;
  in.touchesBegan = 1;
  host->Frame(kFrame);
  in.pointerHeld = false;
  in.pointerUp = true;
  host->Frame(kFrame);
  return host;
}

inline bool Playing() {
  return GameSceneManager::instance && GameSceneManager::instance->gameState == GameState::playing;
}

// Buys all six boosts and winds their timers back (they count up to the boost's duration)
// so that they run for a day of frames.
inline void RunAllBoosts() {
  XPManager& xp = *XPManager::instance;
  for (int b = 1; b <= 6; ++b) {
    xp.BuyBoost(b);
    xp.BoostTimer(b) = -86400.f;
  }
}

inline bool AllBoostsRunning() {
  for (int b = 1; b <= 6; ++b)
    if (!XPManager::instance->BoostActive(b)) return false;
  return true;
}

}  // namespace bench_game
