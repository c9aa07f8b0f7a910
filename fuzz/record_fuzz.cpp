// Fuzzes the stored record: any bytes as the file "Data". The decoder must never read past
// the data or crash; what it accepts must be exactly what the encoder writes; and SaveManager
// must start on any file, keeping a damaged one's bytes aside and recovering as it logs.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "fuzz/memory_save_store.h"
#include "platform/datetime.h"
#include "platform/scene.h"
#include "record/record_codec.h"
#include "record/record_fields.h"
#include "record/save_manager.h"

namespace {

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "record fuzz: %s\n", what);
  std::abort();
}

// Keeps the lines themselves, since CheckStartUp checks both how many there are and what they say.
struct Lines : platform::ILog {
  std::vector<std::string> lines;
  void Log(const std::string& line) override { lines.push_back(line); }
};

bool EndsWith(const std::string& s, const std::string& tail) {
  // The size test comes first: for a string shorter than the tail the unsigned subtraction would
  // wrap round.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A sound record that the start-up may fall back on.
const std::vector<uint8_t>& BackupBytes() {
  static const std::vector<uint8_t> bytes = [] {
    // The values must be ones ClampToRanges leaves alone, because CheckStartUp expects these very
    // bytes as the live record and a single log line.
    SaveGameData r(platform::ManualClock::kDefaultStart - 3600 * platform::kTicksPerSecond);
    r.player = 2;
    r.currentEnergy = 987654321012;
    r.currentLevel = 3;
    r.anim_HandstandRoll = r.anim_Cartwheel = true;
    r.prestige = 1;
    std::vector<uint8_t> out;
    EncodeRecord(r, 0, out);
    return out;
  }();
  return bytes;
}

void CheckDecode(std::span<const uint8_t> bytes) {
  // Values unlike those of a new record, so that a decoder which fills in some fields before it
  // refuses is caught by the comparison below.
  SaveGameData sentinel(123456789);
  sentinel.currentEnergy = -7;
  sentinel.player = 99;
  SaveGameData out = sentinel;
  RecordError error;
  if (DecodeRecord(bytes, 0, out, error)) {
    std::vector<uint8_t> again;
    EncodeRecord(out, 0, again);
    // The sizes are compared first because std::equal with three iterators would read past the end
    // of the shorter input.
    Require(again.size() == bytes.size() && std::equal(again.begin(), again.end(), bytes.begin()),
            "an accepted record is not stored back byte for byte");
  } else {
    Require(out == sentinel, "a refused record changed the output");
    // An offset equal to the size is allowed: it points at the end, where data that stops too
    // early runs out.
    Require(error.offset <= bytes.size(), "the error offset lies past the data");
    Require(!error.message.empty(), "a refused record has no message");
  }

  // Device offsets at the limits: the time conversion saturates instead of overflowing.
  for (int64_t offset : {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                         -14 * 3600 * platform::kTicksPerSecond, 14 * 3600 * platform::kTicksPerSecond}) {
    SaveGameData r(0);
    RecordError e;
    if (!DecodeRecord(bytes, offset, r, e)) continue;
    Require(r.dateTime >= 0 && r.dateTime <= platform::kMaxTicks, "a decoded time lies outside the calendar");
    std::vector<uint8_t> again;
    EncodeRecord(r, offset, again);
    // Only the size is checked here. A time that saturated at the edge of the calendar cannot be
    // turned back into the stored one, so the bytes may differ.
    Require(again.size() == EncodedRecordSize(), "an encoded record has the wrong size");
  }
}

// Starts a SaveManager on `bytes` as "Data"; a sound backup exists when `withBackup`.
void CheckStartUp(std::span<const uint8_t> bytes, bool withBackup) {
  MemorySaveStore store;
  store.records["Data"].assign(bytes.begin(), bytes.end());
  if (withBackup) store.backups["Data"] = BackupBytes();
  Lines log;
  // A clock that is set by hand makes the time of a new record predictable; the last branch below
  // builds its expected record from it.
  platform::ManualClock clock;
  platform::Services services;
  services.saves = &store;
  services.log = &log;
  services.clock = &clock;

  SaveGameData decoded(0);
  RecordError error;
  // The decoder's own verdict decides which outcome start-up must show. CheckDecode has already
  // tested that verdict on the same bytes.
  const bool sound = DecodeRecord(bytes, 0, decoded, error);

  auto scene = std::make_unique<platform::Scene>(services);
  // The component has to be in the scene before Load, after which the live record is expected.
  scene->CreateObject("SaveManager")->AddComponent<SaveManager>();
  scene->Load();
  Require(SaveManager::data != nullptr, "no live record after start-up");
  std::vector<uint8_t> live;
  EncodeRecord(*SaveManager::data, 0, live);

  if (sound) {
    // Loaded as stored, but for the values no play can give, brought into range and logged.
    SaveGameData expected = decoded;
    // ClampToRanges changes the record in place and returns what it changed, so an empty result
    // means the record was in range already.
    const bool clamped = !ClampToRanges(expected).empty();
    std::vector<uint8_t> want;
    EncodeRecord(expected, 0, want);
    Require(live == want, "a sound record was not loaded as stored");
    Require(store.movedAside.empty(), "a sound record was treated as damaged");
    // One line however many fields were clamped, and none when nothing was.
    Require(log.lines.size() == (clamped ? 1u : 0u), "a sound record was not logged once exactly when clamped");
    return;
  }
  // Exactly one entry is required before begin() is dereferenced below.
  Require(store.movedAside.size() == 1, "a damaged record was not moved aside");
  const std::vector<uint8_t>& kept = store.movedAside.begin()->second;
  Require(kept.size() == bytes.size() && std::equal(kept.begin(), kept.end(), bytes.begin()),
          "the bytes of a damaged record were not kept");
  // rfind from position 0 matches only at the start, so this tests a prefix.
  Require(log.lines.size() == 1 && log.lines[0].rfind("save: Data is damaged", 0) == 0,
          "a damaged record was not logged once");
  if (withBackup) {
    Require(live == BackupBytes(), "the backup was not loaded");
    Require(store.records.count("Data") && store.records["Data"] == BackupBytes(),
            "the recovered record was not stored again");
    Require(EndsWith(log.lines[0], "loaded Data.bak"), "the log does not say the backup was loaded");
  } else {
    std::vector<uint8_t> fresh;
    // The expected record is built from the same clock, so the comparison covers its time as well.
    EncodeRecord(SaveGameData(clock.NowLocalTicks()), 0, fresh);
    Require(live == fresh, "no backup, yet the record is not a new one");
    Require(store.records.count("Data") == 0, "a new record was stored before a gymnast was chosen");
    Require(EndsWith(log.lines[0], "started a new record"), "the log does not say a new record was started");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  CheckDecode(bytes);
  // The parity of the size picks the case, so a given input repeats the same way. A record cut by
  // one byte takes the other branch from the whole one.
  CheckStartUp(bytes, size % 2 == 1);
  return 0;
}
