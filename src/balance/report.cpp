/*
 * Stores simulated runs as CSV files, measures them and draws the HTML page, for one set of runs
 * or two compared. Measure reduces a run's events to first times and a gem rate; the summary, the
 * tables and the milestone chart build on it, while the other charts read samples and events
 * directly. LoadReport reads the files back and accepts them when a summary computed afresh
 * matches the stored one, so writer and reader must change together. ReportDraft puts a finished
 * report in place by renaming, with folder locks telling a live run's folders from those a killed
 * one left.
 */
#include "balance/report.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "balance/svg_chart.h"
#include "platform/file_stores.h"
#include "record/achievements.h"
#include "record/challenges.h"

namespace balance {

namespace {

// The highest level and tournament that get a slot, a column and a bar. It shapes the header of
// summary.csv, so after a change LoadReport refuses the reports written before.
constexpr int kLevels = 5;
// One colour per profile, in the order the profiles were given.
constexpr const char* kColors[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#8c564b", "#e377c2", "#17becf"};
// Sets the step at which a line's samples are thinned; as the step is rounded down, a line can
// have almost twice this many points.
constexpr size_t kMaxLinePoints = 800;
constexpr size_t kHeatColumns = 120;

// A report's files: the page, the summary and the runs' folder, which holds only ".csv" files.
constexpr const char* kPageFile = "index.html";
constexpr const char* kSummaryFile = "summary.csv";
constexpr const char* kRunsFolder = "runs";

// "PROFILE-SEED": the run's files in the runs' folder are this plus ".csv" and "-events.csv".
std::string RunName(const std::string& profile, uint32_t seed) { return profile + "-" + std::to_string(seed); }

std::string Fixed(double v, int digits) {
  char b[48];
  std::snprintf(b, sizeof b, "%.*f", digits, v);
  return b;
}

// One decimal, without a trailing ".0".
std::string Short(double v) {
  std::string s = Fixed(v, 1);
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  return s;
}

// Rounds to the unit a reader thinks in: minutes below an hour, hours below two days, then days.
// 5400 gives "1.5h", 90000 still "25h" and 172800 "2d".
std::string Duration(double seconds) {
  if (seconds < 3600) return Fixed(seconds / 60, 0) + "m";
  if (seconds < 2 * 86400) return Short(seconds / 3600) + "h";
  return Short(seconds / 86400) + "d";
}

std::string Hours(double h) { return Duration(h * 3600); }

// Game time axes in hours, ticked at a player's units of time.
chart::Axis TimeAxis() {
  // The ticks are hours too, from one minute to 365 days, so chart code divides its seconds by
  // 3600 before handing over points.
  return {"game time (log)", true, Hours, {1.0 / 60, 10.0 / 60, 1, 6, 24, 7 * 24, 30 * 24, 365 * 24}};
}

// Scales by thousands and keeps one decimal only for a scaled value below ten: 950 stays "950",
// 1500 gives "1.5K" and 25000 "25K". T is the last suffix, so 5e15 gives "5000T".
std::string Amount(double v) {
  const double a = std::fabs(v);
  const char* suffix[] = {"", "K", "M", "B", "T"};
  int i = 0;
  double shown = a;
  while (shown >= 1000 && i < 4) shown /= 1000, ++i;
  std::string s = (shown < 10 && i > 0 ? Fixed(shown, 1) : Fixed(shown, 0)) + suffix[i];
  return v < 0 ? "-" + s : s;
}

// Whole seconds, and an empty cell for something not reached. IsWholeReport compares these cells
// as text, so the rounding must stay the same when writing and when checking.
std::string Cell(const std::optional<double>& v) { return v ? Fixed(*v, 0) : ""; }

// Knows no quoting, in step with the writers here, which quote nothing. An empty field stays a
// part of its own, also after a final separator, so column positions hold; carriage returns are
// dropped.
std::vector<std::string> Split(const std::string& line, char sep) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : line) {
    if (c == sep) {
      parts.push_back(cur);
      cur.clear();
    } else if (c != '\r') {
      cur += c;
    }
  }
  parts.push_back(cur);
  return parts;
}

bool ReadText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Writes `text` as the file `name` of `folder` (created if missing) the way the game writes its
// own: a new file, never through a link, renamed into place.
bool WriteText(const std::string& folder, const std::string& name, const std::string& text, std::string& error) {
  error = platform::CreateFolders(folder);
  if (error.empty())
    error = platform::WriteFileAtomic(folder, name, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  return error.empty();
}

// Shared by SamplesCsv and by the check in ReadRunFiles. The eight fixed columns stand in the
// order in which the one writes and the other reads them by index, followed by the moves and then
// the skills.
std::string SamplesHeader() {
  std::string h = "time_s,level,prestige,energy,energy_per_s,base_per_s,gems,hold_power";
  for (const std::string& n : MoveColumnNames()) h += "," + n;
  for (const std::string& n : SkillColumnNames()) h += "," + n;
  return h + "\n";
}

// Takes the runs that did not get there into account: for 1h, 3h and one not reached the median is
// 3h, while 1h and one not reached have none.
std::optional<double> Median(std::vector<std::optional<double>> values) {
  if (values.empty()) return std::nullopt;
  // Not reached counts as later than anything reached.
  std::sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a && (!b || *a < *b); });
  const size_t n = values.size();
  if (n % 2) return values[n / 2];
  // The upper middle value decides for an even count. Empty values are sorted last, so when it is
  // set the lower one is set too.
  if (!values[n / 2]) return std::nullopt;
  return (*values[n / 2 - 1] + *values[n / 2]) / 2;
}

// low and high cover just the runs that got there and mean nothing while reached is 0; runs counts
// the others as well.
struct Spread {
  std::optional<double> median;
  double low = 0, high = 0;
  int reached = 0, runs = 0;
};

