#pragma once
// File-backed stores in the application's data folder.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/services.h"
#include "platform/stores.h"

namespace platform {

// The data folder path as the stores use it: every backslash turned into a slash.
std::string NormalizeDataPath(std::string path);

// Reads the file at `path` when it is a regular file of at most `maxBytes` bytes (never
// reading more, never waiting on a pipe or device). Anything else there is unreadable.
LoadResult ReadFileLimited(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out);

// Writes `bytes` as the file `name` of `folder`: a new temporary file with a unique name,
// created exclusively and never through a link, synced and renamed over `name`. Returns an
// empty string or what went wrong; `status` (when given) receives the kind of failure.
// Without `sync` the file is not forced onto the device (for folders thrown away afterwards).
std::string WriteFileAtomic(const std::string& folder, const std::string& name, std::span<const uint8_t> bytes,
                            SaveStatus* status = nullptr, bool sync = true);

// A temporary name for a file or folder made from `name`, which no other write of this process
// or any other uses at the same time (".NAME.tmp-PID-N").
std::string TemporaryName(const std::string& name);

// Creates a new empty folder in `folder` with a temporary name made from `name`, exclusively
// (never an existing folder or a link). Returns its path, or empty with `error`.
std::string CreateTemporaryFolder(const std::string& folder, const std::string& name, std::string& error);

// Creates the folder `path` and those above it that are missing. Returns an empty string or
// what went wrong (also when `path` is something other than a folder).
std::string CreateFolders(const std::string& path);

// Whether `name` names a file right inside a folder: not empty, not "." or "..", no slash or
// backslash (the data folder's path turns a backslash into a slash) and no control character
// (a NUL would end the name early).
bool IsPlainFileName(std::string_view name);

// The names in `folder` but "." and "..", in no particular order; none when it cannot be read.
std::vector<std::string> FolderEntries(const std::string& folder);

// Removes temporary files that writes cut off by a crash left in `folder`.
void RemoveStaleTemporaryFiles(const std::string& folder);

// The kind of save failure an errno value stands for.
SaveStatus SaveStatusOfErrno(int error);

// An advisory lock on the data folder, so that only one copy of the game uses it at a time.
// The system releases it when the process ends, however it ends.
class FolderLock {
 public:
  // Takes the lock of `folder` (which must exist). Null when another process holds it or
  // the lock file cannot be opened (also when `folder` is not there); `error` then says which.
  // Only a folder nobody may write to, holding no lock file, is used without a lock.
  static std::unique_ptr<FolderLock> Acquire(const std::string& folder, std::string& error);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // The lock file's name in the folder.
  static constexpr const char* kFileName = "tumble.lock";

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

// Records as files named by their identifier in one folder (created if needed). Each save
// writes a temporary file in the folder, syncs it and renames it over the record, so a
// crash leaves the old or the new record, never a mix. In background mode one writer
// thread does the file work and Save only copies the bytes; in immediate mode Save writes
// before returning (for platforms without threads). Flush also syncs the folder and makes
// each record saved since the previous Flush its newest backup "<id>.bak", the older ones
// moving on to "<id>.bak.1", "<id>.bak.2". A write failure leaves the previous record in
// place, sets Status() at once, and is reported to `log` once per kind of failure (on the
// thread that calls Save or Flush); the first good write after failures is reported too.
// Files larger than `maxBytes` are unreadable. Stale temporary files are removed at start.
class FileSaveStore : public ISaveStore {
 public:
  enum class Mode { background, immediate };

  // Backups kept of each record.
  static constexpr int kBackups = 3;

  explicit FileSaveStore(std::string folder, Mode mode = Mode::background, ILog* log = nullptr,
                         size_t maxBytes = 1 << 16);
  // Writes what is pending (as Flush does) and stops the writer.
  ~FileSaveStore() override;
  FileSaveStore(const FileSaveStore&) = delete;
  FileSaveStore& operator=(const FileSaveStore&) = delete;

