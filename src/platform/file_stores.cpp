#include "platform/file_stores.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string ErrnoText() { return std::strerror(errno); }

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  in.seekg(0);
  out.resize(static_cast<size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) return false;
  return true;
}

void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes `bytes` to `path` through a synced temporary file in the same folder and a
// rename; returns an empty string or what went wrong.
std::string WriteFileAtomic(const std::string& folder, const std::string& name, std::span<const uint8_t> bytes) {
  const std::string path = folder + "/" + name;
  const std::string temp = folder + "/." + name + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot create " + temp + ": " + ErrnoText();
  std::string error;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = "cannot write " + temp + ": " + ErrnoText();
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (error.empty() && ::fsync(fd) != 0) error = "cannot sync " + temp + ": " + ErrnoText();
  if (::close(fd) != 0 && error.empty()) error = "cannot close " + temp + ": " + ErrnoText();
  if (error.empty() && ::rename(temp.c_str(), path.c_str()) != 0)
    error = "cannot rename " + temp + " to " + path + ": " + ErrnoText();
  if (!error.empty()) ::unlink(temp.c_str());
  return error;
}

// "<id>.damaged-YYYYMMDDTHHMMSSZ", with "-2", "-3" ... appended while the name is taken.
std::string UniqueAsideName(const std::string& folder, const std::string& id) {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  const std::string base = id + ".damaged-" + stamp;
  std::string name = base;
  std::error_code ec;
  for (int n = 2; fs::exists(folder + "/" + name, ec); ++n) name = base + "-" + std::to_string(n);
  return name;
}

}  // namespace

std::string NormalizeDataPath(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// ---- FileSaveStore ----

FileSaveStore::FileSaveStore(std::string folder, Mode mode, ILog* log)
    : folder_(NormalizeDataPath(std::move(folder))), mode_(mode), log_(log) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec && log_) log_->Log("save store: cannot create folder " + folder_ + ": " + ec.message());
  if (mode_ == Mode::background) writer_ = std::thread([this] { WriterLoop(); });
}

FileSaveStore::~FileSaveStore() {
  Flush();
  if (writer_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    writer_.join();
  }
}

bool FileSaveStore::WorkOnce(std::unique_lock<std::mutex>& lock) {
  if (!hold_) {
    for (auto& [id, slot] : slots_) {
      if (!slot.hasPending) continue;
      slot.hasPending = false;
      slot.inFlight = true;
      std::swap(slot.pending, work_);
      const std::string name = id;
      lock.unlock();
      std::string error = WriteFileAtomic(folder_, name, work_);
      lock.lock();
      slot.inFlight = false;
      if (error.empty()) {
        std::swap(slot.written, work_);
        slot.savedSinceBackup = true;
        ++writes_;
      } else {
        errors_.push_back("save store: " + error);
      }
      done_.notify_all();
      return true;
    }
  }
  if (flushRequested_ > flushDone_) {
    const uint64_t target = flushRequested_;
    // Only this thread changes `written`, so it can be read with the lock released.
    std::vector<std::pair<std::string, const std::vector<uint8_t>*>> backups;
    for (auto& [id, slot] : slots_)
      if (slot.savedSinceBackup) {
        slot.savedSinceBackup = false;
        backups.emplace_back(id, &slot.written);
      }
    lock.unlock();
    SyncFolder(folder_);
    std::vector<std::string> failed;
    for (auto& [id, bytes] : backups) {
      std::string error = WriteFileAtomic(folder_, id + ".bak", *bytes);
      if (!error.empty()) failed.push_back("save store: backup: " + error);
    }
    if (!backups.empty()) SyncFolder(folder_);
    lock.lock();
    errors_.insert(errors_.end(), failed.begin(), failed.end());
    flushDone_ = target;
    done_.notify_all();
    return true;
  }
  return false;
}

void FileSaveStore::WriterLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (WorkOnce(lock)) continue;
    if (stop_) return;
    wake_.wait(lock);
  }
}

void FileSaveStore::WaitIdle(std::unique_lock<std::mutex>& lock, const std::string& id) {
  auto busy = [&] {
    for (auto& [key, slot] : slots_)
      if ((id.empty() || key == id) && (slot.hasPending || slot.inFlight)) return true;
    return false;
  };
  hold_ = false;
  if (mode_ == Mode::immediate) {
    while (busy() && WorkOnce(lock)) {
    }
    return;
  }
  wake_.notify_one();
  done_.wait(lock, [&] { return !busy(); });
}