Spread SpreadOf(const std::vector<std::optional<double>>& values) {
  Spread s;
  s.median = Median(values);
  s.runs = static_cast<int>(values.size());
  bool first = true;
  for (const auto& v : values) {
    if (!v) continue;
    ++s.reached;
    s.low = first ? *v : std::min(s.low, *v);
    s.high = first ? *v : std::max(s.high, *v);
    first = false;
  }
  return s;
}

// Returns HTML that must not be escaped again. Runs at 1h, 2h and not reached show the median 2h,
// the range 1h–2h and 2/3. Without a median it tells a goal that some runs reached, as in "not by
// most (1/3)", from one that none did, a dash.
std::string SpreadText(const Spread& s, std::string (*format)(double)) {
  if (!s.median) return s.reached ? "not by most (" + std::to_string(s.reached) + "/" + std::to_string(s.runs) + ")" : "–";
  std::string t = format(*s.median);
  if (s.runs > 1 && s.low != s.high) t += " <small>(" + format(s.low) + "–" + format(s.high) + ")</small>";
  if (s.reached < s.runs) t += " <small>" + std::to_string(s.reached) + "/" + std::to_string(s.runs) + "</small>";
  return t;
}

// The profiles of `runs`, in the order they first appear.
std::vector<std::string> ProfilesOf(const std::vector<RunData>& runs) {
  std::vector<std::string> names;
  for (const RunData& r : runs)
    if (std::find(names.begin(), names.end(), r.profile) == names.end()) names.push_back(r.profile);
  return names;
}

// Every profile of every side, with its colour.
std::vector<std::string> AllProfiles(const std::vector<ReportSide>& sides) {
  std::vector<std::string> names;
  for (const ReportSide& side : sides)
    for (const std::string& p : ProfilesOf(side.runs))
      if (std::find(names.begin(), names.end(), p) == names.end()) names.push_back(p);
  return names;
}

// The position in the list picks the colour, so each chart must pass the same AllProfiles list for
// a profile to look alike throughout. A ninth profile starts again with the first of the eight
// colours.
std::string ColorOf(const std::vector<std::string>& profiles, const std::string& profile) {
  const size_t i = static_cast<size_t>(std::find(profiles.begin(), profiles.end(), profile) - profiles.begin());
  return kColors[i % std::size(kColors)];
}

std::string SeriesName(const ReportSide& side, const std::string& profile) {
  return side.name.empty() ? profile : profile + " (" + side.name + ")";
}

// A row of the milestone table: a name and, per run, the value.
struct Column {
  std::string name;
  // A plain function pointer, so the lambdas given here cannot capture; the slot they read comes
  // in as the index.
  std::optional<double> (*pick)(const Metrics&, size_t);
  size_t index;
  std::string (*format)(double);
};

// The indexes mirror Measure: level 2 is slot 0 and prestige 1 is slot 0. The count of prestiges
// must be the one Measure sized its result with, or a pick reads past the end.
std::vector<Column> TableColumns(int prestiges) {
  std::vector<Column> c;
  for (int l = 2; l <= kLevels; ++l)
    c.push_back({"Level " + std::to_string(l), [](const Metrics& m, size_t i) { return m.levels[i]; },
                 static_cast<size_t>(l - 2), Duration});
  for (int p = 1; p <= prestiges; ++p)
    c.push_back({"Prestige " + std::to_string(p), [](const Metrics& m, size_t i) { return m.prestiges[i]; },
                 static_cast<size_t>(p - 1), Duration});
  c.push_back({"Gems per hour", [](const Metrics& m, size_t) -> std::optional<double> { return m.gemsPerHour; }, 0,
               [](double v) { return Fixed(v, 1); }});
  c.push_back({"First stall", [](const Metrics& m, size_t) { return m.firstStall; }, 0, Duration});
  return c;
}

// Measures the runs again at each call and keeps nothing. The result is empty when this side has
// no run of the profile, which the callers use to tell "no runs" from "not reached".
std::vector<Metrics> MetricsOf(const std::vector<RunData>& runs, const std::string& profile,
                               const ReportSettings& settings) {
  std::vector<Metrics> m;
  for (const RunData& r : runs)
    if (r.profile == profile) m.push_back(Measure(r.result, settings));
  return m;
}

// One row per profile and side. With two sides a third row follows with the change of the medians
// from the first side to the second, so sides[0] has to be the old one.
std::string Table(const std::vector<ReportSide>& sides, const ReportSettings& settings) {
  const std::vector<Column> columns = TableColumns(settings.prestiges);
  const bool compare = sides.size() == 2;
  std::string s = "<table>\n<tr><th>profile</th>";
  for (const Column& c : columns) s += "<th>" + chart::Escape(c.name) + "</th>";
  s += "</tr>\n";
  for (const std::string& profile : AllProfiles(sides)) {
    std::vector<std::vector<Spread>> bySide;
    for (const ReportSide& side : sides) {
      const std::vector<Metrics> metrics = MetricsOf(side.runs, profile, settings);
      std::vector<Spread> row;
      for (const Column& c : columns) {
        std::vector<std::optional<double>> values;
        for (const Metrics& m : metrics) values.push_back(c.pick(m, c.index));
        row.push_back(SpreadOf(values));
      }
      bySide.push_back(row);
      s += "<tr><td><span class=\"swatch\" style=\"background:" + ColorOf(AllProfiles(sides), profile) + "\"></span>" +
           chart::Escape(SeriesName(side, profile)) + "</td>";
      for (size_t i = 0; i < columns.size(); ++i)
        s += "<td>" + (metrics.empty() ? std::string("no runs") : SpreadText(row[i], columns[i].format)) + "</td>";
      s += "</tr>\n";
    }
    if (!compare) continue;
    s += "<tr class=\"change\"><td>change</td>";
    for (size_t i = 0; i < columns.size(); ++i) {
      const auto& o = bySide[0][i].median;
      const auto& n = bySide[1][i].median;
      std::string text = "–";
      // From 7200 to 10800 seconds gives "+50.0%". An old median of 0 has no percentage and keeps
      // the dash, as does a value missing on both sides.
      if (o && n && *o != 0) {
        const double pct = (*n - *o) / *o * 100;
        text = (pct > 0 ? "+" : "") + Fixed(pct, 1) + "%";
      } else if (o.has_value() != n.has_value()) {
        text = n ? "now reached" : "no longer reached";
      }
      s += "<td>" + text + "</td>";
    }
    s += "</tr>\n";
  }
  return s + "</table>\n";
}

