#pragma once
// Owner of the one live record: loads or creates it at start-up and saves it on request.
#include <cstdint>
#include <memory>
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

  // Loads the stored record, or creates a new one. A stored record that cannot be read is
  // moved aside under a new name (its bytes kept), the newest readable backup is used
  // when there is one, and one log line tells what happened.
  void Awake() override;

  // Hands the live record to the save store under "Data" when a gymnast has been chosen
  // (data->player > 0); does nothing otherwise. Encodes here; the store writes later.
  static void SaveGameData();

 private:
  // Creates, loads or recovers the record.
  std::unique_ptr<::SaveGameData> LoadOrCreate();

  std::unique_ptr<::SaveGameData> record_;
  std::vector<uint8_t> buffer_;  // reused by every save
};
