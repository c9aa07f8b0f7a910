// `tumble balance`: reads its options and profile files, then plays the runs or compares two
// reports.
#include "app/balance_command.h"

#include <unistd.h>

#include <cmath>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>

#include "balance/jobs.h"
#include "record/challenges.h"

// Turns the words after `tumble balance` into either a comparison of two finished reports or a
// batch of simulated runs. RunBalanceCommand walks the arguments once, filling BalanceOptions and
// a few locals, and chooses between the two only after the loop, so the order of options does not
// matter. For runs it then splits the profile list and has LoadProfile resolve each entry. A fault
// found on the way is printed to stderr and returns 2 before a run or comparison begins. The
// limits and defaults in the usage text are written out by hand, so a changed check needs a
// changed text too.
const char* const kBalanceUsage =
    "usage: tumble balance [--profiles LIST] [--prestiges N] [--seeds K] [--jobs J] [--days D]\n"
    "                      [--stall-hours X] [--challenge ID] [--out DIR]\n"
    "       tumble balance --compare OLD_DIR NEW_DIR [--stall-hours X] [--out DIR]\n"
    "Plays the game headless with simulated players, every profile with every seed as a game of its\n"
    "own in a process of its own, and writes a report; on a terminal a line per job shows its\n"
    "progress. Nothing is kept of the games themselves.\n"
    "  --profiles LIST     profiles separated by commas: built-in names (active, casual, ads) or\n"
    "                      profile files (default active,casual,ads)\n"
    "  --prestiges N       each run ends after N prestiges, 1 to 9 (default 3) ...\n"
    "  --days D            ... or after D days of game time, more than 0 and at most 3650 (default 60)\n"
    "  --seeds K           seeds 1 to K for each profile, 1 to 1000 (default 4)\n"
    "  --jobs J            games played at once, 1 to 256 (default: the number of cores)\n"
    "  --stall-hours X     progress stalls when nothing is affordable for more than X hours (default 8)\n"
    "  --challenge ID      every player starts the challenge ID (FromScratch, say) as soon as the\n"
    "                      gymnast is chosen, and plays on after it ends\n"
    "  --out DIR           the report's folder (default balance-report, balance-compare with --compare)\n"
    "  --compare OLD NEW   one page of two whole reports side by side, with the change of each\n"
    "                      milestone\n"
    "  --help              this text\n"
    "A profile file holds `key = value` lines (# starts a comment):\n"
    "  session = 10m       game time of one visit (s, m, h or d)\n"
    "  gap = 20m           time away between visits\n"
    "  hold = best         the meter: none, best (top band, letting go before it burns out) or always\n"
    "  buy = cheapest      energy: cheapest (the cheapest useful purchase: no skill level beyond\n"
    "                      what the next move's unlock asks for) or greedy (unlocks first, then the\n"
    "                      most income for the price)\n"
    "  videos = no         yes: watches a rewarded video each visit and doubles tournament gems\n"
    "  gems = boosts       optional: boosts (keeps every boost running) or none\n"
    "  taps = 5            optional: presses and taps per second, 0.1 to 20\n"
    "  vary = 25%          optional: visits and times away are up to this much longer or shorter,\n"
    "                      at random from the seed\n"
    "  name = mine         optional: the name in the report (default: the file's name)\n";

// The rest of `tumble balance --help`: the built-in profiles and what the report holds.
constexpr const char* kReportHelp =
    "The report in DIR:\n"
    "  index.html          one page, no script, nothing fetched: per profile the median and range\n"
    "                      over seeds of the time to levels 2 to 5 and to each prestige, the gems\n"
    "                      earned per game hour and the first stall; of the time to each\n"
    "                      achievement and to each challenge's goal (in runs inside it); charts of the income over game\n"
    "                      time, the time to each level, tournament and prestige, the gems earned\n"
    "                      and spent per game hour by source, and the first seed's move and skill\n"
    "                      levels over time. With --compare: the old report dashed, and the change\n"
    "                      of every milestone in percent\n"
    "  summary.csv         one row per run, the same milestones in game seconds, then the first time\n"
    "                      of each achievement and of each challenge's goal\n"
    "  runs/PROFILE-SEED.csv\n"
    "                      the samples of a run: every minute of play and at each visit's end and\n"
    "                      return (level, prestige, energy, income, gems, every move and skill level)\n"
    "  runs/PROFILE-SEED-events.csv\n"
    "                      what happened when: levels, tournaments, prestiges, unlocks, first skill\n"
    "                      levels, gems by source, burnouts, spans with nothing affordable,\n"
    "                      achievements unlocked, a challenge's end\n"
    "The report is made in a folder of its own beside DIR (.DIR.draft.tmp-...) and takes the place of\n"
    "the old one only once it is whole (the old folder renamed aside, the new one renamed to DIR, the\n"
    "old one removed); each file is written new, never through a link. What a killed run left beside\n"
    "DIR is cleared by the next run into DIR: its draft removed, an old report it had moved aside put\n"
    "back. DIR may be missing, empty or hold a report; a folder holding anything else\n"
    "is left alone (exit 2). Ctrl-C or SIGTERM ends the games and leaves DIR as it was (exit 130 or\n"
    "143). --compare refuses a folder that is not a whole report (exit 2).\n";

