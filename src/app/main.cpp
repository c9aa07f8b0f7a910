// tumble: the game's one program. `tumble play` opens the window, `tumble sim` plays the game
// headless from a script, `tumble balance` reports how simulated players progress, `tumble record`
// shows a stored record and moves it as a save code.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

#include "app/balance_command.h"
#include "backends/headless/game_paths.h"
#include "backends/headless/host.h"
#include "backends/headless/script.h"
#include "platform/culture.h"
#include "platform/datetime.h"
#include "platform/file_stores.h"
#include "record/record_json.h"
#include "record/save_code.h"
#include "tumble_version.h"

// Declares the play options; RunDesktop is there only in builds with a window.
#include "backends/desktop/desktop.h"

namespace {

// Picks a command by the first word and gives the rest of the arguments to that command's own
// parser. The parsers share small helpers: UsageError prints to stderr and yields exit code 2,
// Help prints to stdout and yields 0, and ParseUnsigned reads the plain whole numbers. RunSim does
// the most after parsing: it checks the whole script, sets up a data folder, plays the game and
// then looks at whether the last save succeeded. RunRecord and RunPlay mainly check their
// arguments before handing over to the record functions or the window.
constexpr const char* kUsage =
    "usage: tumble COMMAND [OPTIONS]\n"
    "  tumble play [OPTIONS]           play the game in a window\n"
    "  tumble sim [OPTIONS] [SCRIPT|-] play the game headless, driven by a script\n"
    "  tumble balance [OPTIONS]        simulated players' progress, as a report with charts\n"
    "  tumble record show FILE         print a stored record as JSON\n"
    "  tumble record export FILE       print a stored record as a save code\n"
    "  tumble record export --data DIR print a data folder's progress as a save code\n"
    "  tumble record import CODE --data DIR\n"
    "                                  make a save code's record the record of a data folder\n"
    "  tumble COMMAND --help           the options of a command\n"
    "  tumble --version                the version of this build\n";

constexpr const char* kPlayUsage =
    "usage: tumble play [--data DIR] [--window WxH | --fullscreen] [--script FILE] [--screenshots DIR]\n"
    "                   [--fast] [--exit-after-first-frame]\n"
    "Plays the game in a window. It needs a display (DISPLAY or WAYLAND_DISPLAY); without one, play\n"
    "in a browser with `./run web`, or headless with `tumble sim`.\n"
    "  --data DIR          the data folder (default $XDG_DATA_HOME/tumble, else ~/.local/share/tumble)\n"
    "  --window WxH        the window's size in screen pixels, e.g. 540x960 (default: the size it had\n"
    "                      when last closed, else 540x960); the position is remembered too\n"
    "  --fullscreen        fill the screen; the windowed size and position are kept for later\n"
    "  --script FILE       play a `tumble sim` script in the window, at the game's frame rate, then\n"
    "                      close (exit code 2 if the script fails)\n"
    "  --fast              with --script: run its frames as fast as they draw, not 60 a second\n"
    "  --screenshots DIR   write the pictures of `shot NAME` and of the I/O keys there, not in the\n"
    "                      data folder\n"
    "  --exit-after-first-frame\n"
    "                      close once the first frame is on screen (start-up measurements)\n"
    "  --help              this text\n"
    "Without a usable display it exits with code 2 before writing anything. The window opens where\n"
    "and as large as it was when last closed (the data folder's Preferences keep Window_Width,\n"
    "Window_Height, Window_X and Window_Y; a position off every screen is centred); a fullscreen or\n"
    "maximized run leaves them as they were. Where the GL hands out built shader programs they are\n"
    "kept in $XDG_CACHE_HOME/tumble/programs (~/.cache/tumble/programs, one file a program, safe to\n"
    "delete), and later starts load them instead of compiling the shaders.\n";

// The ranges and the defaults named here are repeated by hand in RunSim, such as 60 frames and the
// limit of 1000, so the two have to be changed together.
constexpr const char* kSimUsage =
    "usage: tumble sim [--data DIR] [--seed N] [--fps N] [--clock \"YYYY-MM-DD HH:MM:SS\"]\n"
    "                  [--utc-offset +HH:MM] [--culture NAME] [--ads ready|none] [SCRIPT|-]\n"
    "Plays the game without a window, driven by SCRIPT (standard input without SCRIPT or with -).\n"
    "The whole script is checked before the game starts; a fault stops at its line with exit code 2.\n"
    "  --data DIR          the data folder (default: a new temporary folder, removed at the end)\n"
    "  --seed N            the random source's seed, 0 to 4294967295 (default 1)\n"
    "  --fps N             frames per game second, 1 to 1000 (default 60)\n"
    "  --clock \"YYYY-MM-DD HH:MM:SS\"\n"
    "                      the device clock's local start (default: the machine's)\n"
    "  --utc-offset +HH:MM the device's offset from UTC (default: the machine's)\n"
    "  --culture NAME      number and date formats, e.g. en-US or de-DE (default: from the environment)\n"
    "  --ads ready|none    whether the ad networks fill (default ready)\n"
    "  --help              this text\n";

// The rest of `tumble sim --help`, after the script's commands and the roots of the paths.
constexpr const char* kSimPathsEnd =
    "A list field takes an index, FIELD[I]. Derived values such as xp.energyPerSecond, xp.moveCost[I],\n"
    "xp.skillCost[I] and power.band can be printed too; `.KEY` and `[I]` go on into a value, `.PROP`\n"
    "into the properties of a scene thing (active, enabled, clickable, text, color, alpha, value, ...).\n"
    "set takes flags, integers and numbers, and moves `.value` of a slider, `.color` of a colour\n"
    "picker and `.scroll` of a list (ui.upgradeList, ui.skillList: canvas units from the top) as a\n"
    "player would (set settings.NumberStyle 1: a setting as its button sets it).\n"
    "Exit codes: 2 for a fault of the script, found before the game starts (nothing changed) or\n"
    "while it runs (nothing more is saved); 3 when the data folder is in use by another copy of the\n"
    "game; 1 when the last save failed. examples/ holds scripts, among them a whole run from the\n"
    "character selection to the second prestige run (examples/full_run.tumble).\n";

// Puts the help together from the script parser's own limits and command list and from the table
// of inspectable roots, so those parts follow the code without an edit here.
int SimHelp() {
  // The shift turns bytes into units of 1048576 and rounds down, so a limit that is not a whole
  // multiple would be shown too small.
  std::cout << kSimUsage << "Script commands, one a line (# starts a comment; a script holds at most "
            << kMaxScriptLines << " lines and " << (kMaxScriptBytes >> 20) << " MB):\n"
            << ScriptCommandsHelp() << "Paths of print and set, by their first word:\n";
  // setw holds for the next item only and has to be repeated for each root. A usage longer than 18
  // characters is not cut; it pushes its help text to the right.
  for (const inspect::Root& root : inspect::Roots())
    std::cout << "  " << std::left << std::setw(18) << root.usage << "  " << root.help << "\n";
  std::cout << kSimPathsEnd;
  return 0;
}

constexpr const char* kRecordUsage =
    "usage: tumble record show FILE\n"
    "       tumble record export FILE\n"
    "       tumble record export --data DIR\n"
    "       tumble record import CODE --data DIR\n"
    "show prints the stored record FILE (a data folder's Data) as one JSON object in its stored\n"
    "order; a damaged file is explained with the byte offset of the fault and exit code 2.\n"
    "export prints the record FILE as a save code, one line of text to carry to another device:\n"
    "TUMBLE1. and then, in base64url, the record's stored bytes framed by their length and a CRC-32;\n"
    "a damaged record, or one without a chosen gymnast, is exit code 2. With --data DIR it prints\n"
    "the code the game's Save page copies, TUMBLE2.: the folder's record (DIR/Data) and its side\n"
    "store (the statistics, the achievements and the look worn; its newest sound copy), each framed\n"
    "by its length, and a CRC-32; nothing in DIR is changed.\n"
    "import makes the record of a save code the record of the data folder DIR (created if needed),\n"
    "joins a TUMBLE2. code's statistics and achievements with the folder's (the larger of each count,\n"
    "every achievement unlocked on either side; the look worn stays the folder's),\n"
    "keeps the record there before under a new name (Data.before-import-...; of a damaged record,\n"
    "the newest sound backup, as a start of the game would recover it) and says what the\n"
    "code holds (level, prestige, energy, gymnast). A bad code (not a save code, another version,\n"
    "cut short, a changed character, a damaged record inside a good checksum, no gymnast) is\n"
    "explained with exit code 2 and nothing is written. A game running on DIR keeps it in use:\n"
    "exit code 3.\n"
    "  --help              this text\n";

// Returns 2 so that callers can report and leave in one statement. Commands with options of their
// own pass their own usage; the general one is the default.
int UsageError(const std::string& message, const char* usage = kUsage) {
  std::cerr << "tumble: " << message << "\n" << usage;
  return 2;
}

// Requested help is a success: it goes to stdout with code 0, where UsageError sends the same
// texts to stderr with code 2.
int Help(const char* usage) {
  std::cout << usage;
  return 0;
}

bool IsHelp(std::string_view arg) { return arg == "--help" || arg == "-h"; }

int PrintVersion() {
  std::cout << "tumble " << TUMBLE_VERSION;
  // With an empty commit text the parentheses are left out altogether.
  if (*TUMBLE_COMMIT) std::cout << " (commit " << TUMBLE_COMMIT << ")";
  std::cout << "\n";
  return 0;
}

// Accepts digits alone, with no sign or blank, up to and including max, and writes out only on
// success. max must be at least 9, or max - d below would wrap around for a larger digit.
bool ParseUnsigned(std::string_view s, uint64_t max, uint64_t& out) {
  // The largest 64-bit value has 20 digits, so a longer text is refused, even one that is long
  // only because of leading zeros.
  if (s.empty() || s.size() > 20) return false;
  uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    const uint64_t d = static_cast<uint64_t>(c - '0');
    // Tests before multiplying, so that v cannot overflow. With max 1000 and v 100, the digit 0
    // passes (1000 / 10 is 100) and gives 1000, while the digit 1 fails (999 / 10 is 99).
    if (v > (max - d) / 10) return false;
    v = v * 10 + d;
  }
  out = v;
  return true;
}

