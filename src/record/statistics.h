#pragma once
// What the player has done over the whole life of the game on this device, counted as the game
// runs and kept across prestiges in their own file "Statistics" of the save store, beside the
// record (whose layout they never touch). They are written like the record: a temporary file
// renamed over the old one, backups at every pause, the newest sound copy loaded at start.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/object.h"

// Every statistic, in stored order; each is a signed 64-bit count.
//   X(name (also its stored name and its script path), how it is kept)
// `sum` fields add up what Statistics::Add is given; `best` fields keep the largest value seen.
#define TUMBLE_STATISTICS_FIELDS(X)                                                               \
  X(firstStart, first)          /* universal ticks of the first start with a chosen gymnast */    \
  X(millisecondsPlayed, sum)    /* frames run with a chosen gymnast */                            \
  X(taps, sum)                  /* touches and presses on the screen */                           \
  X(movesBought, sum)           /* move levels and unlocks */                                     \
  X(skillsBought, sum)          /* skill and hold-power levels */                                 \
  X(energyEarned, sum)          /* income, offline rewards and every other credit */              \
  X(bestEnergyPerSecond, best)  /* the largest income credited in one second */                   \
  X(gemsEarned, sum)                                                                              \
  X(gemsSpent, sum)                                                                               \
  X(tournamentsWon, sum)                                                                          \
  X(prestiges, sum)                                                                               \
  X(boostsUsed, sum)                                                                              \
  X(videosWatched, sum)         /* rewarded videos that paid */

enum class Stat : uint8_t {
#define TUMBLE_STAT_ENUM(name, how) name,
  TUMBLE_STATISTICS_FIELDS(TUMBLE_STAT_ENUM)
#undef TUMBLE_STAT_ENUM
};

struct PlayStatistics {
#define TUMBLE_STAT_FIELD(name, how) int64_t name = 0;
  TUMBLE_STATISTICS_FIELDS(TUMBLE_STAT_FIELD)
#undef TUMBLE_STAT_FIELD

  int64_t& operator[](Stat s);
  bool operator==(const PlayStatistics&) const = default;
};

// The stored form: the line "tumble statistics 1", one line "NAME VALUE" per field, and the
// line "crc XXXXXXXX" with the CRC-32 of everything before it, in hexadecimal.
std::vector<uint8_t> EncodeStatistics(const PlayStatistics& stats);
// Reads the stored form; a line of an unknown name is skipped, a field not there is 0. Returns
// an empty string and fills `out`, or what is wrong (then `out` is unchanged).
std::string DecodeStatistics(std::span<const uint8_t> bytes, PlayStatistics& out);

// Every field under its name, then "daysSinceFirstStart" (whole days from firstStart to `nowUtcTicks`).
nlohmann::ordered_json StatisticsToJson(const PlayStatistics& stats, int64_t nowUtcTicks);
// The field names in stored order, for script paths.
std::vector<std::string> StatisticsFieldNames();

// Whole days between `firstStart` and `nowUtcTicks` (0 before any start or for a clock set back).
int64_t DaysBetween(int64_t firstStart, int64_t nowUtcTicks);

// Keeps the live statistics: loads them when created (after the SaveManager), counts the time
// played and the taps each frame, and saves at most once a second while something changed, and
// at every pause and at quit. Nothing is counted or saved before a gymnast is chosen.
class Statistics : public platform::Component {
 public:
  static constexpr const char* kStatisticsId = "Statistics";
  // The live statistics; null while there are none.
  static Statistics* instance;

  // Adds `amount` (saturating; nothing for 0 or less) to a `sum` statistic, or raises a `best`
  // one to `amount`. Does nothing without a live instance or before a gymnast is chosen.
  static void Add(Stat stat, int64_t amount = 1);

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  const PlayStatistics& values() const { return values_; }
  // Universal ticks now, by the device clock.
  int64_t NowUtcTicks();
  // Hands the statistics to the save store when they changed since the last save.
  void Save();

 private:
  PlayStatistics values_;
  double playedRemainder_ = 0;  // milliseconds not yet counted
  double sinceSave_ = 0;        // seconds since the last save
  bool dirty_ = false;
};
