/*
 * Keeps save records and integer preferences as files, replacing each file whole through a
 * temporary file and a rename. FileSaveStore::Save puts bytes in a slot; WorkOnce, run by the
 * writer thread or by the caller in immediate mode, moves them to `work_` and writes them with the
 * mutex released. Flush first lets the records finish, then has WorkOnce refresh the backups.
 * Slots, flags and queued errors are shared under `mutex_`, with `wake_` signalling the writer and
 * `done_` the waiting callers. FilePreferenceStore reads its file once when constructed and
 * rewrites it on the calling thread whenever a value changes.
 */
#include "platform/file_stores.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/file.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>
#include <utility>

#include "platform/digits.h"

namespace platform {
namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

// A rename or removal is an entry in the folder, so syncing the file alone does not make it last
// through a power cut. This is best effort: a folder that cannot be opened is passed over in
// silence.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes all of `bytes` to `fd`; 0 or the errno of the failure.
int WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A signal can interrupt the call before anything is written; that is no failure, so the same
    // range is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // A write that takes no bytes and reports no error would loop forever, so it is treated as a
    // full disk.
    if (n == 0) return ENOSPC;
    // A write may take only part of the range, and the next turn goes on from there.
    done += static_cast<size_t>(n);
  }
  return 0;
}

// Whether `name` is one TemporaryName makes, or the fixed one of older versions.
bool IsTemporaryName(std::string_view name) {
  // Whatever matches here is deleted by RemoveStaleTemporaryFiles, so a file meant to stay must
  // not start with a dot and contain ".tmp-" or end in ".tmp".
  if (name.size() < 6 || name[0] != '.') return false;
  if (name.ends_with(".tmp")) return true;
  return name.find(".tmp-") != std::string_view::npos;
}

bool PresentAt(const std::string& path) {
  struct stat st;
  // lstat looks at the name itself, so a link whose target is gone still counts as present.
  return ::lstat(path.c_str(), &st) == 0;
}

// "<id>.<label>-YYYYMMDDTHHMMSSZ", with "-2", "-3" ... appended while the name is taken.
std::string UniqueAsideName(const std::string& folder, const std::string& id, const std::string& label = "damaged") {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  const std::string stamp = Digits(utc.tm_year + 1900LL, 4) + Digits(utc.tm_mon + 1, 2) + Digits(utc.tm_mday, 2) + "T" +
                            Digits(utc.tm_hour, 2) + Digits(utc.tm_min, 2) + Digits(utc.tm_sec, 2) + "Z";
  const std::string base = id + "." + label + "-" + stamp;
  std::string name = base;
  // Two files put aside within the same second share a stamp, so the second one gets "-2" at its
  // end.
  for (int n = 2; PresentAt(folder + "/" + name); ++n) name = base + "-" + std::to_string(n);
  return name;
}

}  // namespace

// The process id keeps names of different running processes apart and the atomic counter those of
// threads in one process. For "slot" in process 123 the first name is ".slot.tmp-123-1".
std::string TemporaryName(const std::string& name) {
  static std::atomic<uint64_t> counter{0};
  return "." + name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

std::string CreateTemporaryFolder(const std::string& folder, const std::string& name, std::string& error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string path = folder + "/" + TemporaryName(name);
    if (::mkdir(path.c_str(), 0777) == 0) return path;
    // Only a taken name is worth another attempt, as the next TemporaryName differs; any other
    // failure would just repeat.
    if (errno != EEXIST) {
      error = "cannot create " + path + ": " + ErrnoText(errno);
      return "";
    }
  }
  error = "cannot create a temporary folder in " + folder + ": every name is taken";
  return "";
}

// Groups the failures a player can act on, no room left or no permission to write, apart from all
// the rest.
SaveStatus SaveStatusOfErrno(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return SaveStatus::diskFull;
    case EROFS:
    case EACCES:
    case EPERM: return SaveStatus::readOnly;
    default: return SaveStatus::failed;
  }
}