void FileSaveStore::ReportErrors(std::unique_lock<std::mutex>& lock) {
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
  if (it != slots_.end() && (it->second.hasPending || it->second.inFlight)) return true;
  std::error_code ec;
  return fs::is_regular_file(PathOf(id), ec);
}

bool FileSaveStore::Load(const std::string& id, std::vector<uint8_t>& out) {
  std::unique_lock lock(mutex_);
  auto it = slots_.find(id);
  if (it != slots_.end()) {
    if (it->second.hasPending) {
      out = it->second.pending;
      return true;
    }
    if (it->second.inFlight) {
      out = work_;  // the writer only reads it while in flight
      return true;
    }
  }
  return ReadWholeFile(PathOf(id), out);
}

void FileSaveStore::Save(const std::string& id, std::span<const uint8_t> bytes) {
  std::unique_lock lock(mutex_);
  Slot& slot = slots_[id];
  slot.pending.assign(bytes.begin(), bytes.end());
  slot.hasPending = true;
  if (mode_ == Mode::immediate) {
    if (!hold_) WorkOnce(lock);
    ReportErrors(lock);
    return;
  }
  lock.unlock();
  wake_.notify_one();
}

void FileSaveStore::Delete(const std::string& id) {
  std::unique_lock lock(mutex_);
  auto it = slots_.find(id);
  if (it != slots_.end()) {
    it->second.hasPending = false;
    done_.wait(lock, [&] { return !it->second.inFlight; });
    it->second.savedSinceBackup = false;
  }
  std::error_code ec;
  fs::remove(PathOf(id), ec);
  fs::remove(BackupPathOf(id), ec);
  SyncFolder(folder_);
}

std::string FileSaveStore::MoveAside(const std::string& id) {
  std::unique_lock lock(mutex_);
  WaitIdle(lock, id);
  std::error_code ec;
  if (!fs::exists(PathOf(id), ec)) return "";
  const std::string name = UniqueAsideName(folder_, id);
  fs::rename(PathOf(id), folder_ + "/" + name, ec);
  if (ec) {
    if (log_) log_->Log("save store: cannot move " + PathOf(id) + " aside: " + ec.message());
    return "";
  }
  SyncFolder(folder_);
  return name;
}

bool FileSaveStore::LoadBackup(const std::string& id, std::vector<uint8_t>& out) {
  std::unique_lock lock(mutex_);
  return ReadWholeFile(BackupPathOf(id), out);
}

void FileSaveStore::Flush() {
  std::unique_lock lock(mutex_);
  WaitIdle(lock, "");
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

void FileSaveStore::HoldWrites(bool hold) {
  std::unique_lock lock(mutex_);
  hold_ = hold;
  if (!hold && mode_ == Mode::immediate) {
    while (WorkOnce(lock)) {
    }
  }
  wake_.notify_one();
}

uint64_t FileSaveStore::writesCompleted() {
  std::lock_guard lock(mutex_);
  return writes_;
}

// ---- FilePreferenceStore ----

FilePreferenceStore::FilePreferenceStore(std::string folder, ILog* log)
    : folder_(NormalizeDataPath(std::move(folder))), log_(log) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  std::ifstream in(path());
  std::string line;
  int skipped = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const size_t eq = line.rfind('=');
    int32_t value = 0;
    bool ok = eq != std::string::npos && eq > 0 && eq + 1 < line.size();
    if (ok) {
      const char* end = line.data() + line.size();
      auto [ptr, ec] = std::from_chars(line.data() + eq + 1, end, value);
      ok = ec == std::errc() && ptr == end;
    }
    if (!ok) {
      ++skipped;
      continue;
    }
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

void FilePreferenceStore::SetInt(const std::string& key, int32_t value) {
  if (key.empty() || key.find_first_of("\r\n") != std::string::npos) return;
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;
  values_[key] = value;
  Write();
}

void FilePreferenceStore::DeleteAll() {
  values_.clear();
  std::error_code ec;
  if (fs::remove(path(), ec)) SyncFolder(folder_);
}

void FilePreferenceStore::Write() {
  std::string text;
  for (const auto& [key, value] : values_) text += key + "=" + std::to_string(value) + "\n";
  std::string error = WriteFileAtomic(folder_, "Preferences",
                                      {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  if (error.empty())
    SyncFolder(folder_);
  else if (log_)
    log_->Log("preferences: " + error);
}

}  // namespace platform
