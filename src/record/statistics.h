#pragma once
// What the player has done over the whole life of the game on this device, counted as the game
// runs and kept in the side store (record/side_store.h) under "statistics.NAME", across
// prestiges, imports and resets.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/object.h"
#include "record/side_store.h"

// Every statistic; each is a count from 0, kept under the key "statistics." and its name.
//   X(name (also its script path), how it is kept)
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
  X(videosWatched, sum)         /* rewarded videos that paid */                                   \
  X(burnouts, sum)              /* the power meter burnt out */                                   \
  X(longestAway, best)          /* the longest time away, in whole seconds */                     \
  X(tournamentGems, sum)        /* gems thrown in tournaments */                                  \
  X(bestLevelWon, best)         /* the highest level whose tournament was won */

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
  int64_t operator[](Stat s) const;
  bool operator==(const PlayStatistics&) const = default;
};

// Each statistic's key in the side store, in the order of Stat.
std::span<const SideKey> StatisticsKeys();
// The statistics kept in `store`.
PlayStatistics StatisticsIn(const SideStoreData& store);

// Every field under its name, then "daysSinceFirstStart" (whole days from firstStart to `nowUtcTicks`).
nlohmann::ordered_json StatisticsToJson(const PlayStatistics& stats, int64_t nowUtcTicks);
// The field names in stored order, for script paths.
std::vector<std::string> StatisticsFieldNames();

// Whole days between `firstStart` and `nowUtcTicks` (0 before any start or for a clock set back).
int64_t DaysBetween(int64_t firstStart, int64_t nowUtcTicks);

// Counts the live statistics into the side store: the time played and the taps as frames run,
// the rest as the game calls Add. Nothing is counted before a gymnast is chosen. It comes before
// the side store in the scene, so that at a pause and at quit the store saves what it counted.
class Statistics : public platform::Component {
 public:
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

  // The statistics now (all 0 without a live side store).
  PlayStatistics values() const;
  // Universal ticks now, by the device clock.
  int64_t NowUtcTicks();

 private:
  // Hands the whole milliseconds played and not yet counted to the side store.
  void CountPlayed();

  double playedRemainder_ = 0;  // milliseconds not yet counted
  bool firstStartKept_ = false;  // the first start is in the side store
};