// The time to each achievement and challenge goal: a row each, a column per profile and side.
std::string GoalTable(const std::vector<ReportSide>& sides, const ReportSettings& settings) {
  struct Series {
    std::string name, color;
    std::vector<Metrics> metrics;
  };
  const std::vector<std::string> profiles = AllProfiles(sides);
  std::vector<Series> series;
  // Sides without runs of a profile get no column here, unlike in Table, where they keep a row
  // that says "no runs".
  for (const std::string& profile : profiles)
    for (const ReportSide& side : sides)
      if (std::vector<Metrics> m = MetricsOf(side.runs, profile, settings); !m.empty())
        series.push_back({SeriesName(side, profile), ColorOf(profiles, profile), std::move(m)});
  std::string s = "<table>\n<tr><th>goal</th>";
  for (const Series& c : series)
    s += "<th><span class=\"swatch\" style=\"background:" + c.color + "\"></span>" + chart::Escape(c.name) + "</th>";
  s += "</tr>\n";
  auto row = [&](const std::string& goal, auto pick) {
    s += "<tr><td>" + chart::Escape(goal) + "</td>";
    for (const Series& c : series) {
      std::vector<std::optional<double>> values;
      for (const Metrics& m : c.metrics) values.push_back(pick(m));
      s += "<td>" + SpreadText(SpreadOf(values), Duration) + "</td>";
    }
    s += "</tr>\n";
  };
  const std::span<const Achievement> achievements = Achievements();
  // Both loops use the list position as the slot, which matches how Measure files achievements and
  // challenges.
  for (size_t i = 0; i < achievements.size(); ++i)
    row(NameOf(achievements[i]) + ": " + GoalTextOf(achievements[i]), [i](const Metrics& m) { return m.achievements[i]; });
  for (size_t i = 0; i < std::size(kChallenges); ++i)
    row("Challenge " + std::string(kChallenges[i].name) + ": " + ChallengeGoalText(kChallenges[i]),
        [i](const Metrics& m) { return m.challenges[i]; });
  return s + "</table>\n";
}

std::string EnergyChart(const std::vector<ReportSide>& sides) {
  const std::vector<std::string> profiles = AllProfiles(sides);
  std::vector<chart::Line> lines;
  for (size_t k = 0; k < sides.size(); ++k)
    for (const RunData& r : sides[k].runs) {
      // The flag before the points is set for the first side of a comparison only, so that the old
      // runs can be told from the new ones in the same colour.
      chart::Line l{SeriesName(sides[k], r.profile), ColorOf(profiles, r.profile), k == 0 && sides.size() == 2, {}};
      const std::vector<Sample>& s = r.result.samples;
      // The division rounds down: 1599 samples give step 1 and are all drawn, 1600 give step 2 and
      // 800 points.
      const size_t step = std::max<size_t>(1, s.size() / kMaxLinePoints);
      // Samples taken while away have an income of 0, which a logarithmic axis has no place for,
      // so they are left out.
      for (size_t i = 0; i < s.size(); i += step)
        if (s[i].perSecond > 0) l.points.push_back({s[i].time / 3600, static_cast<double>(s[i].perSecond)});
      lines.push_back(std::move(l));
    }
  return chart::LineChart("Energy per second while playing, every run", TimeAxis(),
                          {"energy per second (log)", true, Amount, {}}, lines);
}

std::string MilestoneChart(const std::vector<ReportSide>& sides, const ReportSettings& settings) {
  const std::vector<std::string> profiles = AllProfiles(sides);
  std::vector<chart::BarGroup> groups;
  // The values are turned into hours before the median is taken, because the bars stand on
  // TimeAxis. A side without runs gets no bar; one whose runs never got there still gets one, with
  // an empty median.
  auto add = [&](const std::string& label, auto pick) {
    chart::BarGroup g{label, {}};
    for (const std::string& profile : profiles)
      for (size_t k = 0; k < sides.size(); ++k) {
        std::vector<std::optional<double>> values;
        for (const Metrics& m : MetricsOf(sides[k].runs, profile, settings)) {
          const std::optional<double> v = pick(m);
          values.push_back(v ? std::optional<double>(*v / 3600) : std::nullopt);
        }
        if (values.empty()) continue;
        const Spread s = SpreadOf(values);
        g.bars.push_back({SeriesName(sides[k], profile), ColorOf(profiles, profile), k == 0 && sides.size() == 2,
                          s.median, s.low, s.high});
      }
    groups.push_back(std::move(g));
  };
  for (int l = 2; l <= kLevels; ++l) add("L" + std::to_string(l), [l](const Metrics& m) { return m.levels[l - 2]; });
  for (int t = 1; t <= kLevels; ++t)
    add("T" + std::to_string(t), [t](const Metrics& m) { return m.tournaments[t - 1]; });
  for (int p = 1; p <= settings.prestiges; ++p)
    add("P" + std::to_string(p), [p](const Metrics& m) { return m.prestiges[p - 1]; });
  return chart::BarChart("Game time to each level (L), tournament (T) and prestige (P): median, whiskers min to max",
                         TimeAxis(), groups);
}