namespace {

// Joins the ids for the error message of --challenge. The separator goes before an id once the
// text is no longer empty, so two ids A and B give "A, B" with no trailing comma.
std::string ChallengeIds() {
  std::string ids;
  for (const Challenge& c : kChallenges) ids += (ids.empty() ? "" : ", ") + std::string(c.id);
  return ids;
}

// Returns the exit code as well as printing, so that a caller can report a fault and leave with
// one `return Bad(...)`.
int Bad(const std::string& message) {
  std::cerr << "tumble: " << message << "\n" << kBalanceUsage;
  return 2;
}

// Accepts a whole decimal number from min to max and writes out only on success, so a refused
// value leaves the option's default in place.
bool ParseInt(std::string_view s, int min, int max, int& out) {
  int v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at the first character it cannot use, so the end pointer has to be compared
  // too: "4x" parses as 4 but leaves the x and is refused. A number too large for an int comes
  // back as an error code, not as a wrapped value.
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || v < min || v > max) return false;
  out = v;
  return true;
}

// The counterpart of ParseInt for fractions: above 0 and up to max, with out untouched on failure.
// Exponents are accepted, so "1e2" reads as 100.
bool ParsePositive(std::string_view s, double max, double& out) {
  double v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars also reads "inf" and "nan". The isfinite test is what stops nan, because both v <=
  // 0 and v > max are false for it.
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v) || v <= 0 || v > max)
    return false;
  out = v;
  return true;
}

// A built-in name or a profile file; prints the fault and returns false.
bool LoadProfile(const std::string& entry, balance::Profile& out) {
  // Built-in names are looked up first, so an entry that matches one is not looked for on disk.
  if (const balance::Profile* p = balance::FindBuiltInProfile(entry)) {
    out = *p;
    return true;
  }
  // With an error code the file test returns false for a missing or unreachable path instead of
  // throwing, and such an entry gets the same message as a mistyped name.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(entry, ec)) {
    std::cerr << "tumble: " << entry << " is neither a built-in profile (active, casual, ads) nor a profile file\n";
    return false;
  }
  std::ifstream in(entry, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reading through the buffer iterators does not set the stream's state. What shows here is a
  // failed open, which sets the fail bit without the end-of-file bit.
  if (!in && !in.eof()) {
    std::cerr << "tumble: cannot read " << entry << "\n";
    return false;
  }
  balance::ProfileError error;
  // The file's name without folder and extension is handed over as the profile's name:
  // "players/mine.txt" gives "mine".
  const std::optional<balance::Profile> p =
      balance::ParseProfile(text, std::filesystem::path(entry).stem().string(), error);
  if (!p) {
    // A line of 0 or less means that the fault belongs to no single line, and the message then
    // goes without a line number.
    std::cerr << entry << ": " << (error.line > 0 ? "line " + std::to_string(error.line) + ": " : "") << error.message
              << "\n";
    return false;
  }
  out = *p;
  return true;
}

}  // namespace

int PrintBalanceHelp() {
  std::cout << kBalanceUsage << "Built-in profiles:\n" << balance::BuiltInProfilesHelp(22) << kReportHelp;
  return 0;
}

