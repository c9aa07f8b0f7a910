#pragma once
// The two persistent stores the game uses: a key-value preference store and a store of
// whole records under identifiers.
#include <cstdint>
#include <span>
#include <string>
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
  virtual void DeleteAll() = 0;
};

// Whole records stored as bytes under an identifier. Save may finish in the background:
// every other operation sees the newest bytes handed to Save as if they were written.
class ISaveStore {
 public:
  virtual ~ISaveStore() = default;
  virtual bool Exists(const std::string& id) = 0;
  // The bytes stored under `id` into `out`; false when there are none or they cannot be read.
  virtual bool Load(const std::string& id, std::vector<uint8_t>& out) = 0;
  // Replaces what is stored under `id`. The bytes are copied; the call does not wait for
  // the device. Of several saves not yet written only the newest is written.
  virtual void Save(const std::string& id, std::span<const uint8_t> bytes) = 0;
  // Removes what is stored under `id` and its backup.
  virtual void Delete(const std::string& id) = 0;
  // Renames the stored bytes of `id` to a new unique name, leaving them intact, so that
  // `id` no longer exists. Returns the new name, or an empty string when nothing was moved.
  virtual std::string MoveAside(const std::string& id) = 0;
  // The backup of `id` made at the last Flush into `out`; false when there is none.
  virtual bool LoadBackup(const std::string& id, std::vector<uint8_t>& out) = 0;
  // Waits until every save handed over so far is on the device, then refreshes the backup
  // of every identifier saved since the last Flush.
  virtual void Flush() = 0;
};

}  // namespace platform
