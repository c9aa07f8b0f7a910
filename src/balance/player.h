#pragma once
// One simulated player's game: a fresh game in a throwaway data folder, played by a profile's
// policy through the inputs a script of `tumble sim` gives (taps, holds, clicks on buttons, the
// game going to the background and coming back), sampled as it goes.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "balance/profile.h"

namespace balance {

inline constexpr int kMoveCount = 17;
inline constexpr int kSkillCount = 7;

// The state of the game at one moment of a run.
struct Sample {
  double time = 0;  // game seconds since the first start (play and time away)
  int32_t level = 1, prestige = 0;
  int64_t energy = 0;
  int64_t perSecond = 0;  // the income rate shown while playing (0 while away)
  int64_t baseRate = 0;   // the rate without meter and boosts, which also pays the time away
  int32_t gems = 0, holdPower = 0;
  std::array<int32_t, kMoveCount> moves{};  // levels; 0 for a locked move
  std::array<int32_t, kSkillCount> skills{};
};

// Something that happened at one moment: a level reached ("level", what "2"), a tournament
// opened ("tournament", what its level), a prestige ("prestige", what the count), a move
// unlocked ("unlock", what its name), a skill's first level bought ("skill"), gems earned or
// spent ("gems", what the source, amount signed), a burnt-out meter ("burnout"), a span with
// nothing affordable ("dry", amount its seconds, at its start), an achievement unlocked
// ("achievement", what its id), a challenge's end ("challenge", what its id, amount 1 at its
// goal, else 0) and the run's end ("end", what why: "prestiges", "time limit", "level" or
// "error").
struct Event {
  double time = 0;
  std::string kind;
  std::string what;
  int64_t amount = 0;
};

struct RunResult {
  std::vector<Sample> samples;
  std::vector<Event> events;
  double gameSeconds = 0;
  int64_t frames = 0;
  std::string error;  // empty unless the game refused a command
};

struct RunOptions {
  Profile profile;
  uint32_t seed = 1;
  int prestiges = 3;               // stop after this many prestiges ...
  double maxGameSeconds = 86400;   // ... or this much game time
  int stopAtLevel = 0;             // also stop on reaching this level (0: never)
  double sampleSeconds = 60;       // game time between samples while playing
  std::string challenge;           // the id of a challenge the player starts first; empty: none
  // Called now and then with the run's latest sample.
  std::function<void(const Sample&)> progress;
  // The game's data folder, new and empty, which the caller removes; empty: a temporary folder
  // of the run's own.
  std::string dataDir;
};

// Plays one run in `options.dataDir` or a new temporary data folder, removed at the end.
RunResult PlayRun(const RunOptions& options);

// Short names of the moves and skills, for columns and charts.
const std::array<std::string, kMoveCount>& MoveColumnNames();
const std::array<std::string, kSkillCount>& SkillColumnNames();

}  // namespace balance