LoadResult ReadFileLimited(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out) {
  // Without O_NONBLOCK, opening a fifo that has no writer would hang here, before the check for a
  // regular file below could turn it down.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  // `missing` means that nothing bears the name. A link to a target that is gone also gives
  // ENOENT, but PresentAt finds the link, so it counts as unreadable.
  if (fd < 0) return errno == ENOENT && !PresentAt(path) ? LoadResult::missing : LoadResult::unreadable;
  struct stat st;
  // The checks are made on the open descriptor, so they hold for the very file that is read even
  // if the name is given to another one meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
      static_cast<uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return LoadResult::unreadable;
  }
  // One byte more than allowed, to notice a file that grew since fstat.
  std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size) + 1);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return LoadResult::unreadable;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
    if (done > maxBytes) break;
  }
  ::close(fd);
  if (done > maxBytes) return LoadResult::unreadable;
  bytes.resize(done);
  // `out` is changed only on success; after any other result the caller still has its old
  // contents.
  out = std::move(bytes);
  return LoadResult::loaded;
}

std::string WriteFileAtomic(const std::string& folder, const std::string& name, std::span<const uint8_t> bytes,
                            SaveStatus* status, bool sync) {
  const std::string path = folder + "/" + name;
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    // The temporary file lies in the same folder as its target because a rename cannot cross file
    // systems, and within one it replaces the old file in a single step. Readers see the old
    // contents or the new, never a part.
    temp = folder + "/" + TemporaryName(name);
    // O_EXCL refuses a name that already exists, so no other file is opened and overwritten; the
    // loop then takes the next name.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    const int e = errno;
    if (status) *status = SaveStatusOfErrno(e);
    return "cannot create " + temp + ": " + ErrnoText(e);
  }
  std::string error;
  int e = WriteAll(fd, bytes);
  if (e != 0) error = "cannot write " + temp + ": " + ErrnoText(e);
  // The contents must reach the disk before the rename does, or a power cut could leave the final
  // name on an incomplete file. The rename itself is not synced here: callers that need that call
  // SyncFolder.
  if (error.empty() && sync && ::fsync(fd) != 0) error = "cannot sync " + temp + ": " + ErrnoText(e = errno);
  // Some file systems report a failed write only on close, so the result counts, but it does not
  // replace an earlier error.
  if (::close(fd) != 0 && error.empty()) error = "cannot close " + temp + ": " + ErrnoText(e = errno);
  if (error.empty() && ::rename(temp.c_str(), path.c_str()) != 0)
    error = "cannot rename " + temp + " to " + path + ": " + ErrnoText(e = errno);
  if (!error.empty()) {
    ::unlink(temp.c_str());
    if (status) *status = SaveStatusOfErrno(e);
  } else if (status) {
    *status = SaveStatus::ok;
  }
  return error;
}

void RemoveStaleTemporaryFiles(const std::string& folder) {
  // The names are collected in full before the first one is removed, so deleting does not disturb
  // the folder listing.
  for (const std::string& name : FolderEntries(folder))
    if (IsTemporaryName(name)) ::unlink((folder + "/" + name).c_str());  // a link itself, never its target
}

