#pragma once
// The side store: everything the game keeps beside the record that is not the record, in the
// file "SideStore" of the save store. The record's layout is frozen (record/save_game_data.h);
// a feature that keeps something new (the statistics, and later achievements, challenges or
// looks) declares keys of its own here instead, in one table of SideKey rows.
//
// The stored form is text: the line "tumble side store VERSION", one line "KEY VALUE" per key,
// and the line "crc XXXXXXXX" with the CRC-32 of everything before it, in hexadecimal. Every
// version keeps that first line and that last one. A reader is tolerant both ways: it reads a
// file of any version (a newer game's too), gives a key that is not there its initial value, and
// keeps every line it does not know, writing it back as it was. The file is written like the
// record: a temporary file renamed over the old one, backups at every pause, the newest sound
// copy loaded at start and a damaged one kept aside.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"
#include "platform/services.h"
#include "platform/stores.h"

// Whether `name` can be a key: letters, digits, '.' and '_'.
constexpr bool IsSideKeyName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_'))
      return false;
  return true;
}

// Called only for a key name that is not one, which makes its SideKey fail to compile.
void SideKeyNameHoldsOnlyLettersDigitsDotsAndUnderscores();

// How a save code's value of a key joins the device's when the code is imported (both are the
// device player's: the code's never simply replaces the device's).
enum class SideMerge : uint8_t {
  larger,   // the larger of the two: counts, bests, unlocks
  earlier,  // the smaller of two values above 0: a moment first seen
  device,   // the device's while it has one: a choice the player made here
  code,     // the code's, or none when it has none: what belongs to the run its record holds
};

// One whole number kept in the side store. Its name is "feature.value" (letters, digits, '.' and
// '_', checked as the key is compiled), belongs to one feature, and keeps its meaning for good: a
// value read differently is a new key. A stored value outside min..max is brought into range when
// read.
struct SideKey {
  consteval SideKey(std::string_view name, int64_t initial = 0, int64_t min = 0, int64_t max = INT64_MAX,
                    SideMerge merge = SideMerge::larger)
      : name(name), initial(initial), min(min), max(max), merge(merge) {
    if (!IsSideKeyName(name)) SideKeyNameHoldsOnlyLettersDigitsDotsAndUnderscores();
  }
  std::string_view name;
  int64_t initial;  // while nothing (or no whole number) is stored under the name
  int64_t min;
  int64_t max;
  SideMerge merge;
};

// What the side store holds: its lines, known or not.
class SideStoreData {
 public:
  // The version this game writes; a file of any other version is read all the same.
  static constexpr int kVersion = 1;

  // The value under `key`, brought into its range; its initial value when there is none.
  int64_t Get(const SideKey& key) const;
  // Stores `value` (brought into range) under `key`; whether its line changed.
  bool Set(const SideKey& key, int64_t value);
  // Adds `amount` to the value under `key`, saturating, then as Set.
  bool Add(const SideKey& key, int64_t amount);

  // The stored form, version kVersion: the lines in the order they were read, then the new ones.
  std::vector<uint8_t> Encode() const;
  // Joins `code`, the store a save code carried, into this one, the device's: each key of the
  // tables `keys` present in both by its merge rule, and each `code` key as the code has it;
  // every other line of `code` whose key this store lacks is taken as it is (a newer game's too),
  // and every other line of this store is kept.
  void Merge(const SideStoreData& code, std::span<const std::span<const SideKey>> keys);
  void Merge(const SideStoreData& code, std::span<const SideKey> keys) { Merge(code, {&keys, 1}); }

  // Reads a stored form of any version, or the file "Statistics" of an older game (its header
  // "tumble statistics 1", its keys without the "statistics." in front). Returns an empty
  // string and replaces what is held, or what is wrong (then nothing changes).
  std::string Decode(std::span<const uint8_t> bytes);

 private:
  // The line of `key` ("KEY VALUE", or the key alone); null when there is none.
  const std::string* Find(std::string_view key) const;
  // The number in `line` (the line of `key`) brought into range; the initial value when it holds
  // none or `line` is null.
  static int64_t ValueOf(const SideKey& key, const std::string* line);
  // Stores `value` (brought into range) under `key`, in its line `line` or a new one when null;
  // whether the stored text changed.
  bool Store(const SideKey& key, int64_t value, const std::string* line);

  std::vector<std::string> lines_;  // as read (and written back so until set), then the new ones
};

// Keeps the live side store: loads it when created (after the SaveManager, before every feature
// that keeps values in it), and saves it at most once a second while something changed, at every
// pause and at quit. A feature reads and writes its keys through Get, Set and Add; files are the
// store's business alone.
class SideStore : public platform::Component {
 public:
  static constexpr const char* kSideStoreId = "SideStore";
  // The save store reads no larger file (the record is far smaller), nor does the browser's
  // local storage journal take one.
  static constexpr size_t kMaxBytes = 64 * 1024;
  // The file the statistics were kept in before the side store, read when no copy of the side
  // store is sound (and otherwise left as it is).
  static constexpr const char* kOlderStatisticsId = "Statistics";
  // The live store; null while there is none.
  static SideStore* instance;

  // The value under `key`; its initial value without a live store.
  static int64_t Get(const SideKey& key);
  // Keeps `value` under `key` (brought into range); does nothing without a live store.
  static void Set(const SideKey& key, int64_t value);
  // Adds `amount` to the value under `key` (saturating, brought into range): a counter's step.
  static void Add(const SideKey& key, int64_t amount);

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  const SideStoreData& data() const { return data_; }
  // Hands the store to the save store when it changed since the last save.
  void Save();
  // Joins the store of an imported save code into this one (SideStoreData::Merge) and saves it.
  void Merge(const SideStoreData& code, std::span<const std::span<const SideKey>> keys);

  // Reads the side store of `saves` as a start does: its newest sound copy (a damaged one kept
  // aside, a backup used written back), else the statistics of an older game. Returns whether
  // anything was read into `out`; `older` says it was the older game's statistics.
  static bool LoadStored(platform::ISaveStore& saves, platform::ILog* log, SideStoreData& out, bool* older = nullptr);

 private:
  SideStoreData data_;
  double sinceSave_ = 0;  // seconds since the last save
  bool dirty_ = false;
};
