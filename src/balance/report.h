#pragma once
// The files of a balance report: one CSV of samples and one of events per run, summary.csv with
// each run's milestones, and index.html, one page with the charts and the table. A report's
// folder can be read back, so two of them can be compared.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "balance/player.h"

namespace balance {

struct RunData {
  std::string profile;
  uint32_t seed = 1;
  RunResult result;
};

struct ReportSettings {
  int prestiges = 3;                 // milestones of prestige 1..N
  double stallSeconds = 8 * 3600.0;  // nothing affordable for longer than this is a stall
  std::string note;                  // one line under the title (how the runs were made)
};

// The two files of one run, as text.
std::string SamplesCsv(const RunResult& run);
std::string EventsCsv(const RunResult& run);

// "runs/PROFILE-SEED": the run's files are this plus ".csv" and "-events.csv".
std::string RunFileStem(const std::string& profile, uint32_t seed);
// Writes the run's two files under `dir`; false with `error` when a file cannot be written.
bool WriteRunFiles(const std::string& dir, const RunData& run, std::string& error);

// Reads the two files of the run `run.profile`, `run.seed` under `dir` into `run.result`.
bool ReadRunFiles(const std::string& dir, RunData& run, std::string& error);

// Times of the milestones of one run, and what it earned.
struct Metrics {
  std::vector<std::optional<double>> levels;       // levels 2..5, first time reached
  std::vector<std::optional<double>> tournaments;  // tournaments of levels 1..5, first opening
  std::vector<std::optional<double>> prestiges;    // prestiges 1..N
  std::vector<std::optional<double>> achievements;  // each of Achievements(), first unlocked
  std::vector<std::optional<double>> challenges;    // each of kChallenges, its goal first reached
  double gemsPerHour = 0;                          // gems earned per game hour
  std::optional<double> firstStall;                // start of the first stall
  double gameSeconds = 0;
  std::string end;                                 // why the run ended
};
Metrics Measure(const RunResult& run, const ReportSettings& settings);

std::string SummaryCsv(const std::vector<RunData>& runs, const ReportSettings& settings);

// The page of one report (one side) or of a comparison (two sides, old then new).
struct ReportSide {
  std::string name;  // "" for a single report; "old" and "new" in a comparison
  std::vector<RunData> runs;
};
std::string ReportHtml(const std::vector<ReportSide>& sides, const ReportSettings& settings);

// The comparison page of two sides into `dir`/index.html.
bool WriteComparison(const std::string& dir, const std::vector<ReportSide>& sides, const ReportSettings& settings,
                     std::string& error);

// Game time as the report writes it: "45m", "3.2h", "4.5d".
std::string FormatGameTime(double seconds);

// summary.csv and index.html of `runs` into `dir` (the run files are written as the runs end).
bool WriteReport(const std::string& dir, const std::vector<RunData>& runs, const ReportSettings& settings,
                 std::string& error);
// The runs of a whole report folder, from its summary.csv and run files; `prestiges` from its
// columns. False with `error` for a folder that is not a report or not a whole one (a file
// missing, a run file its summary does not list, or a summary that does not match the runs).
bool LoadReport(const std::string& dir, std::vector<RunData>& runs, int& prestiges, std::string& error);

// Whether a new report may take the place of what is at `dir`: nothing, or a folder (or a link
// to one) that holds only a report's names (index.html, summary.csv, runs/*.csv). False with
// `error` otherwise: nothing else is ever replaced.
bool MayHoldReport(const std::string& dir, std::string& error);

// A report built in a folder of its own beside `dir` and moved to `dir` once whole, so that `dir`
// holds the old report or the new one, never a mix of the two. A link at `dir` stands for the
// folder it points to.
class ReportDraft {
 public:
  // Makes the draft's folder (and the folders above `dir` that are missing), after CleanUp;
  // path() is empty and error() says why when it cannot.
  explicit ReportDraft(const std::string& dir);
  // Clears what a run killed beside `dir` (an absolute path) left: its unfinished draft is
  // removed, and an old report it had moved aside goes back to `dir` while `dir` is missing
  // (else it is removed: a new one took its place). A live run's are left alone.
  static void CleanUp(const std::string& dir);
  // Removes the draft unless it took the place of `dir` or was kept.
  ~ReportDraft();
  ReportDraft(const ReportDraft&) = delete;
  ReportDraft& operator=(const ReportDraft&) = delete;

  // Where the report is written.
  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }
  // Moves the draft to `dir`: the old report is renamed aside, the draft renamed to `dir`, then
  // the old report's files are removed. False when the draft could not take the place of `dir`
  // (the old report stays; the draft is kept and error() names it). True with error() set when
  // the old report's folder had to be kept aside.
  bool Publish();

 private:
  std::string dir_, path_, error_;
  bool keep_ = false;  // published or kept whole: not removed
  int lock_ = -1;      // the draft's folder, locked while it is made
};

}  // namespace balance