// Works in a fixed order: arguments, then the script, then the data folder, then the game. A fault
// in an earlier stage leaves the later ones untouched, so a bad script creates no temporary
// folder.
int RunSim(int argc, char** argv) {
  HostOptions options;
  float fps = 60;
  std::string dataDir, script;
  bool haveScript = false;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument whatever it looks like and moves i past it. An empty value passes
    // here, which is why --data tests for one itself.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    auto bad = [](const std::string& message) { return UsageError(message, kSimUsage); };
    if (IsHelp(arg)) {
      return SimHelp();
    } else if (arg == "--data") {
      if (!value(dataDir) || dataDir.empty()) return bad("--data takes a folder");
    } else if (arg == "--seed") {
      uint64_t n;
      // The limit is the largest 32-bit value, so the cast below loses nothing.
      if (!value(v) || !ParseUnsigned(v, 0xffffffffu, n)) return bad("--seed takes a whole number from 0 to 4294967295");
      options.seed = static_cast<uint32_t>(n);
    } else if (arg == "--fps") {
      uint64_t n;
      // ParseUnsigned has an upper limit only, so 0 frames a second has to be refused separately.
      if (!value(v) || !ParseUnsigned(v, 1000, n) || n == 0) return bad("--fps takes a whole number from 1 to 1000");
      fps = static_cast<float>(n);
    } else if (arg == "--clock") {
      std::optional<int64_t> t;
      // The assignment inside the condition keeps the parsed time for the line after the test; an
      // empty optional means that the text was not a date and time.
      if (!value(v) || !(t = platform::ParseDateTime(v)))
        return bad("--clock takes a local date and time \"YYYY-MM-DD HH:MM:SS\"");
      options.clockTicks = *t;
    } else if (arg == "--utc-offset") {
      std::optional<int64_t> o;
      if (!value(v) || !(o = platform::ParseUtcOffset(v))) return bad("--utc-offset takes +HH:MM or -HH:MM");
      options.utcOffsetTicks = *o;
    } else if (arg == "--culture") {
      // The lookup serves as a check here; the options carry the name, not the culture found.
      if (!value(v) || !platform::Culture::Find(v)) return bad("--culture takes a known culture name such as en-US or de-DE");
      options.culture = v;
    } else if (arg == "--ads") {
      if (!value(v) || (v != "ready" && v != "none")) return bad("--ads takes ready or none");
      // The test above has left two possible words, so anything but "ready" is "none".
      options.adsReady = v == "ready";
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      // A lone "-" does not get here: it falls through to the script's name, where it stands for
      // standard input.
      return bad("unknown option " + arg);
    } else if (haveScript) {
      return bad("one script at most");
    } else {
      script = arg;
      haveScript = true;
    }
  }

  // The whole script is read and checked before the game starts.
  std::string text;
  // The name under which faults are reported, both those of the parser and those met while the
  // script runs.
  const std::string scriptName = !haveScript || script == "-" ? "<stdin>" : script;
  if (!haveScript || script == "-") {
    text = ReadScript(std::cin);
  } else {
    std::ifstream in(script, std::ios::binary);
    // A file that cannot be opened is exit code 1, which keeps it apart from code 2, a script that
    // was read and found faulty.
    if (!in) {
      std::cerr << "tumble: cannot read " << script << "\n";
      return 1;
    }
    text = ReadScript(in);
  }
  ParsedScript parsed = ParseScript(text);
  if (parsed.error) {
    std::cerr << scriptName << ": line " << parsed.error->line << ": " << parsed.error->message << "\n";
    return 2;
  }

  // Declared outside the block of the session so that it is destroyed after it: the folder must
  // still exist while the session shuts down. It stays empty when --data was given, and the user's
  // folder is then not removed.
  std::optional<TemporaryFolder> temporary;
  if (dataDir.empty()) {
    temporary.emplace();
    // An empty path is how the temporary folder reports that it could not be created.
    if (temporary->path().empty()) {
      std::cerr << "tumble: cannot create a temporary data folder\n";
      return 1;
    }
    dataDir = temporary->path();
    // Removed when the run ends: its saves are written as usual but never synced.
    options.durableSaves = false;
  }
  options.dataDir = dataDir;

  // A reader that stops early (`| head`) must not end the game before it has quit and saved.
  std::signal(SIGPIPE, SIG_IGN);

  int code;
  {
    // The inner block ends the session before the function returns and the temporary folder goes
    // away.
    GameSession session(options);
    // The session brings its own exit code for a failed start, so that a caller can tell the
    // causes apart, such as a data folder already in use.
    if (!session.startError().empty()) {
      std::cerr << "tumble: " << session.startError() << "\n";
      return session.startExitCode();
    }
    // The commands are moved into the runner, so parsed.commands must not be used after this.
    ScriptRunner runner(session, std::move(parsed.commands), std::cout, std::cerr, fps);
    runner.errorPrefix = scriptName + ": ";
    code = runner.Run();
    std::cout.flush();
    // Progress that did not reach the device is a failed run, whatever the script did.
    session.host().saves().Flush();
    // Read after the flush above, so that the last save is counted. A failing code of the script
    // is kept as it is; a run that would have returned 0 becomes 1.
    if (code == 0 && session.host().saves().Status() != platform::SaveStatus::ok) {
      std::cerr << "tumble: the last save failed; the progress of this run is not stored (see tumble.log in "
                << dataDir << ")\n";
      code = 1;
    }
  }
  return code;
}