  bool Exists(const std::string& id) override;
  void Save(const std::string& id, std::span<const uint8_t> bytes) override;
  void Delete(const std::string& id) override;
  int CopyCount() const override { return 1 + kBackups; }
  LoadResult LoadCopy(const std::string& id, int copy, std::vector<uint8_t>& out) override;
  std::string SetAside(const std::string& id, int copy, bool leaveInPlace) override;
  std::string KeepCopy(const std::string& id, std::span<const uint8_t> bytes, const std::string& label) override;
  bool Restore(const std::string& id, std::span<const uint8_t> bytes) override;
  SaveStatus Status() override;
  void Flush() override;
  // Drops every save not yet written (what is on the device stays as it is).
  void DiscardPending();
  // A failure beneath the files that only the backend knows of (a browser that keeps nothing
  // of what is written): Status() reports it until it is set back to ok.
  void SetDeviceStatus(SaveStatus status);

  const std::string& folder() const { return folder_; }
  // Path of the file that holds `id` (a plain file name).
  std::string PathOf(const std::string& id) const { return folder_ + "/" + id; }
  // File name of copy `copy` of `id`: "Data", "Data.bak", "Data.bak.1", ...
  static std::string CopyName(const std::string& id, int copy);
  // Path of the newest backup of `id`.
  std::string BackupPathOf(const std::string& id) const { return PathOf(CopyName(id, 1)); }
  // While held, the writer starts no new write; saves collect (newest winning) until
  // released. Flush, MoveAside and the destructor release the hold first.
  void HoldWrites(bool hold);
  // Record files written so far (each a complete replace).
  uint64_t writesCompleted();
  // Whether the writer's record writes and flushes sync the files and the folder (the default).
  // A folder that is removed when the run ends needs no syncing: its files are written and
  // renamed the same way, only never forced onto the device.
  void SetDurable(bool durable) { durable_ = durable; }

 private:
  struct Slot {
    std::vector<uint8_t> pending;   // newest bytes not yet taken by the writer
    std::vector<uint8_t> written;   // bytes of the last completed write
    bool hasPending = false;
    bool inFlight = false;
    bool savedSinceBackup = false;
    SaveStatus status = SaveStatus::ok;  // how its newest write ended
  };
  // Does one piece of file work (a pending write, else a requested flush) with `lock`
  // released while on the device; false when there was nothing to do.
  bool WorkOnce(std::unique_lock<std::mutex>& lock);
  void WriterLoop();
  // Lets the writer finish everything pending for `id` (all ids when empty).
  void WaitIdle(std::unique_lock<std::mutex>& lock, const std::string& id);
  void ReportErrors(std::unique_lock<std::mutex>& lock);
  // Notes the outcome of one write (of `slot`'s record, or of the backups when null); failures
  // are queued for the log once per kind.
  void Note(Slot* slot, SaveStatus status, const std::string& error);

  const std::string folder_;
  const Mode mode_;
  ILog* const log_;
  const size_t maxBytes_;
  std::mutex mutex_;
  std::condition_variable wake_;  // work for the writer
  std::condition_variable done_;  // the writer finished a piece of work
  std::map<std::string, Slot> slots_;
  std::vector<uint8_t> work_;  // the buffer the writer is writing
  std::vector<std::string> errors_;
  SaveStatus status_ = SaveStatus::ok;
  SaveStatus device_ = SaveStatus::ok;
  SaveStatus logged_ = SaveStatus::ok;  // the failure last written to the log
  uint64_t flushRequested_ = 0;
  uint64_t flushDone_ = 0;
  uint64_t writes_ = 0;
  bool renamedSinceSync_ = false;  // a record was renamed into place since the folder was last synced
  bool hold_ = false;
  bool stop_ = false;
  std::atomic<bool> durable_{true};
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
  void SetInts(const std::vector<std::pair<std::string, int32_t>>& values) override;
  void DeleteAll() override;

  // The file's name in the folder.
  static constexpr const char* kFileName = "Preferences";
  std::string path() const { return folder_ + "/" + kFileName; }
  // A larger preference file is not read.
  static constexpr size_t kMaxBytes = 1 << 16;

 private:
  // Sets the value in memory; whether it changed.
  bool Put(const std::string& key, int32_t value);
  void Write();

  const std::string folder_;
  ILog* const log_;
  std::map<std::string, int32_t> values_;
};

}  // namespace platform
