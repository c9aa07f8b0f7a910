/*
 * Lets a fuzzer fill and inspect the maps directly while the code under test reaches them through
 * ISaveStore. LoadCopy and SetAside number the copies: 0 is the record, 1 its backup. Save writes
 * the record alone, so a backup exists only if the caller puts it in the map.
 */
#pragma once
// A save store held in memory, for the fuzzers: records and their backups as byte vectors,
// and the names of records moved aside with their bytes.
#include <map>
#include <string>
#include <vector>

#include "platform/stores.h"

class MemorySaveStore : public platform::ISaveStore {
 public:
  std::map<std::string, std::vector<uint8_t>> records;
  std::map<std::string, std::vector<uint8_t>> backups;
  std::map<std::string, std::vector<uint8_t>> movedAside;

  bool Exists(const std::string& id) override { return records.count(id) > 0; }
  void Save(const std::string& id, std::span<const uint8_t> bytes) override {
    records[id].assign(bytes.begin(), bytes.end());
  }
  void Delete(const std::string& id) override {
    records.erase(id);
    backups.erase(id);
  }
  int CopyCount() const override { return 2; }
  platform::LoadResult LoadCopy(const std::string& id, int copy, std::vector<uint8_t>& out) override {
    auto& from = copy == 0 ? records : backups;
    auto it = from.find(id);
    // A copy number above 1 also selects the backups map, so it has to be refused here even when
    // the id is found.
    if (copy > 1 || it == from.end()) return platform::LoadResult::missing;
    out = it->second;
    return platform::LoadResult::loaded;
  }
  std::string SetAside(const std::string& id, int copy, bool leaveInPlace) override {
    auto& from = copy == 0 ? records : backups;
    auto it = from.find(id);
    if (copy > 1 || it == from.end()) return "";
    // The number comes from the size of movedAside, which KeepCopy fills too. Entries are only
    // added, so names do not repeat: the first for Data is Data.damaged-1.
    const std::string name = id + ".damaged-" + std::to_string(movedAside.size() + 1);
    movedAside[name] = it->second;
    if (!leaveInPlace) from.erase(it);
    return name;
  }
  std::string KeepCopy(const std::string& id, std::span<const uint8_t> bytes, const std::string& label) override {
    const std::string name = id + "." + label + "-" + std::to_string(movedAside.size() + 1);
    movedAside[name].assign(bytes.begin(), bytes.end());
    return name;
  }
  bool Restore(const std::string& id, std::span<const uint8_t> bytes) override {
    records[id].assign(bytes.begin(), bytes.end());
    return true;
  }
  platform::SaveStatus Status() override { return platform::SaveStatus::ok; }
  void Flush() override {}
};
