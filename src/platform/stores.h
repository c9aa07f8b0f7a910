#pragma once
// The two persistent stores the game uses: a key-value preference store and a store of
// whole records under identifiers.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Small integer settings under string keys.
class IPreferenceStore {
 public:
  virtual ~IPreferenceStore() = default;
  virtual bool HasKey(const std::string& key) = 0;
  // The key's value, or `fallback` when it is not set.
  virtual int32_t GetInt(const std::string& key, int32_t fallback = 0) = 0;
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  // Sets several keys together: a store that writes at each change writes once for all of them.
  virtual void SetInts(const std::vector<std::pair<std::string, int32_t>>& values) {
    for (const auto& [key, value] : values) SetInt(key, value);
  }
  virtual void DeleteAll() = 0;
};

// How the newest write of a record ended.
enum class SaveStatus : uint8_t { ok, diskFull, readOnly, failed };

// What reading one stored copy found.
enum class LoadResult : uint8_t {
  loaded,      // the bytes are in `out`
  missing,     // nothing is stored under that name
  unreadable,  // something is there but it is not a readable file of a sane size
};

// Whole records stored as bytes under an identifier. Save may finish in the background:
// every other operation sees the newest bytes handed to Save as if they were written.
// Each record has numbered copies: copy 0 is the record itself, copy 1 its newest backup,
// copy 2 the backup before that, up to CopyCount() - 1.
class ISaveStore {
 public:
  virtual ~ISaveStore() = default;
  // Whether a record is stored (or about to be) under `id`.
  virtual bool Exists(const std::string& id) = 0;
  // The bytes stored under `id` into `out`; false when there are none or they cannot be read.
  bool Load(const std::string& id, std::vector<uint8_t>& out) { return LoadCopy(id, 0, out) == LoadResult::loaded; }
  // Replaces what is stored under `id`. The bytes are copied; the call does not wait for
  // the device. Of several saves not yet written only the newest is written.
  virtual void Save(const std::string& id, std::span<const uint8_t> bytes) = 0;
  // Removes what is stored under `id` and every backup of it.
  virtual void Delete(const std::string& id) = 0;
  // Number of copies kept of a record: the record and its backups.
  virtual int CopyCount() const = 0;
  // Reads copy `copy` of `id` (0 the record, 1 the newest backup, ...).
  virtual LoadResult LoadCopy(const std::string& id, int copy, std::vector<uint8_t>& out) = 0;
  // Keeps a damaged copy under a new unique name so that nothing ever overwrites it: it is
  // renamed, or with `leaveInPlace`, when it is a readable file, copied, staying in place
  // until something replaces it. Returns the new name, or an empty string when nothing was
  // there or kept.
  virtual std::string SetAside(const std::string& id, int copy, bool leaveInPlace) = 0;
  // Writes `bytes` before returning as a new file beside the record `id`, named
  // "<id>.<label>-<UTC time>", which nothing ever writes to again (a record kept before it is
  // replaced). Returns the new name, or an empty string when it could not be written.
  virtual std::string KeepCopy(const std::string& id, std::span<const uint8_t> bytes, const std::string& label) = 0;
  // Writes `bytes` as the record `id` before returning, replacing whatever is there in one
  // step; false when that failed.
  virtual bool Restore(const std::string& id, std::span<const uint8_t> bytes) = 0;
  // How the newest completed write of a record ended (ok before any write).
  virtual SaveStatus Status() = 0;
  // Waits until every save handed over so far is on the device, then makes the newest
  // record saved since the last Flush its newest backup, keeping the older backups.
  virtual void Flush() = 0;
};

}  // namespace platform