// Tells the forms apart by their exact number of words, so `show` without a file, or with two,
// falls through to the usage error at the end.
int RunRecord(int argc, char** argv) {
  // Looks through all the arguments first, so --help wins wherever it stands and nothing is read
  // or written.
  for (int i = 0; i < argc; ++i)
    if (IsHelp(argv[i])) return Help(kRecordUsage);
  // Without arguments this is an empty word, which matches none of the forms below.
  const std::string_view what = argc > 0 ? argv[0] : "";
  if (argc == 2 && what == "show") return ShowRecord(argv[1], std::cout, std::cerr);
  if (argc == 2 && what == "export") return ExportRecordFile(argv[1], std::cout, std::cerr);
  if (argc == 3 && what == "export" && std::string_view(argv[1]) == "--data") {
    // Looks at the first character: an empty argument, as from an unset shell variable, is refused
    // instead of being taken as a folder.
    if (!*argv[2]) return UsageError("--data takes a folder", kRecordUsage);
    return ExportDataFolder(argv[2], std::cout, std::cerr);
  }
  if (what == "import") {
    std::string code, dataDir;
    bool haveCode = false;
    // Starts after the word `import`. The code and --data may come in either order, and a repeated
    // --data replaces the folder given before.
    for (int i = 1; i < argc; ++i) {
      const std::string_view a = argv[i];
      if (a == "--data") {
        if (i + 1 >= argc || !*argv[i + 1]) return UsageError("--data takes a folder", kRecordUsage);
        dataDir = argv[++i];
      } else if (!haveCode) {
        // The first word that is not --data is taken as the code unchecked; ImportSaveCode judges
        // whether it is one.
        code = a;
        haveCode = true;
      } else {
        return UsageError("import takes one code", kRecordUsage);
      }
    }
    // An empty folder was refused in the loop, so an empty dataDir here means that --data was not
    // given.
    if (!haveCode || dataDir.empty()) return UsageError("record import takes: CODE --data DIR", kRecordUsage);
    return ImportSaveCode(code, dataDir, std::cout, std::cerr);
  }
  return UsageError("record takes: show FILE, export FILE, export --data DIR or import CODE --data DIR", kRecordUsage);
}