// Gems per game hour by source: those earned (`earned`) or those spent.
std::string GemChart(const std::vector<ReportSide>& sides, bool earned) {
  const std::vector<std::string> profiles = AllProfiles(sides);
  // Collected over both sides before any bar is made, so a source that only one side has still
  // forms a group, and sorted so that the order does not depend on which run met it first.
  std::vector<std::string> sources;
  for (const ReportSide& side : sides)
    for (const RunData& r : side.runs)
      for (const Event& e : r.result.events)
        if (e.kind == "gems" && (e.amount > 0) == earned && std::find(sources.begin(), sources.end(), e.what) == sources.end())
          sources.push_back(e.what);
  std::sort(sources.begin(), sources.end());
  std::vector<chart::BarGroup> groups;
  for (const std::string& source : sources) {
    chart::BarGroup g{source, {}};
    for (const std::string& profile : profiles)
      for (size_t k = 0; k < sides.size(); ++k) {
        std::vector<std::optional<double>> values;
        for (const RunData& r : sides[k].runs) {
          if (r.profile != profile) continue;
          // A run that never used this source counts as 0 and not as missing, so it pulls the
          // median down.
          double sum = 0;
          for (const Event& e : r.result.events)
            if (e.kind == "gems" && e.what == source && (e.amount > 0) == earned) sum += std::fabs(static_cast<double>(e.amount));
          // The lower bound keeps a run of no length from dividing by zero.
          values.push_back(sum / std::max(r.result.gameSeconds / 3600, 1e-9));
        }
        if (values.empty()) continue;
        const Spread s = SpreadOf(values);
        g.bars.push_back({SeriesName(sides[k], profile), ColorOf(profiles, profile), k == 0 && sides.size() == 2,
                          s.median, s.low, s.high});
      }
    groups.push_back(std::move(g));
  }
  return chart::BarChart(std::string("Gems ") + (earned ? "earned" : "spent") +
                             " per game hour, by source: median, whiskers min to max",
                         {"gems per hour", false, nullptr, {}}, groups);
}

// Levels bought per span of game time, for each move and skill, in the first run of a profile.
std::string PurchaseChart(const ReportSide& side, const RunData& run, const std::string& color) {
  const std::vector<Sample>& s = run.result.samples;
  // The time scale is logarithmic and cannot begin at 0, so it begins at the first sample later
  // than that.
  double first = 0;
  for (const Sample& x : s)
    if (x.time > 0) {
      first = x.time;
      break;
    }
  std::vector<double> columns;
  // At least twice the start, so that the scale has a width even for a run with a single later
  // sample.
  const double end = std::max(run.result.gameSeconds, first * 2);
  // Makes 121 edges for 120 cells, each a fixed factor after the last: from 60 to 6000 seconds the
  // middle edge lies at 600. Without a sample after time 0 there are no edges and the rows stay
  // zero.
  if (first > 0)
    for (size_t i = 0; i <= kHeatColumns; ++i)
      columns.push_back(first * std::pow(end / first, static_cast<double>(i) / kHeatColumns) / 3600);
  std::vector<chart::HeatRow> rows;
  // The cell whose right edge is the first one not before t. A time exactly on an edge belongs to
  // the cell on its left, and anything up to the first edge to cell 0.
  auto column = [&](double t) {
    const auto it = std::lower_bound(columns.begin(), columns.end(), t / 3600);
    return it == columns.begin() ? 0 : static_cast<size_t>(it - columns.begin()) - 1;
  };
  auto addRow = [&](const std::string& label, auto level) {
    chart::HeatRow row{label, std::vector<double>(kHeatColumns, 0)};
    for (size_t i = 1; i < s.size(); ++i) {
      const int32_t gained = level(s[i]) - level(s[i - 1]);
      // Only rises count; a level that fell between two samples adds nothing. A time beyond the
      // last edge, as rounding can produce, would give index 120 and is held in the last cell.
      if (gained > 0 && !columns.empty()) row.cells[std::min(column(s[i].time), kHeatColumns - 1)] += gained;
    }
    rows.push_back(std::move(row));
  };
  for (size_t m = 0; m < kMoveCount; ++m) addRow(MoveColumnNames()[m], [m](const Sample& x) { return x.moves[m]; });
  for (size_t k = 0; k < kSkillCount; ++k) addRow(SkillColumnNames()[k], [k](const Sample& x) { return x.skills[k]; });
  return chart::HeatMap("Levels bought over time: " + SeriesName(side, run.profile) + ", seed " + std::to_string(run.seed),
                        TimeAxis(), columns, rows, color);
}

