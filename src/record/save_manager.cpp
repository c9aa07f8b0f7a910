#include "record/save_manager.h"

#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/stores.h"
#include "record/record_codec.h"
#include "record/record_fields.h"

::SaveGameData* SaveManager::data = nullptr;
SaveManager* SaveManager::instance = nullptr;

namespace {

int64_t UtcOffset(const platform::Services& s) { return s.clock ? s.clock->UtcOffsetTicks() : 0; }

void Log(const platform::Services& s, const std::string& line) {
  if (s.log) s.log->Log(line);
}

}  // namespace

SaveManager::~SaveManager() {
  if (instance == this) {
    instance = nullptr;
    data = nullptr;
  }
}

void SaveManager::Awake() {
  instance = this;
  record_ = LoadOrCreate();
  data = record_.get();
}

std::unique_ptr<::SaveGameData> SaveManager::LoadOrCreate() {
  const platform::Services& s = scene().services;
  auto fresh = [&] { return std::make_unique<::SaveGameData>(s.clock ? s.clock->NowLocalTicks() : 0); };

  if (deleteSave) {
    if (s.prefs) s.prefs->DeleteAll();
    if (s.saves) s.saves->Delete(kRecordId);
  }
  if (!s.saves) return fresh();
  platform::ISaveStore& saves = *s.saves;
  const int64_t offset = UtcOffset(s);

  // The record, then each backup from the newest: the first that reads back whole is used.
  // Every copy that was there but could not be used is noted, to be kept aside.
  auto record = fresh();
  std::vector<int> damaged;
  std::string problems;
  int good = -1;
  for (int copy = 0; copy < saves.CopyCount() && good < 0; ++copy) {
    RecordError error;
    const platform::LoadResult result = saves.LoadCopy(kRecordId, copy, buffer_);
    if (result == platform::LoadResult::missing) continue;
    if (result == platform::LoadResult::loaded && DecodeRecord(buffer_, offset, *record, error)) {
      good = copy;
      break;
    }
    damaged.push_back(copy);
    problems += std::string(problems.empty() ? "" : "; ") + CopyName(copy) + " " +
                (result == platform::LoadResult::unreadable ? "is not a readable record file"
                                                            : "is damaged (" + error.ToString() + ")");
  }
  if (good >= 0) {
    // Values no play could have given are brought back into range, and said so once.
    const std::vector<std::string_view> clamped = ClampToRanges(*record);
    if (!clamped.empty()) {
      std::string names;
      for (std::string_view n : clamped) names += std::string(names.empty() ? "" : ", ") + std::string(n);
      Log(s, "save: " + CopyName(good) + " held values out of range, brought into range: " + names);
    }
  }
  if (good == 0) return record;
  if (good < 0 && damaged.empty()) return fresh();  // a first start

  // Keep every damaged copy under a new name first, then write the recovered record over
  // "Data" in one step. A damaged "Data" that is a readable file is copied, not moved, and
  // the backup used is never touched: a kill at any moment leaves a sound copy to load.
  std::string line = "save: " + (problems.empty() ? CopyName(0) + " is missing" : problems);
  for (int copy : damaged) {
    const std::string aside = saves.SetAside(kRecordId, copy, /*leaveInPlace=*/copy == 0 && good > 0);
    line += "; " + CopyName(copy) + (aside.empty() ? " could not be kept" : " kept as \"" + aside + "\"");
  }
  if (good > 0) {
    const bool stored = saves.Restore(kRecordId, buffer_);
    Log(s, line + "; loaded " + CopyName(good) + (stored ? "" : " (it could not be stored as " + CopyName(0) + ")"));
    return record;
  }
  Log(s, line + "; started a new record");
  return fresh();
}

std::string SaveManager::CopyName(int copy) {
  if (copy == 0) return kRecordId;
  return std::string(kRecordId) + (copy == 1 ? ".bak" : ".bak." + std::to_string(copy - 1));
}

void SaveManager::SaveGameData() {
  if (!instance || !data || data->player <= 0) return;
  const platform::Services& s = instance->scene().services;
  if (!s.saves) return;
  EncodeRecord(*data, UtcOffset(s), instance->buffer_);
  s.saves->Save(kRecordId, instance->buffer_);
}