// "540x960" into width and height, each 100 to 16384.
bool ParseSize(std::string_view s, int& width, int& height) {
  // Splits at the first x: in "540x960" it is at 3, which leaves "540" and "960". A second x lands
  // in the height, where ParseUnsigned refuses it.
  const size_t x = s.find('x');
  uint64_t w, h;
  // The order matters: w and h have no value until both parses have succeeded, so they are
  // compared last. The limit of 16384 also keeps the casts to int exact.
  if (x == std::string_view::npos || !ParseUnsigned(s.substr(0, x), 16384, w) ||
      !ParseUnsigned(s.substr(x + 1), 16384, h) || w < 100 || h < 100)
    return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// Parses the options the same way in builds with and without a window, so help and usage errors do
// not depend on the build; the choice comes at the end.
int RunPlay(int argc, char** argv) {
  PlayOptions o;
  for (int i = 0; i < argc; ++i) {
    const std::string_view a = argv[i];
    // Unlike the one in RunSim it also refuses an empty value, so the options below need no test
    // of their own.
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return !into.empty();
    };
    auto bad = [](const std::string& message) { return UsageError(message, kPlayUsage); };
    std::string v;
    if (IsHelp(a)) {
      return Help(kPlayUsage);
    } else if (a == "--data") {
      if (!value(o.dataDir)) return bad("--data takes a folder");
    } else if (a == "--script") {
      if (!value(o.scriptPath)) return bad("--script takes a file");
    } else if (a == "--screenshots") {
      if (!value(o.screenshotsDir)) return bad("--screenshots takes a folder");
    } else if (a == "--window") {
      // ParseSize writes both numbers or neither, so a refused size cannot leave half of it in the
      // options.
      if (!value(v) || !ParseSize(v, o.width, o.height))
        return bad("--window takes WIDTHxHEIGHT, each from 100 to 16384, for example 540x960");
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--fast") {
      o.fast = true;
    } else if (a == "--exit-after-first-frame") {
      o.exitAfterFirstFrame = true;
    } else if (!a.empty() && a[0] == '-') {
      // A lone "-" is an unknown option here, since play reads no script from standard input; its
      // script comes through --script.
      return bad("unknown option " + std::string(a));
    } else {
      return bad("play takes no argument " + std::string(a));
    }
  }
#ifdef TUMBLE_HAS_WINDOW
  // The call is compiled only where a window is built in, because RunDesktop does not exist in
  // other builds.
  return RunDesktop(o);
#else
  std::cerr << "tumble: this build has no window (SDL2, OpenGL ES 2 and X11 were not found when it was built); "
               "play the headless game instead: ./run sim SCRIPT (or tumble sim SCRIPT), for example "
               "./run sim examples/first_minute.tumble\n";
  // Code 1 and not 2: the command line was sound, but this build cannot carry it out.
  return 1;
#endif
}

}  // namespace