// Whether the report in `dir` is whole: its page, the files of the runs its summary lists and no
// others, and a summary (`header`, `rows`) that says what those files hold. A report cut off while
// it was written by an older version mixed the files of two runs. The first stall is not compared:
// it depends on --stall-hours.
bool IsWholeReport(const std::string& dir, const std::string& header, const std::vector<std::string>& rows,
                   const std::vector<RunData>& runs, int prestiges, std::string& error) {
  auto notWhole = [&](const std::string& why) {
    error = dir + " is not a whole balance report: " + why;
    return false;
  };
  std::error_code ec;
  if (!std::filesystem::is_regular_file(dir + "/" + kPageFile, ec)) return notWhole("it has no index.html");
  std::set<std::string> names;
  for (const RunData& r : runs) {
    names.insert(RunName(r.profile, r.seed) + ".csv");
    names.insert(RunName(r.profile, r.seed) + "-events.csv");
  }
  // This finds files too many. Files too few were already refused by ReadRunFiles, which
  // LoadReport calls for each run of the summary.
  for (const std::string& name : platform::FolderEntries(dir + "/" + kRunsFolder))
    if (!names.count(name)) return notWhole(std::string(kRunsFolder) + "/" + name + " is not one of the runs summary.csv lists");
  ReportSettings settings;
  settings.prestiges = prestiges;
  // Computes the summary again from the runs read back and compares it as text with the stored
  // one, which shows up a run file that belongs to another run.
  std::istringstream expected(SummaryCsv(runs, settings));
  std::string line;
  std::getline(expected, line);
  const std::vector<std::string> columns = Split(header, ',');
  if (Split(line, ',') != columns) return notWhole("summary.csv has other columns than this version writes");
  // Row i must belong to runs[i]; LoadReport adds to both lists together.
  for (size_t i = 0; i < rows.size() && std::getline(expected, line); ++i) {
    const std::vector<std::string> want = Split(line, ','), have = Split(rows[i], ',');
    bool same = want.size() == have.size();
    for (size_t c = 0; same && c < want.size(); ++c) same = columns[c] == "first_stall_s" || want[c] == have[c];
    if (!same)
      return notWhole("summary.csv does not match " + RunFileStem(runs[i].profile, runs[i].seed) + ".csv and -events.csv");
  }
  return true;
}

// Removes a report that a new one replaced: its own files and folder only, a link as a link
// (never what it points to). Whatever else is there stays, with the folder. Whether it is gone.
bool RemoveReplacedReport(const std::string& dir) {
  // The folder is opened once and its contents are removed relative to that descriptor, so a path
  // that is swapped meanwhile does not lead the removal elsewhere. A link in place of the folder
  // fails to open.
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const int runs = ::openat(fd, kRunsFolder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  // Once fdopendir succeeds the listing owns the descriptor and closedir closes it; the else
  // branch closes it when no listing was made.
  if (DIR* listing = runs >= 0 ? ::fdopendir(runs) : nullptr) {
    // The names are collected before anything is removed, because changing a folder while reading
    // it leaves open which entries readdir still returns.
    std::vector<std::string> files;
    while (const dirent* entry = ::readdir(listing))
      if (std::string_view(entry->d_name).ends_with(".csv")) files.emplace_back(entry->d_name);
    for (const std::string& name : files) ::unlinkat(::dirfd(listing), name.c_str(), 0);
    ::closedir(listing);
  } else if (runs >= 0) {
    ::close(runs);
  }
  // Removing it as a folder fails when it is a link, and the second call then removes the link
  // itself. A folder that still holds other files survives both calls.
  if (::unlinkat(fd, kRunsFolder, AT_REMOVEDIR) != 0) ::unlinkat(fd, kRunsFolder, 0);
  ::unlinkat(fd, kPageFile, 0);
  ::unlinkat(fd, kSummaryFile, 0);
  ::close(fd);
  // rmdir succeeds on an empty folder only, so anything that is not the report's keeps the folder
  // and makes the result false.
  return ::rmdir(dir.c_str()) == 0;
}

// Goes into the page's own style element, so the page needs no second file. The classes swatch and
// change are the ones the tables above write.
constexpr const char* kStyle =
    "body{font-family:sans-serif;margin:24px;color:#222;max-width:1100px}"
    "h1{font-size:22px}h2{font-size:17px;margin-top:32px}"
    "table{border-collapse:collapse;font-size:13px}td,th{border:1px solid #ccc;padding:4px 8px;text-align:left}"
    "tr.change td{background:#f4f4f4;font-weight:bold}small{color:#666}"
    ".swatch{display:inline-block;width:10px;height:10px;margin-right:6px}"
    "svg.chart{width:100%;height:auto;display:block;margin:8px 0 16px}"
    "svg .title{font-size:15px;font-weight:bold}svg .tick{font-size:11px;fill:#444}"
    "svg .axis,svg .legend{font-size:12px;fill:#222}svg .grid{stroke:#e3e3e3}";

}  // namespace

// Writes the columns in the order of SamplesHeader, time to the millisecond. ReadRunFiles takes
// the cells by position, so a new field has to be added in all three places.
std::string SamplesCsv(const RunResult& run) {
  std::string s = SamplesHeader();
  char b[256];
  for (const Sample& x : run.samples) {
    std::snprintf(b, sizeof b, "%.3f,%d,%d,%" PRId64 ",%" PRId64 ",%" PRId64 ",%d,%d", x.time, x.level, x.prestige,
                  x.energy, x.perSecond, x.baseRate, x.gems, x.holdPower);
    s += b;
    for (int32_t v : x.moves) s += "," + std::to_string(v);
    for (int32_t v : x.skills) s += "," + std::to_string(v);
    s += "\n";
  }
  return s;
}

// Neither kind nor what may contain a comma or a line break: nothing is quoted, and ReadRunFiles
// skips a row that does not have exactly four cells.
std::string EventsCsv(const RunResult& run) {
  std::string s = "time_s,event,what,amount\n";
  for (const Event& e : run.events) s += Fixed(e.time, 3) + "," + e.kind + "," + e.what + "," + std::to_string(e.amount) + "\n";
  return s;
}

// Relative to the report's folder and without an ending, for use in paths as well as in messages.
std::string RunFileStem(const std::string& profile, uint32_t seed) {
  return std::string(kRunsFolder) + "/" + RunName(profile, seed);
}

bool WriteRunFiles(const std::string& dir, const RunData& run, std::string& error) {
  const std::string folder = dir + "/" + kRunsFolder, name = RunName(run.profile, run.seed);
  return WriteText(folder, name + ".csv", SamplesCsv(run.result), error) &&
         WriteText(folder, name + "-events.csv", EventsCsv(run.result), error);
}

