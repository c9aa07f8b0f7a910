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
  bool Load(const std::string& id, std::vector<uint8_t>& out) override {
    auto it = records.find(id);
    if (it == records.end()) return false;
    out = it->second;
    return true;
  }
  void Save(const std::string& id, std::span<const uint8_t> bytes) override {
    records[id].assign(bytes.begin(), bytes.end());
  }
  void Delete(const std::string& id) override {
    records.erase(id);
    backups.erase(id);
  }
  std::string MoveAside(const std::string& id) override {
    auto it = records.find(id);
    if (it == records.end()) return "";
    const std::string name = id + ".damaged-" + std::to_string(movedAside.size() + 1);
    movedAside[name] = std::move(it->second);
    records.erase(it);
    return name;
  }
  bool LoadBackup(const std::string& id, std::vector<uint8_t>& out) override {
    auto it = backups.find(id);
    if (it == backups.end()) return false;
    out = it->second;
    return true;
  }
  void Flush() override {}
};
