#pragma once
// `tumble balance`: every profile times every seed played as an independent game, each in a
// process of its own (the game's managers are one per process), a few at a time; then the report.
#include <iosfwd>
#include <string>
#include <vector>

#include "balance/profile.h"

namespace balance {

struct BalanceOptions {
  std::vector<Profile> profiles;
  int prestiges = 3;
  int seeds = 4;                        // seeds 1..seeds
  int jobs = 1;                         // games at once
  double maxGameSeconds = 60 * 86400.0; // a run also ends after this much game time
  double stallSeconds = 8 * 3600.0;
  std::string out;                      // the report's folder
  std::string challenge;                // every run inside this challenge (its id); empty: none
};

// Plays the runs and writes the report, built beside `out` and moved there once whole; progress
// goes to `err` (a line per job, redrawn in place when `err` is a terminal). SIGINT or SIGTERM
// ends the games and removes their folders and the unfinished report, leaving `out` as it was.
// Returns the exit code: 0; 1 when a run or a file failed; 2 when `out` holds something other
// than a report; 128 plus the signal's number when stopped.
int RunBalance(const BalanceOptions& options, std::ostream& err, bool terminal);

// The comparison page of two report folders into `out`. Returns the exit code: 0, 2 when a folder
// is not a report, 1 when the page cannot be written.
int CompareReports(const std::string& oldDir, const std::string& newDir, const std::string& out, double stallSeconds,
                   std::ostream& err);

}  // namespace balance