// Sizes its slots from the settings and the game's lists and leaves unreached ones empty. A goal
// gets the time of its first event in the list, so the events must be in order of time.
Metrics Measure(const RunResult& run, const ReportSettings& settings) {
  Metrics m;
  m.levels.resize(kLevels - 1);
  m.tournaments.resize(kLevels);
  m.prestiges.resize(static_cast<size_t>(std::max(settings.prestiges, 0)));
  const std::span<const Achievement> achievements = Achievements();
  m.achievements.resize(achievements.size());
  m.challenges.resize(kChallengeCount);
  m.gameSeconds = run.gameSeconds;
  double earned = 0;
  auto first = [](std::optional<double>& slot, double t) {
    if (!slot) slot = t;
  };
  // Level 2 goes into slot 0, as level 1 is where a run starts. A dry span counts as a stall only
  // when it is longer than stallSeconds, not equal to it, and the stall's time is the span's
  // start.
  for (const Event& e : run.events) {
    // Text that is no number gives 0, which the ranges below refuse, so it does no harm to convert
    // it for the other kinds of event too.
    const int n = std::atoi(e.what.c_str());
    if (e.kind == "level" && n >= 2 && n <= kLevels) first(m.levels[n - 2], e.time);
    else if (e.kind == "tournament" && n >= 1 && n <= kLevels) first(m.tournaments[n - 1], e.time);
    else if (e.kind == "prestige" && n >= 1 && n <= settings.prestiges) first(m.prestiges[n - 1], e.time);
    else if (e.kind == "gems" && e.amount > 0) earned += static_cast<double>(e.amount);
    else if (e.kind == "dry" && static_cast<double>(e.amount) > settings.stallSeconds) first(m.firstStall, e.time);
    else if (e.kind == "end") m.end = e.what;
    else if (e.kind == "achievement") {
      for (size_t i = 0; i < achievements.size(); ++i)
        if (achievements[i].id() == e.what) first(m.achievements[i], e.time);
    } else if (e.kind == "challenge" && e.amount > 0) {
      // FindChallenge has to return an element of kChallenges itself, since the distance from its
      // start is used as the slot. An event with amount 0 is a challenge that ended short of its
      // goal and is not counted.
      if (const Challenge* c = FindChallenge(e.what)) first(m.challenges[static_cast<size_t>(c - kChallenges)], e.time);
    }
  }
  // Counts gems earned and does not subtract those spent: 30 gems in 5400 seconds are 20 per hour.
  m.gemsPerHour = run.gameSeconds > 0 ? earned / (run.gameSeconds / 3600) : 0;
  return m;
}

// The header and the rows are built by separate loops that must keep the same order. LoadReport
// counts the columns starting with "prestige_" to learn how many prestiges the report covers.
std::string SummaryCsv(const std::vector<RunData>& runs, const ReportSettings& settings) {
  std::string s = "profile,seed";
  for (int l = 2; l <= kLevels; ++l) s += ",level_" + std::to_string(l) + "_s";
  for (int t = 1; t <= kLevels; ++t) s += ",tournament_" + std::to_string(t) + "_s";
  for (int p = 1; p <= settings.prestiges; ++p) s += ",prestige_" + std::to_string(p) + "_s";
  s += ",gems_per_hour,first_stall_s,game_s,end";
  for (const Achievement& a : Achievements()) s += ",achievement_" + std::string(a.id()) + "_s";
  for (const Challenge& c : kChallenges) s += ",challenge_" + std::string(c.id) + "_s";
  s += "\n";
  for (const RunData& r : runs) {
    const Metrics m = Measure(r.result, settings);
    s += r.profile + "," + std::to_string(r.seed);
    for (const auto& v : m.levels) s += "," + Cell(v);
    for (const auto& v : m.tournaments) s += "," + Cell(v);
    for (const auto& v : m.prestiges) s += "," + Cell(v);
    s += "," + Fixed(m.gemsPerHour, 2) + "," + Cell(m.firstStall) + "," + Fixed(m.gameSeconds, 0) + "," + m.end;
    for (const auto& v : m.achievements) s += "," + Cell(v);
    for (const auto& v : m.challenges) s += "," + Cell(v);
    s += "\n";
  }
  return s;
}

// Two sides make a comparison, in the order old, new; any other number gives a plain report. The
// list of profiles is taken over all sides, so a profile has one colour on the whole page.
std::string ReportHtml(const std::vector<ReportSide>& sides, const ReportSettings& settings) {
  const bool compare = sides.size() == 2;
  const std::vector<std::string> profiles = AllProfiles(sides);
  std::string s = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Tumble balance" +
                  std::string(compare ? " comparison" : " report") + "</title>\n<style>" + kStyle +
                  "</style>\n</head>\n<body>\n<h1>Tumble balance " + (compare ? "comparison: old against new" : "report") +
                  "</h1>\n<p>" + chart::Escape(settings.note) + "</p>\n";
  s += "<h2>Milestones (median over seeds, min to max in brackets; a stall is more than " +
       Duration(settings.stallSeconds) + " with nothing affordable)</h2>\n" + Table(sides, settings);
  s += "<h2>Achievements and challenges (median game time to each; a challenge's goal only in runs played inside "
       "it, --challenge)</h2>\n" +
       GoalTable(sides, settings);
  s += "<h2>Income</h2>\n" + EnergyChart(sides);
  s += "<h2>Milestones</h2>\n" + MilestoneChart(sides, settings);
  s += "<h2>Gems</h2>\n" + GemChart(sides, true) + GemChart(sides, false);
  s += "<h2>Purchases</h2>\n";
  for (const std::string& profile : profiles)
    for (const ReportSide& side : sides)
      for (const RunData& r : side.runs)
        if (r.profile == profile) {
          s += PurchaseChart(side, r, ColorOf(profiles, profile));
          // Leaves just the loop over runs: the next side still draws its own first run of this
          // profile.
          break;
        }
  return s + "</body>\n</html>\n";
}

