#pragma once
// Game scripts: a list of commands, one a line, that play the game as a player would and print
// what it holds. `tumble sim` runs them on the headless host; `tumble play --script` runs them in
// the window, frame by frame. The commands are the table at the top of script.cpp (`tumble sim
// --help` prints it); `set` and `print` take the paths of game_paths.h. A '#' starts a comment.
#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/host.h"
#include "backends/headless/game_paths.h"
#include "platform/pointer_router.h"

enum class CommandKind {
  Wait, Frame, Down, Up, Tap, Touches, Click, Pick, Key, Pause, Resume, Quit, Restart, Clock, Set, Print, Shot,
};

// One parsed command line.
struct ScriptCommand {
  int line = 0;  // 1-based line number in the script
  CommandKind kind = CommandKind::Frame;
  double number = 0;       // S of wait and clock, DT of frame, N of touches
  bool hasNumber = false;  // frame with its DT
  std::string text;        // NAME, K, or PATH as written
  inspect::Path path;      // set and print
  inspect::Json value;     // set
};

struct ScriptError {
  int line = 0;
  std::string message;
};

struct ParsedScript {
  std::vector<ScriptCommand> commands;
  std::optional<ScriptError> error;  // the first line that could not be read; no commands then
};

// One line per command: how it is written and what it does (for `tumble sim --help`).
std::string ScriptCommandsHelp();

// The most a script may hold, so that one read and parsed whole always fits in memory (each
// command takes a few hundred bytes): far beyond the longest in use, a stress test's 120,000
// lines in about 2 MB.
inline constexpr size_t kMaxScriptBytes = size_t{16} << 20;
inline constexpr size_t kMaxScriptLines = 1'000'000;

// Parses a whole script. Its size, command names, their arguments, numbers and path names are
// checked here, before anything runs.
ParsedScript ParseScript(std::string_view text);
// Reads a script's text from `in`: all of it, or enough past kMaxScriptBytes for ParseScript
// to refuse it.
std::string ReadScript(std::istream& in);

// The running game of one data folder, which can be started again on the same folder. The
// session holds the folder's lock for its whole life, across restarts.
class GameSession {
 public:
  // Exit code of a program that finds its data folder in use by another copy of the game.
  static constexpr int kFolderInUse = 3;

  // Creates the data folder if needed, locks it and starts the game: on the headless devices,
  // or on a backend's `services` (GameHost's two constructors). When the folder cannot be used or
  // is locked by another process, no game starts: see startError().
  explicit GameSession(HostOptions options);
  GameSession(HostOptions options, const HostServices& services);
  ~GameSession();

  // Empty when the game runs; otherwise why it could not start, with the exit code to give.
  const std::string& startError() const { return startError_; }
  int startExitCode() const { return startExitCode_; }

  GameHost& host() { return *host_; }
  const HostOptions& options() const { return options_; }
  // Quits the running game unless it has quit, closes it (pending saves written), and starts it
  // again on the same data folder. The device clock goes on from where it stood.
  GameHost& Restart();
  // Starts the game again when it asked to be (HostApplication::restartRequested, after an
  // import or a reset of its record); true when it did. Backends call it between frames.
  bool RestartIfAsked();
  // Called after the game has started again, so a backend can attach itself to the new host.
  std::function<void(GameHost&)> onRestart;

 private:
  // Makes the data folder, locks it and starts the first host.
  void Open();
  // Starts a host on the session's folder and devices.
  std::unique_ptr<GameHost> StartHost() const;

  HostOptions options_;
  std::optional<HostServices> services_;  // none: the headless devices
  std::unique_ptr<platform::FolderLock> lock_;
  std::unique_ptr<GameHost> host_;
  std::string startError_;
  int startExitCode_ = 0;
};

// Runs parsed commands on a session. Drive it with Run, or frame by frame with Step.
class ScriptRunner {
 public:
  // `out` receives the printed lines, `err` the error that stops the script.
  ScriptRunner(GameSession& session, std::vector<ScriptCommand> commands, std::ostream& out, std::ostream& err,
               float fps = 60);

  // Runs commands until the next frame is due; then fills the host's input for that frame, sets
  // `dt` to its length and returns true. The caller runs the frame (session.host().Frame(dt),
  // plus drawing in a window) and calls Step again. Returns false when the script is over:
  // every command done, or stopped by an error. session.host() changes at a `restart`.
  bool Step(float& dt);
  // Adds a command after the ones given so far, for a driver that decides as the game goes; the
  // commands already run are let go.
  void Append(ScriptCommand command);
  // Quits the game unless it has quit (the end of a script closes the game as a player would).
  void Finish();
  // Runs the whole script: each frame with `frame` (default: the host's Frame), then Finish.
  // Returns the exit code.
  int Run(const std::function<void(GameHost&, float)>& frame = {});

  // Put before each line written to `err` (for example the script's name).
  std::string errorPrefix;
  // The press path the script's keys go through (the runner's own, or a window's), and where
  // set, how a window hands them to it as its own key events instead.
  platform::PointerRouter* keys = &ownKeys_;
  std::function<void(const std::string& key, bool down)> keyEvents;

  // 0, or 2 once a command has failed.
  int exitCode() const { return exitCode_; }
  bool paused() const { return paused_; }

 private:
  struct Frames {
    int count = 1;
    float dt = 0;
    bool down = false, up = false;
    bool held = false;
    platform::Vec2 position{platform::kReferenceWidth / 2, platform::kReferenceHeight / 2};
    int touches = 0;
    std::string key;
    bool keyDown = false, keyUp = false;
  };
  // Runs one command; returns what is wrong, or empty.
  std::string Execute(const ScriptCommand& c);
  std::string Pick(const std::string& name);
  void QueueInput(bool down, bool up, int touches, const std::string& key = "", bool keyDown = false,
                  bool keyUp = false);
  void ApplyInput(const Frames& f);
  std::string NeedRunning(const char* what) const;

  GameSession& session_;
  std::vector<ScriptCommand> commands_;
  std::ostream& out_;
  std::ostream& err_;
  double fps_;
  float frameDt_;
  size_t next_ = 0;
  std::deque<Frames> pending_;
  bool held_ = false;
  platform::PointerRouter ownKeys_;
  platform::Vec2 position_{platform::kReferenceWidth / 2, platform::kReferenceHeight / 2};
  bool paused_ = false;
  bool stopped_ = false;
  int exitCode_ = 0;
};