std::string CreateFolders(const std::string& path) {
  struct stat st;
  if (path.empty()) return "";
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? "" : path + " is not a folder";
  const size_t slash = path.find_last_of('/');
  // The parents are made first: "/a/b" calls itself with "/a", where the slash at position 0 ends
  // the recursion.
  if (slash != std::string::npos && slash > 0) {
    std::string error = CreateFolders(path.substr(0, slash));
    if (!error.empty()) return error;
  }
  // EEXIST is accepted because another process may have made the folder since the stat above.
  if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return "cannot create " + path + ": " + ErrnoText(errno);
  return "";
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The cast matters where char is signed: bytes of UTF-8 letters, 0x80 and up, would otherwise be
  // negative and count as control characters.
  for (const char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  // A folder that cannot be opened gives the same empty list as one with nothing in it.
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  return names;
}

// ---- FolderLock ----

std::unique_ptr<FolderLock> FolderLock::Acquire(const std::string& folder, std::string& error) {
  const std::string path = folder + "/" + kFileName;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int createError = errno;
    // A read-only folder may still hold a lock file to lock; without one, go on unlocked
    // only when the folder cannot be written at all (nothing could be lost there). Any other
    // failure (a folder that is not there, a link in the lock's place) is a refusal.
    fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      const bool unwritable = (createError == EROFS || createError == EACCES) && errno == ENOENT;
      // The object with descriptor -1 stands for "go on without a lock"; callers can tell it from
      // a refusal, which is a null pointer with `error` set.
      if (unwritable) return std::unique_ptr<FolderLock>(new FolderLock(-1));
      error = "cannot open the lock file " + path + ": " + ErrnoText(createError);
      return nullptr;
    }
  }
  // LOCK_NB makes a second copy of the game fail at once instead of waiting for the first to end.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error = errno == EWOULDBLOCK ? "the data folder " + folder + " is in use by another copy of the game"
                                 : "cannot lock " + path + ": " + ErrnoText(errno);
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

FolderLock::~FolderLock() {
  // Closing the descriptor releases the lock, also when the process dies. The lock file itself
  // stays in the folder.
  if (fd_ >= 0) ::close(fd_);
}