// Writes the summary and the page but not the run files, which WriteRunFiles adds. The page comes
// last, and LoadReport refuses a folder without one, so a report cut off before that is not taken
// for a whole one.
bool WriteReport(const std::string& dir, const std::vector<RunData>& runs, const ReportSettings& settings,
                 std::string& error) {
  std::vector<ReportSide> sides(1);
  sides[0].runs = runs;
  return WriteText(dir, kSummaryFile, SummaryCsv(runs, settings), error) &&
         WriteText(dir, kPageFile, ReportHtml(sides, settings), error);
}

// The caller sets profile and seed, which name the files; the samples and events are appended to
// r.
bool ReadRunFiles(const std::string& dir, RunData& r, std::string& error) {
  const std::string stem = dir + "/" + RunFileStem(r.profile, r.seed);
  std::string samples, events;
  if (!ReadText(stem + ".csv", samples) || !ReadText(stem + "-events.csv", events)) {
    error = "the run files " + stem + ".csv and -events.csv cannot be read";
    return false;
  }
  std::istringstream sl(samples), el(events);
  std::string row;
  std::getline(sl, row);
  // getline removed the line break that the header ends in. Since cells are read by position, a
  // file with other columns is refused rather than read wrongly.
  if (row + "\n" != SamplesHeader()) {
    error = stem + ".csv has other columns than this version writes";
    return false;
  }
  while (std::getline(sl, row)) {
    const std::vector<std::string> c = Split(row, ',');
    // A row needs 8 + 17 + 7 = 32 cells. A blank or cut-off line is skipped without an error here;
    // if that changes a measured value, the comparison in IsWholeReport notices.
    if (c.size() != 8 + kMoveCount + kSkillCount) continue;
    Sample x;
    x.time = std::strtod(c[0].c_str(), nullptr);
    x.level = std::atoi(c[1].c_str());
    x.prestige = std::atoi(c[2].c_str());
    x.energy = std::strtoll(c[3].c_str(), nullptr, 10);
    x.perSecond = std::strtoll(c[4].c_str(), nullptr, 10);
    x.baseRate = std::strtoll(c[5].c_str(), nullptr, 10);
    x.gems = std::atoi(c[6].c_str());
    x.holdPower = std::atoi(c[7].c_str());
    for (size_t i = 0; i < kMoveCount; ++i) x.moves[i] = std::atoi(c[8 + i].c_str());
    for (size_t i = 0; i < kSkillCount; ++i) x.skills[i] = std::atoi(c[8 + kMoveCount + i].c_str());
    r.result.samples.push_back(x);
  }
  std::getline(el, row);
  while (std::getline(el, row)) {
    const std::vector<std::string> c = Split(row, ',');
    if (c.size() != 4) continue;
    r.result.events.push_back({std::strtod(c[0].c_str(), nullptr), c[1], c[2], std::strtoll(c[3].c_str(), nullptr, 10)});
  }
  // The length of the run is not stored in either file, so it is taken from the last sample. The
  // summary's game_s and gems_per_hour match again only if that sample lies at the end of the run.
  r.result.gameSeconds = r.result.samples.empty() ? 0 : r.result.samples.back().time;
  return true;
}

// Writes just the page. Without a summary.csv the folder cannot be loaded as a report, though
// MayHoldReport lets a later one replace it.
bool WriteComparison(const std::string& dir, const std::vector<ReportSide>& sides, const ReportSettings& settings,
                     std::string& error) {
  return WriteText(dir, kPageFile, ReportHtml(sides, settings), error);
}

std::string FormatGameTime(double seconds) { return Duration(seconds); }

// Expects an empty runs vector: it appends to it, and the check at the end pairs runs with summary
// rows by position. After a failure the vector may hold the runs read so far.
bool LoadReport(const std::string& dir, std::vector<RunData>& runs, int& prestiges, std::string& error) {
  std::string summary;
  if (!ReadText(dir + "/" + kSummaryFile, summary)) {
    error = dir + " holds no balance report (no summary.csv)";
    return false;
  }
  std::istringstream lines(summary);
  std::string header, line;
  std::getline(lines, header);
  // Recovered from the header: prestige_1_s to prestige_3_s give 3. The summary computed for the
  // check needs the same number to have the same columns.
  prestiges = 0;
  for (const std::string& h : Split(header, ','))
    if (h.rfind("prestige_", 0) == 0) ++prestiges;
  std::vector<std::string> rows;
  while (std::getline(lines, line)) {
    const std::vector<std::string> cells = Split(line, ',');
    if (cells.size() < 2 || cells[0].empty()) continue;
    RunData r;
    r.profile = cells[0];
    r.seed = static_cast<uint32_t>(std::strtoul(cells[1].c_str(), nullptr, 10));
    if (!ReadRunFiles(dir, r, error)) return false;
    runs.push_back(std::move(r));
    rows.push_back(line);
  }
  if (runs.empty()) {
    error = dir + "/summary.csv lists no runs";
    return false;
  }
  return IsWholeReport(dir, header, rows, runs, prestiges, error);
}

// Whether a report may be written over dir: yes when nothing is there, or when a folder holds
// nothing but what a report consists of. An empty folder passes, and so does a link to a folder,
// because status follows links.
bool MayHoldReport(const std::string& dir, std::string& error) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(dir, ec);
  if (status.type() == std::filesystem::file_type::not_found) return true;
  if (status.type() != std::filesystem::file_type::directory) {
    error = dir + " is not a folder";
    return false;
  }
  auto foreign = [&](const std::string& name) {
    error = dir + " holds " + name + ", which is not a balance report's: give --out a new folder or one that holds a report";
    return false;
  };
  for (const std::string& name : platform::FolderEntries(dir)) {
    if (name != kPageFile && name != kSummaryFile && name != kRunsFolder) return foreign(name);
  }
  for (const std::string& name : platform::FolderEntries(dir + "/" + kRunsFolder))
    if (!name.ends_with(".csv")) return foreign(std::string(kRunsFolder) + "/" + name);
  return true;
}