int RunBalanceCommand(int argc, char** argv) {
  balance::BalanceOptions o;
  // hardware_concurrency may return 0 when the number of cores is unknown, and the maximum keeps
  // at least one job. --jobs replaces this value.
  o.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::string profiles = "active,casual,ads", out, oldDir, newDir;
  bool compare = false;
  // Starts at 0 because the caller has already dropped the program's name and the word `balance`.
  for (int i = 0; i < argc; ++i) {
    const std::string_view a = argv[i];
    std::string v;
    // Takes the next argument as the option's value and moves i onto it, so that the loop does not
    // read it again as an option. It returns false at the end of the arguments, and does not mind
    // a value that begins with a dash.
    auto value = [&]() {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    if (a == "--help" || a == "-h") {
      // Help ends the command at once: arguments after it are not checked, while a fault before it
      // has already been reported.
      return PrintBalanceHelp();
    } else if (a == "--profiles") {
      if (!value() || v.empty()) return Bad("--profiles takes a list of profiles separated by commas");
      profiles = v;
    } else if (a == "--prestiges") {
      if (!value() || !ParseInt(v, 1, 9, o.prestiges)) return Bad("--prestiges takes a whole number from 1 to 9");
    } else if (a == "--seeds") {
      if (!value() || !ParseInt(v, 1, 1000, o.seeds)) return Bad("--seeds takes a whole number from 1 to 1000");
    } else if (a == "--jobs") {
      if (!value() || !ParseInt(v, 1, 256, o.jobs)) return Bad("--jobs takes a whole number from 1 to 256");
    } else if (a == "--days") {
      double days;
      if (!value() || !ParsePositive(v, 3650, days)) return Bad("--days takes a number of days, more than 0 and at most 3650");
      // Days become seconds of game time: 0.5 days is 43200.
      o.maxGameSeconds = days * 86400;
    } else if (a == "--stall-hours") {
      double hours;
      // The upper limit is the 3650 days of --days in hours, 87600.
      if (!value() || !ParsePositive(v, 24 * 3650, hours)) return Bad("--stall-hours takes a number of hours, more than 0");
      // Kept in seconds, so 8 hours is 28800. Both the runs and the comparison use it.
      o.stallSeconds = hours * 3600;
    } else if (a == "--challenge") {
      if (!value() || !FindChallenge(v)) return Bad("--challenge takes the id of a challenge: " + ChallengeIds());
      o.challenge = v;
    } else if (a == "--out") {
      if (!value() || v.empty()) return Bad("--out takes a folder");
      out = v;
    } else if (a == "--compare") {
      // Both folders must follow directly. A word with a leading dash is refused, so that
      // `--compare OLD --out DIR` reports a missing folder instead of comparing with one called
      // "--out".
      if (i + 2 >= argc || argv[i + 1][0] == '-' || argv[i + 2][0] == '-')
        return Bad("--compare takes two report folders: --compare OLD_DIR NEW_DIR");
      oldDir = argv[++i];
      newDir = argv[++i];
      compare = true;
    } else {
      // A lone "-" counts as an argument, not as an option. The size test also keeps a[0] from
      // being read on an empty word.
      return Bad((a.size() > 1 && a[0] == '-' ? "unknown option " : "balance takes no argument ") + std::string(a));
    }
  }
  // Decided after the loop so that --out and --stall-hours count on either side of --compare.
  // Options meant for runs, such as --seeds, are still checked but have no effect here.
  if (compare) return balance::CompareReports(oldDir, newDir, out.empty() ? "balance-compare" : out, o.stallSeconds, std::cerr);

  size_t start = 0;
  // The comparison is <= so that a trailing comma is noticed: "casual," has size 7, the second
  // pass starts at 7 and finds an empty entry. Without the comma, start becomes 7 for a size of 6
  // and the loop ends.
  while (start <= profiles.size()) {
    size_t comma = profiles.find(',', start);
    if (comma == std::string::npos) comma = profiles.size();
    const std::string entry = profiles.substr(start, comma - start);
    start = comma + 1;
    if (entry.empty()) return Bad("--profiles has an empty entry");
    balance::Profile p;
    if (!LoadProfile(entry, p)) return 2;
    // Names must differ because the files of a run are named after its profile and seed. The same
    // entry given twice is refused here, as are two files that yield one name.
    for (const balance::Profile& other : o.profiles)
      if (other.name == p.name) return Bad("two profiles are named " + p.name);
    o.profiles.push_back(std::move(p));
  }
  o.out = out.empty() ? "balance-report" : out;
  // Progress goes to stderr, so it is stderr, not stdout, that is asked whether it is a terminal.
  return balance::RunBalance(o, std::cerr, ::isatty(STDERR_FILENO));
}