// The commands get argc - 2 and argv + 2, without the program's name and the command, so their
// loops start at 0. The returned value is the exit code of the process.
int main(int argc, char** argv) {
  if (argc < 2) return UsageError("a command is missing");
  const std::string_view command = argv[1];
  if (command == "sim") return RunSim(argc - 2, argv + 2);
  if (command == "record") return RunRecord(argc - 2, argv + 2);
  if (command == "balance") return RunBalanceCommand(argc - 2, argv + 2);
  if (command == "play") return RunPlay(argc - 2, argv + 2);
  if (command == "--version") return PrintVersion();
  // The word `help`, --help and -h are treated alike, so `tumble --help sim` also shows the help
  // of sim.
  if (command == "help" || IsHelp(command)) {
    // `tumble help COMMAND` is `tumble COMMAND --help`.
    if (argc > 2) {
      const std::string_view topic = argv[2];
      if (topic == "play") return Help(kPlayUsage);
      if (topic == "sim") return SimHelp();
      if (topic == "record") return Help(kRecordUsage);
      if (topic == "balance") return PrintBalanceHelp();
      return UsageError("no help for " + std::string(topic));
    }
    return Help(kUsage);
  }
  // An empty command is tested for before its first character is read and is then reported as an
  // unknown command.
  if (!command.empty() && command[0] == '-') return UsageError("unknown option " + std::string(command));
  return UsageError("unknown command " + std::string(command));
}