namespace {

// What a draft's folder and an old report moved aside are named from: ".NAME.draft.tmp-..." and
// ".NAME.old.tmp-..." (platform::TemporaryName) beside the report NAME.
constexpr const char* kDraftTag = ".draft";
constexpr const char* kAsideTag = ".old";

// The folder `path` (never a link) opened and locked for as long as the result stays open; -1
// when it is no folder or another holds its lock.
int LockFolder(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

// Deals with what killed runs left beside the report. For a report called out it looks for names
// starting with ".out.draft.tmp-" and ".out.old.tmp-", and leaves alone those it cannot lock.
void ReportDraft::CleanUp(const std::string& dir) {
  const std::filesystem::path place(dir);
  const std::string parent = place.parent_path().string(), name = place.filename().string();
  auto prefix = [&](const char* tag) { return "." + name + tag + ".tmp-"; };
  for (const std::string& entry : platform::FolderEntries(parent)) {
    const bool draft = entry.starts_with(prefix(kDraftTag)), aside = entry.starts_with(prefix(kAsideTag));
    if (!draft && !aside) continue;
    const std::string path = parent + "/" + entry;
    const int lock = LockFolder(path);
    if (lock < 0) continue;  // a live run's, or no folder of ours
    std::error_code ec;
    // A draft is dropped. An old report moved aside goes back if its place is free, which is the
    // state after a kill between the two renames in Publish; otherwise the new report made it and
    // the old one is removed.
    if (draft) {
      std::filesystem::remove_all(path, ec);  // never whole: nothing in it is a report
    } else if (!std::filesystem::exists(std::filesystem::symlink_status(dir, ec))) {
      ::rename(path.c_str(), dir.c_str());  // the old report, put back where it was
    } else {
      RemoveReplacedReport(path);  // a new report took its place
    }
    ::close(lock);
  }
}

ReportDraft::ReportDraft(const std::string& dir) {
  // The folder's own absolute path (a link followed, "." and ".." resolved), for its name.
  std::error_code ec;
  dir_ = std::filesystem::weakly_canonical(std::filesystem::absolute(dir, ec), ec).string();
  while (dir_.size() > 1 && dir_.back() == '/') dir_.pop_back();
  // The root has no parent in which a draft could be put beside it.
  if (ec || dir_ == "/") {
    error_ = "cannot make a report at " + dir;
    return;
  }
  const std::filesystem::path place(dir_);
  error_ = platform::CreateFolders(place.parent_path().string());
  if (!error_.empty()) return;
  // Runs before the new draft is made, so an old report that a killed run had moved aside is back
  // in place first.
  CleanUp(dir_);
  // Made in the same parent as the report, because Publish moves it by rename, which does not work
  // across file systems.
  path_ = platform::CreateTemporaryFolder(place.parent_path().string(), place.filename().string() + kDraftTag, error_);
  // Held while the draft is made, by this process and the games it starts: a draft nobody holds
  // is one a killed run left.
  if (!path_.empty()) lock_ = LockFolder(path_);
}

// Removes an unpublished draft before letting go of its lock, so that another run's CleanUp does
// not start on a folder that is still being removed.
ReportDraft::~ReportDraft() {
  std::error_code ec;
  if (!path_.empty() && !keep_) std::filesystem::remove_all(path_, ec);
  if (lock_ >= 0) ::close(lock_);
}

// Moves the old report aside, the draft into its place and then removes the old one, so a complete
// report exists on disk at each step. On failure the draft is kept and error_ says where.
bool ReportDraft::Publish() {
  const std::filesystem::path place(dir_);
  const std::string aside =
      place.parent_path().string() + "/" + platform::TemporaryName(place.filename().string() + kAsideTag);
  // The old report is held while it is aside, so that no other run takes it for one a kill left.
  const int oldLock = LockFolder(dir_);
  // Holds the lock until the function returns on whichever path, which includes the removal of the
  // old report at the end.
  struct Unlock {
    int fd;
    ~Unlock() {
      if (fd >= 0) ::close(fd);
    }
  } unlock{oldLock};
  auto keep = [&](const std::string& why) {
    error_ = why + "; the new report is kept in " + path_;
    keep_ = true;  // not removed: it is whole
    return false;
  };
  // Checked again right before the move, since the folder may have gained other files while the
  // runs were played.
  if (!MayHoldReport(dir_, error_)) return keep(error_);
  const bool replaced = ::rename(dir_.c_str(), aside.c_str()) == 0;
  // ENOENT means there was no old report, which is fine. Any other failure stops here, before
  // anything has been moved.
  if (!replaced && errno != ENOENT) return keep("cannot move the old report " + dir_ + " aside: " + std::strerror(errno));
  if (::rename(path_.c_str(), dir_.c_str()) != 0) {
    // Saved first, because putting the old report back can overwrite errno and the message should
    // give the cause of the failed move.
    const int e = errno;
    if (replaced) ::rename(aside.c_str(), dir_.c_str());
    return keep("cannot move the new report to " + dir_ + ": " + std::strerror(e));
  }
  // The draft's folder now is the report and path_ no longer names it, so the destructor has
  // nothing to remove.
  keep_ = true;
  // This still returns true: the new report is in place, and error_ carries a notice about the old
  // one rather than a failure.
  if (replaced && !RemoveReplacedReport(aside))
    error_ = "the old report's folder holds other files since: it is kept as " + aside;
  return true;
}

}  // namespace balance
