// tumble: the game's one program. `tumble play` opens the window, `tumble sim` plays the game
// headless from a script, `tumble record show` prints a stored record.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include "backends/headless/host.h"
#include "backends/headless/script.h"
#include "platform/culture.h"
#include "platform/datetime.h"
#include "platform/file_stores.h"
#include "record/record_json.h"

#ifdef TUMBLE_HAS_WINDOW
#include "backends/desktop/desktop.h"
#endif

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  tumble play [--data DIR] [--script FILE] [--screenshots DIR]\n"
    "                                  play the game in a window\n"
    "  tumble sim [--data DIR] [--seed N] [--fps N] [--clock \"YYYY-MM-DD HH:MM:SS\"]\n"
    "             [--utc-offset +HH:MM] [--culture NAME] [--ads ready|none] [SCRIPT|-]\n"
    "                                  play the game headless, driven by a script\n"
    "                                  (from standard input without SCRIPT or with -)\n"
    "  tumble record show FILE         print a stored record as JSON\n";

int UsageError(const std::string& message) {
  std::cerr << "tumble: " << message << "\n" << kUsage;
  return 2;
}

bool ParseUnsigned(std::string_view s, uint64_t max, uint64_t& out) {
  if (s.empty() || s.size() > 20) return false;
  uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    const uint64_t d = static_cast<uint64_t>(c - '0');
    if (v > (max - d) / 10) return false;
    v = v * 10 + d;
  }
  out = v;
  return true;
}

// A fresh folder for a run that keeps nothing; removed again when the run ends.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string templ = (base / "tumble-sim-XXXXXX").string();
    if (mkdtemp(templ.data())) path_ = templ;
  }
  ~TemporaryFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

int RunSim(int argc, char** argv) {
  HostOptions options;
  float fps = 60;
  std::string dataDir, script;
  bool haveScript = false;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--data") {
      if (!value(dataDir) || dataDir.empty()) return UsageError("--data takes a folder");
    } else if (arg == "--seed") {
      uint64_t n;
      if (!value(v) || !ParseUnsigned(v, 0xffffffffu, n)) return UsageError("--seed takes a whole number from 0 to 4294967295");
      options.seed = static_cast<uint32_t>(n);
    } else if (arg == "--fps") {
      uint64_t n;
      if (!value(v) || !ParseUnsigned(v, 1000, n) || n == 0) return UsageError("--fps takes a whole number from 1 to 1000");
      fps = static_cast<float>(n);
    } else if (arg == "--clock") {
      std::optional<int64_t> t;
      if (!value(v) || !(t = platform::ParseDateTime(v)))
        return UsageError("--clock takes a local date and time \"YYYY-MM-DD HH:MM:SS\"");
      options.clockTicks = *t;
    } else if (arg == "--utc-offset") {
      std::optional<int64_t> o;
      if (!value(v) || !(o = platform::ParseUtcOffset(v))) return UsageError("--utc-offset takes +HH:MM or -HH:MM");
      options.utcOffsetTicks = *o;
    } else if (arg == "--culture") {
      if (!value(v) || !platform::Culture::Find(v)) return UsageError("--culture takes a known culture name such as en-US or de-DE");
      options.culture = v;
    } else if (arg == "--ads") {
      if (!value(v) || (v != "ready" && v != "none")) return UsageError("--ads takes ready or none");
      options.adsReady = v == "ready";
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      return UsageError("unknown option " + arg);
    } else if (haveScript) {
      return UsageError("one script at most");
    } else {
      script = arg;
      haveScript = true;
    }
  }

  // The whole script is read and checked before the game starts.
  std::string text;
  const std::string scriptName = !haveScript || script == "-" ? "<stdin>" : script;
  if (!haveScript || script == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    std::ifstream in(script, std::ios::binary);
    if (!in) {
      std::cerr << "tumble: cannot read " << script << "\n";
      return 1;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ParsedScript parsed = ParseScript(text);
  if (parsed.error) {
    std::cerr << scriptName << ": line " << parsed.error->line << ": " << parsed.error->message << "\n";
    return 2;
  }

  std::optional<TemporaryFolder> temporary;
  if (dataDir.empty()) {
    temporary.emplace();
    if (temporary->path().empty()) {
      std::cerr << "tumble: cannot create a temporary data folder\n";
      return 1;
    }
    dataDir = temporary->path();
  }
  options.dataDir = dataDir;

  // A reader that stops early (`| head`) must not end the game before it has quit and saved.
  std::signal(SIGPIPE, SIG_IGN);

  int code;
  {
    GameSession session(options);
    if (!session.startError().empty()) {
      std::cerr << "tumble: " << session.startError() << "\n";
      return session.startExitCode();
    }
    ScriptRunner runner(session, std::move(parsed.commands), std::cout, std::cerr, fps);
    runner.errorPrefix = scriptName + ": ";
    code = runner.Run();
    std::cout.flush();
    // Progress that did not reach the device is a failed run, whatever the script did.
    session.host().saves().Flush();
    if (code == 0 && session.host().saves().Status() != platform::SaveStatus::ok) {
      std::cerr << "tumble: the last save failed; the progress of this run is not stored (see tumble.log in "
                << dataDir << ")\n";
      code = 1;
    }
  }
  return code;
}

int RunRecord(int argc, char** argv) {
  if (argc != 2 || std::string_view(argv[0]) != "show") return UsageError("record takes: show FILE");
  return ShowRecord(argv[1], std::cout, std::cerr);
}

int RunPlay(int argc, char** argv) {
#ifdef TUMBLE_HAS_WINDOW
  return RunDesktop(argc, argv);
#else
  (void)argc;
  (void)argv;
  std::cerr << "tumble: this build has no window (SDL2 and OpenGL ES 2 were not found when it was built); "
               "play the headless game instead: ./run sim SCRIPT (or tumble sim SCRIPT), for example "
               "./run sim examples/first_minute.tumble\n";
  return 1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return UsageError("a command is missing");
  const std::string_view command = argv[1];
  if (command == "sim") return RunSim(argc - 2, argv + 2);
  if (command == "record") return RunRecord(argc - 2, argv + 2);
  if (command == "play") return RunPlay(argc - 1, argv + 1);
  if (command == "help" || command == "--help" || command == "-h") {
    std::cout << kUsage;
    return 0;
  }
  return UsageError("unknown command " + std::string(command));
}
