#pragma once
// File-backed stores in the application's data folder.
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services.h"
#include "platform/stores.h"

namespace platform {

// The data folder path as the stores use it: every backslash turned into a slash.
std::string NormalizeDataPath(std::string path);

// Records as files named by their identifier in one folder (created if needed). Each save
// writes a temporary file in the folder, syncs it and renames it over the record, so a
// crash leaves the old or the new record, never a mix. In background mode one writer
// thread does the file work and Save only copies the bytes; in immediate mode Save writes
// before returning (for platforms without threads). Flush also syncs the folder and copies
// each record saved since the previous Flush to "<id>.bak". Write failures are reported to
// `log` (on the thread that calls Flush) and leave the previous record in place.
class FileSaveStore : public ISaveStore {
 public:
  enum class Mode { background, immediate };

  explicit FileSaveStore(std::string folder, Mode mode = Mode::background, ILog* log = nullptr);
  // Writes what is pending (as Flush does) and stops the writer.
  ~FileSaveStore() override;
  FileSaveStore(const FileSaveStore&) = delete;
  FileSaveStore& operator=(const FileSaveStore&) = delete;

  bool Exists(const std::string& id) override;
  bool Load(const std::string& id, std::vector<uint8_t>& out) override;
  void Save(const std::string& id, std::span<const uint8_t> bytes) override;
  void Delete(const std::string& id) override;
  std::string MoveAside(const std::string& id) override;
  bool LoadBackup(const std::string& id, std::vector<uint8_t>& out) override;
  void Flush() override;

  const std::string& folder() const { return folder_; }
  // Path of the file that holds `id` (a plain file name).
  std::string PathOf(const std::string& id) const { return folder_ + "/" + id; }
  // Path of the backup of `id`.
  std::string BackupPathOf(const std::string& id) const { return PathOf(id) + ".bak"; }
  // While held, the writer starts no new write; saves collect (newest winning) until
  // released. Flush, MoveAside and the destructor release the hold first.
  void HoldWrites(bool hold);
  // Record files written so far (each a complete replace).
  uint64_t writesCompleted();

 private:
  struct Slot {
    std::vector<uint8_t> pending;   // newest bytes not yet taken by the writer
    std::vector<uint8_t> written;   // bytes of the last completed write
    bool hasPending = false;
    bool inFlight = false;
    bool savedSinceBackup = false;
  };
  // Does one piece of file work (a pending write, else a requested flush) with `lock`
  // released while on the device; false when there was nothing to do.
  bool WorkOnce(std::unique_lock<std::mutex>& lock);
  void WriterLoop();
  // Lets the writer finish everything pending for `id` (all ids when empty).
  void WaitIdle(std::unique_lock<std::mutex>& lock, const std::string& id);
  void ReportErrors(std::unique_lock<std::mutex>& lock);

  const std::string folder_;
  const Mode mode_;
  ILog* const log_;
  std::mutex mutex_;
  std::condition_variable wake_;  // work for the writer
  std::condition_variable done_;  // the writer finished a piece of work
  std::map<std::string, Slot> slots_;
  std::vector<uint8_t> work_;  // the buffer the writer is writing
  std::vector<std::string> errors_;
  uint64_t flushRequested_ = 0;
  uint64_t flushDone_ = 0;
  uint64_t writes_ = 0;
  bool hold_ = false;
  bool stop_ = false;
  std::thread writer_;
};

// Preferences as "key=value" lines in the file "Preferences" of the data folder, rewritten
// whole (temporary file and rename) on each change. Unreadable lines are skipped on load.
// Keys must be non-empty and hold no line break; other keys are not stored.
class FilePreferenceStore : public IPreferenceStore {
 public:
  explicit FilePreferenceStore(std::string folder, ILog* log = nullptr);

  bool HasKey(const std::string& key) override;
  int32_t GetInt(const std::string& key, int32_t fallback = 0) override;
  void SetInt(const std::string& key, int32_t value) override;
  void DeleteAll() override;

  std::string path() const { return folder_ + "/Preferences"; }

 private:
  void Write();

  const std::string folder_;
  ILog* const log_;
  std::map<std::string, int32_t> values_;
};

}  // namespace platform