// Turns "saves\slots\" into "saves/slots"; a lone "/" is kept, since stripping it would leave an
// empty path.
std::string NormalizeDataPath(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// ---- FileSaveStore ----

std::string FileSaveStore::CopyName(const std::string& id, int copy) {
  if (copy <= 0) return id;
  if (copy == 1) return id + ".bak";
  return id + ".bak." + std::to_string(copy - 1);
}

FileSaveStore::FileSaveStore(std::string folder, Mode mode, ILog* log, size_t maxBytes)
    : folder_(NormalizeDataPath(std::move(folder))), mode_(mode), log_(log), maxBytes_(maxBytes) {
  const std::string error = CreateFolders(folder_);
  if (!error.empty() && log_) log_->Log("save store: " + error);
  RemoveStaleTemporaryFiles(folder_);
  // The thread starts last, once the folder exists and the stale temporary files are gone; started
  // earlier, its own temporary file could be swept away by the cleanup.
  if (mode_ == Mode::background) writer_ = std::thread([this] { WriterLoop(); });
}

FileSaveStore::~FileSaveStore() {
  Flush();
  if (writer_.joinable()) {
    {
      // Setting the flag under the mutex keeps it from falling between the writer's test of
      // `stop_` and its wait, where the notification would be lost and join would never return.
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    writer_.join();
  }
}

void FileSaveStore::Note(Slot* slot, SaveStatus status, const std::string& error) {
  // A record's failed write lasts until that record is written: another one written well does
  // not hide it.
  if (slot) {
    slot->status = status;
    for (const auto& [id, other] : slots_)
      if (other.status != SaveStatus::ok) status = other.status;
  }
  status_ = status;
  // A message is queued only when the status changes: three saves in a row that fail with a full
  // disk give one line, and the first state without failures adds the line that saving works
  // again.
  if (status == SaveStatus::ok) {
    if (logged_ != SaveStatus::ok) errors_.push_back("save store: saving works again");
    logged_ = SaveStatus::ok;
  } else if (status != logged_ && !error.empty()) {
    errors_.push_back("save store: " + error);
    logged_ = status;
  }
}

// Does one piece of work, a record write or a round of backups, and returns whether there was any.
// It is entered and left with the lock held but releases it around disk access, so Save need not
// wait for the disk.
bool FileSaveStore::WorkOnce(std::unique_lock<std::mutex>& lock) {
  if (!hold_) {
    for (auto& [id, slot] : slots_) {
      if (!slot.hasPending) continue;
      slot.hasPending = false;
      slot.inFlight = true;
      // Swapping hands the bytes over without a copy and leaves the old buffer for the next Save.
      // A Save that arrives during the write sets `hasPending` again, and the newer bytes go out
      // in a later call.
      std::swap(slot.pending, work_);
      const std::string name = id;
      lock.unlock();
      SaveStatus status = SaveStatus::ok;
      std::string error = WriteFileAtomic(folder_, name, work_, &status, durable_);
      lock.lock();
      slot.inFlight = false;
      if (error.empty()) {
        std::swap(slot.written, work_);
        slot.savedSinceBackup = true;
        renamedSinceSync_ = true;
        ++writes_;
      }
      Note(&slot, status, error);
      done_.notify_all();
      // Returns rather than going on with the loop, because other threads may have changed
      // `slots_` while the lock was released.
      return true;
    }
  }
  // Reached only when no record is waiting or writes are held, so backups normally follow the
  // records they copy.
  if (flushRequested_ > flushDone_) {
    // A flush asked for while this round runs is not covered by it: if `target` is 3 and the
    // request count becomes 4 meanwhile, another round follows.
    const uint64_t target = flushRequested_;
    // Only this thread changes `written`, so it can be read with the lock released.
    std::vector<std::pair<std::string, const std::vector<uint8_t>*>> backups;
    for (auto& [id, slot] : slots_)
      if (slot.savedSinceBackup) {
        // Cleared before the lock is released, so a record saved again during the round is marked
        // anew for the next one.
        slot.savedSinceBackup = false;
        backups.emplace_back(id, &slot.written);
      }
    // The folder is synced for the renames since its last sync: a flush with none syncs nothing.
    const bool durable = durable_;
    const bool renamed = std::exchange(renamedSinceSync_, false);
    lock.unlock();
    // The renamed records are made durable before their older backups start to move.
    if (durable && renamed) SyncFolder(folder_);
    SaveStatus status = SaveStatus::ok;
    std::string failed;
    for (auto& [id, bytes] : backups) {
      // The older backups move one place on (the oldest is dropped), so a record with less
      // progress never takes the place of a backup without that backup being kept.
      for (int copy = kBackups; copy > 1; --copy) {
        // Going from the oldest to the newest frees each place before it is filled: "slot.bak.1"
        // leaves its name before "slot.bak" takes it.
        const std::string from = PathOf(CopyName(id, copy - 1));
        if (PresentAt(from)) ::rename(from.c_str(), PathOf(CopyName(id, copy)).c_str());
      }
      SaveStatus one = SaveStatus::ok;
      // The newest backup is written from the bytes kept in memory after the last good write, not
      // read back from the record's file.
      std::string error = WriteFileAtomic(folder_, CopyName(id, 1), *bytes, &one, durable);
      if (!error.empty()) {
        status = one;
        failed = "backup: " + error;
      }
    }
    if (!backups.empty() && durable) SyncFolder(folder_);
    lock.lock();
    if (status != SaveStatus::ok) Note(nullptr, status, failed);
    // The round counts as done even if a backup failed, otherwise Flush would wait forever; the
    // failure shows in Status.
    flushDone_ = target;
    done_.notify_all();
    return true;
  }
  return false;
}

void FileSaveStore::WriterLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Work comes before the test of `stop_`, so the thread ends only when nothing is left that it
    // may do.
    if (WorkOnce(lock)) continue;
    if (stop_) return;
    // A wake-up without cause does no harm, as the loop simply looks for work again.
    wake_.wait(lock);
  }
}

void FileSaveStore::WaitIdle(std::unique_lock<std::mutex>& lock, const std::string& id) {
  auto busy = [&] {
    for (auto& [key, slot] : slots_)
      if ((id.empty() || key == id) && (slot.hasPending || slot.inFlight)) return true;
    return false;
  };
  // Waiting would never end if writes stayed held, so this ends the hold and does not bring it
  // back. An empty `id` waits for all records.
  hold_ = false;
  if (mode_ == Mode::immediate) {
    // There is no writer thread in this mode, so the caller does the work itself until the record
    // is no longer busy.
    while (busy() && WorkOnce(lock)) {
    }
    return;
  }
  wake_.notify_one();
  done_.wait(lock, [&] { return !busy(); });
}

