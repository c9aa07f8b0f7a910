#pragma once
// Owner of the one live record: loads or creates it at start-up and saves it on request.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/services.h"
#include "platform/stores.h"
#include "record/save_game_data.h"

class SaveManager : public platform::Component {
 public:
  // The identifier of the record in the save store.
  static constexpr const char* kRecordId = "Data";

  // The live record, owned by the live SaveManager; null while there is none.
  static ::SaveGameData* data;
  // The live SaveManager; null while there is none.
  static SaveManager* instance;

  // When true at start-up, the stored record, its backup and every preference key are
  // erased first, so the game starts from a new record. Not saved.
  bool deleteSave = false;

  SaveManager() = default;
  ~SaveManager() override;

  // Loads the stored record, or creates a new one. When "Data" is missing or cannot be
  // read, the newest backup that reads back is used and written back as "Data"; every copy
  // that could not be read is kept under a new name (its bytes never overwritten); a new
  // record starts only when no copy is sound. One log line tells what happened.
  void Awake() override;

  // Hands the live record to the save store under "Data" when a gymnast has been chosen
  // (data->player > 0); does nothing otherwise. Encodes here; the store writes later.
  static void SaveGameData();

  // Ends this run's record so that the game starts again from `replacement` (the stored bytes
  // of a record): the live record, with its progress up to now, is first kept under a name that
  // nothing writes to ("Data.<label>-<UTC time>"; nothing to keep before a gymnast is chosen),
  // then `replacement` is written as "Data" in one step, and the application is asked to start
  // the game again. From then on this run saves no record. Returns an empty string, or what went
  // wrong; then nothing was replaced and play goes on.
  static std::string ReplaceRecord(std::span<const uint8_t> replacement, const std::string& label);
  // Reads the stored record of `saves` as a start-up does: the newest copy that reads back whole
  // is decoded into `record` (its values brought into range) with its stored bytes in `bytes`,
  // every damaged copy is kept aside, a backup used is written back as "Data", and one line on
  // `log` tells what happened. Returns the copy used (0 "Data" itself), or -1 when none is sound
  // (then `record` holds nothing to use).
  static int LoadStoredRecord(platform::ISaveStore& saves, int64_t utcOffsetTicks, platform::ILog* log,
                              ::SaveGameData& record, std::vector<uint8_t>& bytes);
  // The stored bytes of a new record created now, as at a first start.
  static std::vector<uint8_t> NewRecordBytes();
  // Whether this run's record was replaced (and is no longer saved).
  static bool Replaced() { return instance && instance->replaced_; }

 private:
  // Creates, loads or recovers the record.
  std::unique_ptr<::SaveGameData> LoadOrCreate();

  std::unique_ptr<::SaveGameData> record_;
  std::vector<uint8_t> buffer_;  // reused by every save
  bool replaced_ = false;
};
