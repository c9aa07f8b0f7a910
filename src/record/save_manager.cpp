/*
 * At start-up one record is decoded from the save store, or made new, and published through a
 * static pointer that the rest of the game reads and changes. Saving and replacing encode that
 * same object into one shared buffer and hand the bytes to the store. Both check the statics
 * first, so they have no effect until Awake has run. Once a replacement is written, a flag blocks
 * further saves, because the live record would otherwise overwrite it before the restart.
 */
#include "record/save_manager.h"

#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/stores.h"
#include "record/copy_recovery.h"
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
  // Only the manager that is still the live one clears the statics; one destroyed after a newer
  // Awake must leave the newer pointers alone. data has to go too, since record_ frees the object
  // it points to right after this body.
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
  auto record = fresh();
  const int good = LoadStoredRecord(*s.saves, UtcOffset(s), s.log, *record, buffer_);
  return good >= 0 ? std::move(record) : fresh();
}

int SaveManager::LoadStoredRecord(platform::ISaveStore& saves, int64_t utcOffsetTicks, platform::ILog* log,
                                  ::SaveGameData& record, std::vector<uint8_t>& bytes) {
  // The record, then each backup from the newest: the first that reads back whole is used.
  return LoadNewestSoundCopy(
      saves, kRecordId, bytes,
      [&](int copy, std::span<const uint8_t> stored, std::string& why) {
        RecordError error;
        if (!DecodeRecord(stored, utcOffsetTicks, record, error)) {
          why = error.ToString();
          return false;
        }
        // Values no play could have given are brought back into range, and said so once.
        const std::vector<std::string_view> clamped = ClampToRanges(record);
        if (!clamped.empty() && log) {
          std::string names;
          for (std::string_view n : clamped) names += std::string(names.empty() ? "" : ", ") + std::string(n);
          log->Log("save: " + CopyName(kRecordId, copy) + " held values out of range, brought into range: " + names);
        }
        return true;
      },
      log, "save", "record", "started a new record");
}

void SaveManager::SaveGameData() {
  if (!instance || !data || data->player <= 0 || instance->replaced_) return;
  const platform::Services& s = instance->scene().services;
  if (!s.saves) return;
  EncodeRecord(*data, UtcOffset(s), instance->buffer_);
  s.saves->Save(kRecordId, instance->buffer_);
}

std::string SaveManager::ReplaceRecord(std::span<const uint8_t> replacement, const std::string& label) {
  if (!instance || !data) return "the game has no record";
  const platform::Services& s = instance->scene().services;
  if (!s.saves) return "the game keeps no record";
  if (instance->replaced_) return "the record was replaced already";
  // The live record is encoded here because progress since the last save exists only in memory. An
  // empty name from KeepCopy counts as failure and ends the call before Restore can overwrite the
  // stored record.
  if (data->player > 0) {
    EncodeRecord(*data, UtcOffset(s), instance->buffer_);
    const std::string kept = s.saves->KeepCopy(kRecordId, instance->buffer_, label);
    if (kept.empty()) return "the current progress could not be kept, so nothing was changed";
    Log(s, "save: the record was kept as \"" + kept + "\" before it was replaced");
  }
  if (!s.saves->Restore(kRecordId, replacement)) return "the new record could not be written, so nothing was changed";
  // Set only after Restore has succeeded, since after the earlier returns saving must go on
  // working, and before Restart, so that a save made while the game shuts down is already refused.
  instance->replaced_ = true;
  if (s.app) s.app->Restart();
  return "";
}

std::vector<uint8_t> SaveManager::NewRecordBytes() {
  std::vector<uint8_t> bytes;
  // Works without a live manager too; the creation time and the offset are then both 0.
  platform::IClock* clock = instance ? instance->scene().services.clock : nullptr;
  EncodeRecord(::SaveGameData(clock ? clock->NowLocalTicks() : 0), clock ? clock->UtcOffsetTicks() : 0, bytes);
  return bytes;
}