// The writer thread only queues its messages, and callers pass them on here. The list is taken out
// and the lock released first, so the log does not run under the mutex.
void FileSaveStore::ReportErrors(std::unique_lock<std::mutex>& lock) {
  if (errors_.empty()) return;
  std::vector<std::string> errors;
  errors.swap(errors_);
  lock.unlock();
  if (log_)
    for (const std::string& e : errors) log_->Log(e);
  lock.lock();
}

bool FileSaveStore::Exists(const std::string& id) {
  std::unique_lock lock(mutex_);
  auto it = slots_.find(id);
  // A record not yet on disk exists already for the caller, just as LoadCopy would return it.
  if (it != slots_.end() && (it->second.hasPending || it->second.inFlight)) return true;
  struct stat st;
  return ::stat(PathOf(id).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

LoadResult FileSaveStore::LoadCopy(const std::string& id, int copy, std::vector<uint8_t>& out) {
  if (copy < 0 || copy >= CopyCount()) return LoadResult::missing;
  std::unique_lock lock(mutex_);
  auto it = slots_.find(id);
  if (copy == 0 && it != slots_.end()) {
    // The newest bytes win: those still waiting, then those being written, and only then the file.
    if (it->second.hasPending) {
      out = it->second.pending;
      return LoadResult::loaded;
    }
    if (it->second.inFlight) {
      out = work_;  // the writer only reads it while in flight
      return LoadResult::loaded;
    }
  }
  if (copy > 0) WaitIdle(lock, "");  // a backup may be being refreshed
  return ReadFileLimited(PathOf(CopyName(id, copy)), maxBytes_, out);
}

void FileSaveStore::Save(const std::string& id, std::span<const uint8_t> bytes) {
  std::unique_lock lock(mutex_);
  Slot& slot = slots_[id];
  // Copies the bytes, so the caller may reuse its buffer at once. Bytes still waiting for the same
  // record are replaced: three quick saves may end in a single write of the last.
  slot.pending.assign(bytes.begin(), bytes.end());
  slot.hasPending = true;
  if (mode_ == Mode::immediate) {
    if (!hold_) WorkOnce(lock);
    ReportErrors(lock);
    return;
  }
  ReportErrors(lock);  // what the writer found since the last call
  // A held writer has nothing to do until the hold is released, which wakes it.
  const bool held = hold_;
  lock.unlock();
  if (!held) wake_.notify_one();
}

void FileSaveStore::Delete(const std::string& id) {
  std::unique_lock lock(mutex_);
  auto it = slots_.find(id);
  if (it != slots_.end()) {
    it->second.hasPending = false;
    // A write under way would rename its file into place after the removal below and bring the
    // record back, so it has to finish first.
    done_.wait(lock, [&] { return !it->second.inFlight; });
    // Without this the next flush would write a backup of the deleted record from `written`.
    it->second.savedSinceBackup = false;
  }
  for (int copy = 0; copy < CopyCount(); ++copy) std::remove(PathOf(CopyName(id, copy)).c_str());
  SyncFolder(folder_);
}

std::string FileSaveStore::SetAside(const std::string& id, int copy, bool leaveInPlace) {
  if (copy < 0 || copy >= CopyCount()) return "";
  std::unique_lock lock(mutex_);
  // The record's waiting bytes go to disk first, so a write queued earlier cannot land after the
  // file has been moved.
  WaitIdle(lock, id);
  const std::string path = PathOf(CopyName(id, copy));
  if (!PresentAt(path)) return "";
  const std::string name = UniqueAsideName(folder_, CopyName(id, copy));
  std::vector<uint8_t> bytes;
  std::string error;
  // If the contents cannot be read, there is nothing to copy and the file is moved in spite of
  // `leaveInPlace`.
  if (leaveInPlace && ReadFileLimited(path, maxBytes_, bytes) == LoadResult::loaded) {
    // A copy: the damaged file stays where it is until a sound record replaces it.
    error = WriteFileAtomic(folder_, name, bytes);
  } else if (::rename(path.c_str(), (folder_ + "/" + name).c_str()) != 0) {
    error = "cannot move " + path + " aside: " + ErrnoText(errno);
  }
  if (!error.empty()) {
    if (log_) log_->Log("save store: " + error);
    return "";
  }
  SyncFolder(folder_);
  return name;
}

// Stores the bytes given, not the file on disk, under a new name of its own; the record, its slot
// and its backups are untouched.
std::string FileSaveStore::KeepCopy(const std::string& id, std::span<const uint8_t> bytes, const std::string& label) {
  std::unique_lock lock(mutex_);
  const std::string name = UniqueAsideName(folder_, id, label);
  const std::string error = WriteFileAtomic(folder_, name, bytes);
  if (!error.empty()) {
    if (log_) log_->Log("save store: cannot keep a copy of " + id + ": " + error);
    return "";
  }
  SyncFolder(folder_);
  return name;
}

// Writes on the calling thread in both modes and keeps the mutex during the write, so the result
// is known on return and no Save comes in between.
bool FileSaveStore::Restore(const std::string& id, std::span<const uint8_t> bytes) {
  std::unique_lock lock(mutex_);
  WaitIdle(lock, id);
  const std::string path = PathOf(id);
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    // A folder cannot be renamed over: keep it under another name first.
    const std::string aside = folder_ + "/" + UniqueAsideName(folder_, id);
    if (::rename(path.c_str(), aside.c_str()) != 0) {
      if (log_) log_->Log("save store: cannot move " + path + " aside: " + ErrnoText(errno));
      return false;
    }
  }
  SaveStatus status = SaveStatus::ok;
  std::string error = WriteFileAtomic(folder_, id, bytes, &status);
  Slot& slot = slots_[id];
  Note(&slot, status, error);
  if (error.empty()) {
    // Keeps the in-memory copy equal to the file. `savedSinceBackup` is left alone, so restoring a
    // record does not by itself push the backups along.
    slot.written.assign(bytes.begin(), bytes.end());
    SyncFolder(folder_);
  }
  ReportErrors(lock);
  return error.empty();
}

SaveStatus FileSaveStore::Status() {
  std::lock_guard lock(mutex_);
  // The device's status goes first and is kept apart from `status_`, so a record written well does
  // not clear it.
  return device_ != SaveStatus::ok ? device_ : status_;
}

void FileSaveStore::SetDeviceStatus(SaveStatus status) {
  std::lock_guard lock(mutex_);
  device_ = status;
}

void FileSaveStore::Flush() {
  std::unique_lock lock(mutex_);
  WaitIdle(lock, "");
  // Each flush takes the next number and waits until `flushDone_` reaches it, so one request
  // cannot be mistaken for an earlier one that has just finished.
  const uint64_t ticket = ++flushRequested_;
  if (mode_ == Mode::immediate) {
    while (flushDone_ < ticket && WorkOnce(lock)) {
    }
  } else {
    wake_.notify_one();
    done_.wait(lock, [&] { return flushDone_ >= ticket; });
  }
  ReportErrors(lock);
}

// Drops what has not been started; a write already under way cannot be called back, so it is
// waited for and its record stays on disk.
void FileSaveStore::DiscardPending() {
  std::unique_lock lock(mutex_);
  for (auto& [id, slot] : slots_) slot.hasPending = false;
  done_.wait(lock, [&] {
    for (auto& [id, slot] : slots_)
      if (slot.inFlight) return false;
    return true;
  });
}

void FileSaveStore::HoldWrites(bool hold) {
  std::unique_lock lock(mutex_);
  hold_ = hold;
  // Without a writer thread, everything saved during the hold is written here, before the call
  // returns.
  if (!hold && mode_ == Mode::immediate) {
    while (WorkOnce(lock)) {
    }
  }
  wake_.notify_one();
}

uint64_t FileSaveStore::writesCompleted() {
  std::lock_guard lock(mutex_);
  // Counts good record writes made by WorkOnce; failed ones, backups and Restore add nothing.
  return writes_;
}

// ---- FilePreferenceStore ----

FilePreferenceStore::FilePreferenceStore(std::string folder, ILog* log)
    : folder_(NormalizeDataPath(std::move(folder))), log_(log) {
  CreateFolders(folder_);
  std::vector<uint8_t> bytes;
  // A file that does not exist is the normal first start and passes without a message; only an
  // unreadable one is moved aside.
  if (ReadFileLimited(path(), kMaxBytes, bytes) == LoadResult::unreadable) {
    // What holds the name is no preference file (a folder, a fifo, a file too large): it is kept
    // under a new name, as a damaged record is, so that the settings can be written again.
    const std::string aside = UniqueAsideName(folder_, kFileName);
    const bool kept = ::rename(path().c_str(), (folder_ + "/" + aside).c_str()) == 0;
    if (kept) SyncFolder(folder_);
    if (log_)
      log_->Log("preferences: " + path() + " is not a readable file" +
                (kept ? "; kept as \"" + aside + "\"" : "; it could not be moved aside: " + ErrnoText(errno)) +
                "; starting without preferences");
  }
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  int skipped = 0;
  while (!text.empty()) {
    const size_t newline = text.find('\n');
    std::string line(text.substr(0, newline));
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    // The last '=' divides the line, so a key may contain one: "a=b=5" gives the key "a=b" and the
    // value 5.
    const size_t eq = line.rfind('=');
    int32_t value = 0;
    bool ok = eq != std::string::npos && eq > 0 && eq + 1 < line.size();
    if (ok) {
      const char* end = line.data() + line.size();
      auto [ptr, ec] = std::from_chars(line.data() + eq + 1, end, value);
      // The number must fill the rest of the line and fit 32 bits, so "12x" is skipped and so is
      // 3000000000.
      ok = ec == std::errc() && ptr == end;
    }
    if (!ok) {
      ++skipped;
      continue;
    }
    // If a key occurs twice, the later line wins.
    values_[line.substr(0, eq)] = value;
  }
  if (skipped > 0 && log_)
    log_->Log("preferences: skipped " + std::to_string(skipped) + " unreadable lines in " + path());
}

bool FilePreferenceStore::HasKey(const std::string& key) { return values_.count(key) > 0; }

int32_t FilePreferenceStore::GetInt(const std::string& key, int32_t fallback) {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool FilePreferenceStore::Put(const std::string& key, int32_t value) {
  // A line break in a key would split its line in the file, and an empty key would be skipped on
  // reading, so neither is accepted.
  if (key.empty() || key.find_first_of("\r\n") != std::string::npos) return false;
  auto [it, added] = values_.try_emplace(key, value);
  // Reports no change for a value already stored, which spares the callers a rewrite of the file.
  if (!added && it->second == value) return false;
  it->second = value;
  return true;
}

void FilePreferenceStore::SetInt(const std::string& key, int32_t value) {
  if (Put(key, value)) Write();
}

void FilePreferenceStore::SetInts(const std::vector<std::pair<std::string, int32_t>>& values) {
  bool changed = false;
  // `|=` still calls Put for every pair after the first change, where a short-circuiting || would
  // skip the rest. The whole batch then costs one write.
  for (const auto& [key, value] : values) changed |= Put(key, value);
  if (changed) Write();
}

void FilePreferenceStore::DeleteAll() {
  values_.clear();
  // The sync is needed only if a file was really removed; with none there, the folder has not
  // changed.
  if (std::remove(path().c_str()) == 0) SyncFolder(folder_);
}

// Rebuilds the whole file from memory. On failure the old file stays and the values remain in
// memory, so the next change writes them all again.
void FilePreferenceStore::Write() {
  std::string text;
  for (const auto& [key, value] : values_) text += key + "=" + std::to_string(value) + "\n";
  std::string error = WriteFileAtomic(folder_, kFileName,
                                      {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  if (error.empty())
    SyncFolder(folder_);
  else if (log_)
    log_->Log("preferences: " + error);
}

}  // namespace platform
