#include "record/save_manager.h"

#include <string>

#include "platform/scene.h"
#include "platform/stores.h"
#include "record/record_codec.h"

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
  if (!s.saves || !s.saves->Exists(kRecordId)) return fresh();

  const int64_t offset = UtcOffset(s);
  auto record = fresh();
  RecordError error;
  std::string problem;
  if (!s.saves->Load(kRecordId, buffer_)) {
    problem = "cannot be read";
  } else if (!DecodeRecord(buffer_, offset, *record, error)) {
    problem = "is damaged (" + error.ToString() + ")";
  } else {
    return record;
  }

  // Keep the damaged bytes for inspection and continue from the backup if it is sound.
  const std::string aside = s.saves->MoveAside(kRecordId);
  std::string line = std::string("save: record \"") + kRecordId + "\" " + problem + "; " +
                     (aside.empty() ? "it could not be moved aside" : "moved aside as \"" + aside + "\"");
  RecordError backupError;
  if (s.saves->LoadBackup(kRecordId, buffer_) && DecodeRecord(buffer_, offset, *record, backupError)) {
    // Store the recovered record at once so that the next start finds it (only once the
    // damaged file is out of the way, so that its bytes are never overwritten).
    if (!aside.empty()) s.saves->Save(kRecordId, buffer_);
    Log(s, line + "; loaded the backup");
    return record;
  }
  Log(s, line + "; started a new record");
  return fresh();
}

void SaveManager::SaveGameData() {
  if (!instance || !data || data->player <= 0) return;
  const platform::Services& s = instance->scene().services;
  if (!s.saves) return;
  EncodeRecord(*data, UtcOffset(s), instance->buffer_);
  s.saves->Save(kRecordId, instance->buffer_);
}
