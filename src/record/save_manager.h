#pragma once
// Owner of the one live record: loads or creates it at start-up and saves it on request.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"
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

 private:
  // Creates, loads or recovers the record.
  std::unique_ptr<::SaveGameData> LoadOrCreate();
  // How the log names copy `copy` of the record: "Data", "Data.bak", "Data.bak.1", ...
  static std::string CopyName(int copy);

  std::unique_ptr<::SaveGameData> record_;
  std::vector<uint8_t> buffer_;  // reused by every save
};
