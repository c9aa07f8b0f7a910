/*
 * Turns script text into checked commands and plays them against a running game. ParseScript
 * refuses a script at its first bad line, so the runner starts from commands whose arguments have
 * passed the checks that need no game. ScriptRunner::Step executes commands until one has queued
 * frames, puts the next frame's input on the scene and leaves that frame to its caller, who must
 * run it before the next Step. GameSession owns the folder lock and the host; a restart replaces
 * the host, so session_.host() is asked again instead of being kept across steps.
 */
#include "backends/headless/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <istream>
#include <ostream>

#include <glm/glm.hpp>

#include "interface/buttons.h"
#include "interface/screen_widgets.h"
#include "interface/ui_manager.h"
#include "platform/components.h"
#include "platform/datetime.h"
#include "platform/file_stores.h"
#include "platform/scene.h"
#include "record/record_json.h"

namespace {

// Every command of a script: its name, how it is written and what it does (the list `tumble sim
// --help` prints).
struct CommandSpec {
  const char* name;
  CommandKind kind;
  const char* usage;
  const char* help;
};

// The one table behind both ParseScript's name lookup and the help text. A new command needs a row
// here and a case in ParseArguments and in Execute. A '\n' inside a help text continues it on an
// indented line.
constexpr CommandSpec kCommands[] = {
    {"wait", CommandKind::Wait, "wait S", "frames of 1/fps seconds until S seconds have passed"},
    {"frame", CommandKind::Frame, "frame [DT]", "one frame of DT seconds (default 1/fps)"},
    {"down", CommandKind::Down, "down", "the primary pointer goes down and stays held, in one frame"},
    {"up", CommandKind::Up, "up", "the primary pointer is released, in one frame"},
    {"tap", CommandKind::Tap, "tap", "down in one frame, up in the next"},
    {"touches", CommandKind::Touches, "touches N", "N touches begin in one frame"},
    {"click", CommandKind::Click, "click NAME",
     "a press of the widget NAME of `print widgets`, as a tap on it delivers it\n"
     "(only to one shown with its hit shape on and no dialog over it; otherwise\n"
     "prints \"# not clickable: NAME\" and goes on)"},
    {"pick", CommandKind::Pick, "pick NAME",
     "taps the character model NAME where the interface camera sees it (prints\n"
     "\"# not pickable: NAME\" when the model is not shown)"},
    {"key", CommandKind::Key, "key K [down|up]",
     "the key K (a letter or digit, Tab, Shift+Tab, Enter, Space, Escape, Up, Down,\n"
     "Left, Right) goes down and up in one frame; with down it stays down until\n"
     "key K up"},
    {"pause", CommandKind::Pause, "pause",
     "the application goes to the background: no frames run, `wait` and `frame`\n"
     "only move the device clock"},
    {"resume", CommandKind::Resume, "resume", "the application comes back"},
    {"quit", CommandKind::Quit, "quit", "closes the game as a player would"},
    {"restart", CommandKind::Restart, "restart", "quits, then starts the game again on the same data folder"},
    {"clock", CommandKind::Clock, "clock +S | -S", "moves the device clock by S seconds"},
    {"set", CommandKind::Set, "set PATH VALUE",
     "sets a value or moves a control; VALUE is JSON, or plain text for a string"},
    {"print", CommandKind::Print, "print PATH", "prints \"PATH VALUE\", VALUE as JSON"},
    {"shot", CommandKind::Shot, "shot NAME",
     "a screenshot NAME (\".png\" added without an extension); never the name of\n"
     "one of the game's own files (Data, its backups, tumble.lock ...)"},
};

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Strips '\r' too, so a script with CRLF line ends parses like one with LF: "wait 1\r" becomes
// "wait 1".
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (IsSpace(s.front()) || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (IsSpace(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The line without its comment: '#' outside a double-quoted string to the end of the line.
std::string_view StripComment(std::string_view line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // The character after a backslash is skipped, so \" does not end the string: in `set P
      // "a\"#b" # note` the cut comes at the second '#'.
      if (c == '\\') ++i;
      else if (c == '"') quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == '#') {
      return line.substr(0, i);
    }
  }
  return line;
}

// A finite decimal number filling the whole text ("+5" and "-2.5" included).
bool ParseNumber(std::string_view s, double& out) {
  // std::from_chars accepts a leading '-' but no '+', so the sign that `clock +5` allows is taken
  // off first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || s.front() == '+') return false;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  // The pointer test refuses trailing text such as "5s", and isfinite refuses "inf" and "nan",
  // which from_chars reads as numbers. `out` may have changed even when the result is false.
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// Reads a whole number from 0 to 1000000. It comes back as a double, which holds it exactly,
// because ScriptCommand has a single number field.
bool ParseCount(std::string_view s, double& out) {
  int64_t n;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), n);
  // n has no value when from_chars fails, so the range tests must stay after the error test.
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || n < 0 || n > 1000000) return false;
  out = static_cast<double>(n);
  return true;
}

bool HasSpace(std::string_view s) {
  for (char c : s)
    if (IsSpace(c)) return true;
  return false;
}

// The longest `wait` (about eleven days: at 1000 frames a second still a countable number of
// frames), the longest single frame and the farthest `clock` move (within the clock's range).
constexpr double kMaxWaitSeconds = 1'000'000;
constexpr double kMaxFrameSeconds = 3600;
constexpr double kMaxClockSeconds = 10000.0 * 365.25 * 86400;

// The file a `shot NAME` writes: NAME, with ".png" added when it has no extension.
std::string ShotFileName(const std::string& name) {
  // Any dot counts as an extension: "a" gives "a.png", while "a.b" stays as it is. ParseArguments
  // checks this result and Execute passes it on, so both must keep using this function for the
  // checked name to be the one written.
  return name.find('.') != std::string::npos ? name : name + ".png";
}

// Parses the arguments of one command; returns what is wrong, or empty.
std::string ParseArguments(ScriptCommand& c, const std::string& name, std::string_view args) {
  auto noArgs = [&]() -> std::string {
    return args.empty() ? "" : name + " takes no argument";
  };
  // c.kind must be set by now; each case fills the fields that Execute reads for that kind. `args`
  // comes in trimmed, so an empty view means that no argument was given.
  switch (c.kind) {
    case CommandKind::Wait:
      if (!ParseNumber(args, c.number) || c.number < 0) return "wait takes a number of seconds, 0 or more: wait S";
      if (c.number > kMaxWaitSeconds) return "wait takes at most 1000000 seconds";
      c.hasNumber = true;
      return "";
    case CommandKind::Frame:
      // hasNumber stays false here, which tells Execute to use the runner's own frame time.
      if (args.empty()) return "";
      if (!ParseNumber(args, c.number) || c.number < 0) return "frame takes a frame time in seconds, 0 or more: frame [DT]";
      if (c.number > kMaxFrameSeconds) return "frame takes at most 3600 seconds";
      c.hasNumber = true;
      return "";
    case CommandKind::Touches:
      if (!ParseCount(args, c.number)) return "touches takes a whole number of touches: touches N";
      c.hasNumber = true;
      return "";
    case CommandKind::Clock:
      if (!ParseNumber(args, c.number)) return "clock takes a number of seconds: clock +S or clock -S";
      if (std::fabs(c.number) > kMaxClockSeconds) return "clock moves at most 10000 years either way";
      c.hasNumber = true;
      return "";
    case CommandKind::Click:
    case CommandKind::Pick:
      if (args.empty()) return name + " takes the name of an object: " + name + " NAME";
      c.text = std::string(args);
      return "";
    case CommandKind::Key: {
      constexpr const char* usage = "key takes one key name, then down or up or nothing: key K [down|up]";
      // `key Tab down` splits into "Tab" and "down"; with no space in it, the whole text is the
      // key name. Whether such a key exists is not checked here.
      const size_t space = args.find_first_of(" \t");
      const std::string_view how = space == std::string_view::npos ? "" : Trim(args.substr(space));
      c.text = std::string(args.substr(0, space));
      if (c.text.empty() || HasSpace(how) || (!how.empty() && how != "down" && how != "up")) return usage;
      // Execute reads this code back: 0 sends the key down and up, 1 down alone, 2 up alone.
      c.number = how == "down" ? 1 : how == "up" ? 2 : 0;
      return "";
    }
    case CommandKind::Shot:
      if (!platform::IsPlainFileName(args)) return "shot takes a plain file name: shot NAME";
      c.text = std::string(args);
      // The test is on the name with ".png" already added, because a harmless-looking NAME could
      // still turn into one of the game's files.
      if (IsDataFolderFile(ShotFileName(c.text)))
        return "shot " + c.text + ": the name belongs to the game's own files in the data folder; choose another";
      return "";
    case CommandKind::Print:
      c.text = std::string(args);
      return inspect::ParsePath(args, c.path);
    case CommandKind::Set: {
      // The first run of spaces divides path from value, so the value may hold spaces itself: `set
      // P two words` has the value "two words".
      size_t sp = 0;
      while (sp < args.size() && !IsSpace(args[sp])) ++sp;
      const std::string_view pathText = args.substr(0, sp);
      const std::string_view valueText = Trim(args.substr(sp));
      if (pathText.empty() || valueText.empty()) return "set takes a path and a value: set PATH VALUE";
      c.text = std::string(pathText);
      if (std::string e = inspect::ParsePath(pathText, c.path); !e.empty()) return e;
      if (std::string e = inspect::CheckSettable(c.path); !e.empty()) return e;
      // JSON when it reads as JSON, otherwise the plain text as a string.
      c.value = inspect::Json::parse(valueText.begin(), valueText.end(), nullptr, false);
      if (c.value.is_discarded()) c.value = std::string(valueText);
      // Values whose range is known without the game are checked before it starts.
      return inspect::CheckSet(c.path, &c.value);
    }
    case CommandKind::Down:
    case CommandKind::Up:
    case CommandKind::Tap:
    case CommandKind::Pause:
    case CommandKind::Resume:
    case CommandKind::Quit:
    case CommandKind::Restart:
      return noArgs();
  }
  return "";
}

}  // namespace

// Stops at the first bad line and drops the commands read before it, so a result with an error has
// no commands. An empty script gives neither.
ParsedScript ParseScript(std::string_view text) {
  ParsedScript result;
  // A script too large to hold parsed is refused before anything else is looked at.
  auto refuse = [&](size_t line, const std::string& what) {
    result.error = ScriptError{static_cast<int>(line), "the script goes on past " + what + ", the most a script may hold"};
    return result;
  };
  // The line reported is the one the byte limit falls in: one more than the line breaks within the
  // first kMaxScriptBytes bytes.
  if (text.size() > kMaxScriptBytes)
    return refuse(1 + std::count(text.begin(), text.begin() + kMaxScriptBytes, '\n'),
                  std::to_string(kMaxScriptBytes >> 20) + " MB (" + std::to_string(kMaxScriptBytes) + " bytes)");
  // Counts a last line that lacks its line break: "a\nb" and "a\nb\n" are both two lines.
  if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + !text.ends_with('\n') > kMaxScriptLines)
    return refuse(kMaxScriptLines + 1, std::to_string(kMaxScriptLines) + " lines");
  int lineNo = 0;
  size_t pos = 0;
  // With `<=`, an empty text, or the nothing after a final '\n', passes through as one blank line.
  // After the last line pos is size() + 1, which ends the loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    // Blank and comment lines count too, so the numbers in error messages match the script as it
    // was written.
    ++lineNo;
    const std::string_view line = Trim(StripComment(text.substr(pos, end - pos)));
    pos = end + 1;
    if (line.empty()) continue;

    size_t sp = 0;
    while (sp < line.size() && !IsSpace(line[sp])) ++sp;
    const std::string name(line.substr(0, sp));
    const std::string_view args = Trim(line.substr(sp));

    ScriptCommand c;
    c.line = lineNo;
    bool known = false;
    for (const CommandSpec& s : kCommands)
      if (name == s.name) {
        c.kind = s.kind;
        known = true;
      }
    if (!known) {
      result.commands.clear();
      result.error = ScriptError{lineNo, "unknown command \"" + name + "\""};
      return result;
    }
    if (std::string e = ParseArguments(c, name, args); !e.empty()) {
      result.commands.clear();
      result.error = ScriptError{lineNo, e};
      return result;
    }
    result.commands.push_back(std::move(c));
  }
  return result;
}

std::string ScriptCommandsHelp() {
  constexpr size_t kColumn = 22;
  std::string out;
  for (const CommandSpec& c : kCommands) {
    std::string line = std::string("  ") + c.usage;
    // Pads the usage to column 22, or by one space when it is already that long: "  wait S" is 8
    // characters and gets 14 spaces.
    line.append(line.size() < kColumn ? kColumn - line.size() : 1, ' ');
    for (const char* h = c.help; *h; ++h) {
      line += *h;
      if (*h == '\n') line.append(kColumn, ' ');
    }
    out += line + "\n";
  }
  return out;
}

std::string ReadScript(std::istream& in) {
  std::string text;
  char chunk[1 << 16];
  // The last read usually fails for want of a full chunk, yet gcount() still tells how much
  // arrived, so the loop tests the count and not the stream. The text can pass the limit by at
  // most one 64 KiB chunk, however long the stream is.
  while (text.size() <= kMaxScriptBytes && in.read(chunk, sizeof chunk).gcount() > 0)
    text.append(chunk, static_cast<size_t>(in.gcount()));
  return text;
}

// ---------------------------------------------------------------------------------------------

GameSession::GameSession(HostOptions options, const HostServices& services)
    : options_(std::move(options)), services_(services) {
  Open();
}

GameSession::GameSession(HostOptions options) : options_(std::move(options)) { Open(); }

// Both constructors end here. On a failure host_ stays null, so callers must look at startError()
// before they use host().
void GameSession::Open() {
  // The folder locked is the one the stores write.
  options_.dataDir = platform::NormalizeDataPath(options_.dataDir);
  std::error_code made, ec;
  std::filesystem::create_directories(options_.dataDir, made);
  // What decides is whether a folder is there, not what create_directories returned; its error is
  // used just to explain a failure.
  if (!std::filesystem::is_directory(options_.dataDir, ec)) {
    startError_ = "cannot use " + options_.dataDir + " as the data folder: " +
                  (made ? made.message() : ec ? ec.message() : std::string("it is not a folder"));
    startExitCode_ = 1;
    return;
  }
  // The lock comes before the host, so no game starts in a folder that another process holds.
  // startError_ goes in to receive the reason for a refusal.
  lock_ = platform::FolderLock::Acquire(options_.dataDir, startError_);
  if (!lock_) {
    // The exit code hangs on the words "in use" in the lock's message: rewording that message
    // would turn kFolderInUse (3) into 1.
    startExitCode_ = startError_.find("in use") != std::string::npos ? kFolderInUse : 1;
    return;
  }
  host_ = StartHost();
}

std::unique_ptr<GameHost> GameSession::StartHost() const {
  return services_ ? std::make_unique<GameHost>(options_, *services_) : std::make_unique<GameHost>(options_);
}

// Members are destroyed in reverse order of declaration, so host_ goes before lock_ and the folder
// is still locked while the closing host writes its pending saves. Keep that order in the class.
GameSession::~GameSession() = default;

// References to the old host dangle after this call, including those a caller took from host().
// The lock is not touched, so no other process can take the folder between the two games.
GameHost& GameSession::Restart() {
  if (!host_->quit()) host_->Quit();
  HostOptions next = options_;
  // The clock's time and UTC offset are copied while the old host still exists. A null clock means
  // the run has no manual clock, and then nothing is carried over.
  if (platform::ManualClock* clock = host_->manualClock()) {
    next.clockTicks = clock->NowLocalTicks();
    next.utcOffsetTicks = clock->UtcOffsetTicks();
  }
  next.deleteSave = false;  // a restart keeps what the game stored
  host_.reset();            // writes what is pending before the next start reads it
  // Later restarts and options() see the carried values too, and deleteSave stays off from here
  // on.
  options_ = next;
  host_ = StartHost();
  if (onRestart) onRestart(*host_);
  return *host_;
}

// Answers false without a host, which is the state after a failed start.
bool GameSession::RestartIfAsked() {
  if (!host_ || !host_->app().restartRequested) return false;
  Restart();
  return true;
}

// ---------------------------------------------------------------------------------------------

ScriptRunner::ScriptRunner(GameSession& session, std::vector<ScriptCommand> commands, std::ostream& out,
                           std::ostream& err, float fps)
    : session_(session), commands_(std::move(commands)), out_(out), err_(err), fps_(fps), frameDt_(1.f / fps) {}

// Queued frames go out before the next command is executed, so the frames of one command are over
// before the one after it acts. Commands that queue nothing run in a row within one call.
bool ScriptRunner::Step(float& dt) {
  for (;;) {
    // A restart the game asked for during the last frame happens here, before any input is put on
    // a scene that is about to be replaced.
    session_.RestartIfAsked();
    if (!pending_.empty()) {
      Frames& f = pending_.front();
      ApplyInput(f);
      dt = f.dt;
      // One entry stands for a run of equal frames: `wait 1` at 60 fps is one entry with count 60
      // and makes Step return true 60 times.
      if (--f.count <= 0) {
        pending_.pop_front();
      } else {
        // What lasts one frame is only in the first of a run of frames.
        f.down = f.up = false;
        f.touches = 0;
        f.key.clear();
      }
      return true;
    }
    if (stopped_ || next_ >= commands_.size()) return false;
    // c refers into commands_, and c.line is read after Execute returns, so nothing that Execute
    // calls may Append to this runner.
    const ScriptCommand& c = commands_[next_++];
    if (std::string e = Execute(c); !e.empty()) {
      err_ << errorPrefix << "line " << c.line << ": " << e << "\n";
      err_.flush();
      // stopped_ stays set, so commands appended after a failure are not run either.
      stopped_ = true;
      exitCode_ = 2;
      // A script that fails part-way leaves no saves behind that were not already written.
      session_.host().Abandon();
      pending_.clear();
      return false;
    }
  }
}

void ScriptRunner::Append(ScriptCommand command) {
  // Emptying the list once all of it has run keeps it from growing without end when a driver
  // appends one command at a time.
  if (next_ >= commands_.size()) {
    commands_.clear();
    next_ = 0;
  }
  commands_.push_back(std::move(command));
}

void ScriptRunner::Finish() {
  if (!session_.host().quit()) session_.host().Quit();
}

int ScriptRunner::Run(const std::function<void(GameHost&, float)>& frame) {
  float dt;
  // The host is fetched anew for each frame because Step may have restarted it. A `frame` callback
  // takes the place of host().Frame(dt), so it has to run the game's frame itself.
  while (Step(dt)) {
    if (frame) frame(session_.host(), dt);
    else session_.host().Frame(dt);
  }
  Finish();
  return exitCode_;
}

void ScriptRunner::ApplyInput(const Frames& f) {
  platform::Scene& scene = session_.host().scene();
  platform::Input& in = scene.input;
  in.pointerHeld = f.held || keys->keyHolding();
  in.pointerPosition = f.position;
  // The flags are set but not cleared here, and touches are added, so input already gathered for
  // this frame is kept.
  if (f.down) in.pointerDown = true;
  if (f.up) in.pointerUp = true;
  in.touchesBegan += f.touches;
  if (f.key.empty()) return;
  // Down goes before up, so a plain `key K` is a full press within one frame.
  for (const bool down : {true, false}) {
    if (down ? !f.keyDown : !f.keyUp) continue;
    if (keyEvents) keyEvents(f.key, down);
    else keys->Key(scene, f.key, down, false);
  }
}

void ScriptRunner::QueueInput(bool down, bool up, int touches, const std::string& key, bool keyDown, bool keyUp) {
  // held_ changes before it is copied: the frame of a `down` is already held and that of an `up`
  // no longer is. The value then lasts into the frames of later waits.
  if (down) held_ = true;
  if (up) held_ = false;
  Frames f;
  f.dt = frameDt_;
  f.down = down;
  f.up = up;
  f.held = held_;
  f.position = position_;
  f.touches = touches;
  f.key = key;
  f.keyDown = keyDown;
  f.keyUp = keyUp;
  pending_.push_back(std::move(f));
}

std::string ScriptRunner::NeedRunning(const char* what) const {
  // Quit is reported ahead of the background state, because `resume` is refused once the game has
  // quit.
  if (session_.host().quit()) return std::string("the game has quit: ") + what + " needs it running (restart starts it again)";
  if (paused_) return std::string("the game is in the background: ") + what + " needs it resumed (resume)";
  return "";
}

std::string ScriptRunner::Pick(const std::string& name) {
  platform::Scene& scene = session_.host().scene();
  platform::GameObject* model = nullptr;
  // The character list is searched first, where a later entry of the same name wins; the scene as
  // a whole is the fallback.
  if (UIManager::instance)
    for (platform::GameObject* o : UIManager::instance->charSelectCharacters)
      if (o && o->name == name) model = o;
  if (!model) model = scene.Find(name);
  const platform::Camera* camera = UIManager::instance && UIManager::instance->uiCam ? UIManager::instance->uiCam
                                                                                    : scene.mainCamera;
  const platform::Collider* collider = model ? model->GetComponentInChildren<platform::Collider>() : nullptr;
  std::optional<platform::Vec2> point;
  if (model && model->activeInHierarchy() && collider && camera) {
    // The collider's centre is in its own local space; w = 1 makes the matrix apply its
    // translation as well.
    const glm::vec4 world = collider->transform().localToWorld() * glm::vec4(collider->center, 1.f);
    point = camera->WorldToScreenPoint(platform::Vec3(world));
  }
  const platform::Screen& screen = scene.screen;
  if (!point || point->x < screen.left || point->x > screen.right || point->y < screen.bottom ||
      point->y > screen.top) {
    out_ << "# not pickable: " << name << "\n";
    out_.flush();
    return "";
  }
  // The pointer stays at this point, so a later `down` or `tap` presses there too.
  position_ = *point;
  QueueInput(true, false, 1);
  QueueInput(false, true, 0);
  return "";
}

// Pointer, touch, key, pick, wait and frame commands queue frames for Step to hand out; the others
// act at once, without a frame of their own.
std::string ScriptRunner::Execute(const ScriptCommand& c) {
  GameHost& host = session_.host();
  switch (c.kind) {
    case CommandKind::Wait:
    case CommandKind::Frame: {
      if (host.quit()) return NeedRunning(c.kind == CommandKind::Wait ? "wait" : "frame");
      const double seconds = c.kind == CommandKind::Frame && !c.hasNumber ? frameDt_ : c.number;
      if (paused_) {
        // In the background no frames run; only the device clock moves on.
        if (platform::ManualClock* clock = host.manualClock()) clock->Advance(seconds);
        return "";
      }
      Frames f;
      f.held = held_;
      f.position = position_;
      if (c.kind == CommandKind::Frame) {
        f.dt = static_cast<float>(seconds);
      } else {
        // Rounds up to whole frames, with a small margin against floating-point excess. `wait
        // 0.07` at 100 fps gives 7.000000000000001, which would be 8 frames without the margin and
        // is 7 with it; `wait 0.51` at 60 fps gives 30.6 and so 31 frames.
        const double frames = std::ceil(seconds * fps_ - 1e-6);
        // `wait 0` ends here without a frame, whereas `frame 0` does run one, of zero length.
        if (frames < 1) return "";
        // Keeps the cast to int in range. As the parser caps S at 1000000, it takes more than 1000
        // fps to get here.
        if (frames > 1e9) return "wait is too long";
        f.count = static_cast<int>(frames);
        f.dt = frameDt_;
      }
      pending_.push_back(std::move(f));
      return "";
    }
    case CommandKind::Down:
    case CommandKind::Up:
    case CommandKind::Tap:
    case CommandKind::Touches:
    case CommandKind::Key: {
      static const char* names[] = {"down", "up", "tap", "touches", "key"};
      const int i = c.kind == CommandKind::Down ? 0 : c.kind == CommandKind::Up ? 1 : c.kind == CommandKind::Tap ? 2
                    : c.kind == CommandKind::Touches ? 3 : 4;
      if (std::string e = NeedRunning(names[i]); !e.empty()) return e;
      if (c.kind == CommandKind::Down) QueueInput(true, false, 1);
      if (c.kind == CommandKind::Up) QueueInput(false, true, 0);
      if (c.kind == CommandKind::Tap) {
        QueueInput(true, false, 1);
        QueueInput(false, true, 0);
      }
      if (c.kind == CommandKind::Touches) QueueInput(false, false, static_cast<int>(c.number));
      if (c.kind == CommandKind::Key) QueueInput(false, false, 0, c.text, c.number != 2, c.number != 1);
      return "";
    }
    case CommandKind::Click: {
      if (std::string e = NeedRunning("click"); !e.empty()) return e;
      // The press goes straight to the widget: unlike `tap` it queues no frame and leaves the
      // scripted pointer as it was.
      if (ScreenWidgets::instance && ScreenWidgets::instance->Press(c.text)) return "";
      out_ << "# not clickable: " << c.text << "\n";
      out_.flush();
      // A name that no object has gets an extra note on err_, which helps to find a misspelling;
      // the script goes on and the exit code does not change.
      if (!host.scene().Find(c.text))
        err_ << errorPrefix << "line " << c.line << ": note: no object is named \"" << c.text << "\""
             << (FindButtonCommand(c.text) ? "" : ", and no button command goes by that name") << "\n";
      return "";
    }
    case CommandKind::Pick:
      if (std::string e = NeedRunning("pick"); !e.empty()) return e;
      return Pick(c.text);
    case CommandKind::Pause:
      if (host.quit()) return NeedRunning("pause");
      host.Pause();
      paused_ = true;
      return "";
    case CommandKind::Resume:
      if (host.quit()) return NeedRunning("resume");
      host.Resume();
      paused_ = false;
      return "";
    case CommandKind::Quit:
      host.Quit();
      return "";
    case CommandKind::Restart:
      // `host` refers to a destroyed game from here on and must not be used. The pointer returns
      // to its starting state, released at the centre, while next_ stays, so the script continues
      // with the command after this one.
      session_.Restart();
      held_ = false;
      position_ = platform::Vec2(platform::kReferenceWidth / 2, platform::kReferenceHeight / 2);
      paused_ = false;
      return "";
    case CommandKind::Clock: {
      platform::ManualClock* clock = host.manualClock();
      if (!clock) return "the device clock of this run follows the machine and cannot be moved";
      clock->Advance(c.number);
      return "";
    }
    case CommandKind::Set:
      // Tests for quit alone instead of calling NeedRunning, so values can also be set while the
      // game is in the background.
      if (host.quit()) return "the game has quit: set needs it running (restart starts it again)";
      if (std::string e = inspect::Write(host, c.path, c.value); !e.empty()) return e;
      return "";
    case CommandKind::Print: {
      inspect::Json value;
      if (std::string e = inspect::Read(host, c.path, value); !e.empty()) return e;
      // The -1 keeps the JSON on one line, and `replace` writes U+FFFD for invalid UTF-8, where
      // the default handler would throw.
      out_ << c.text << ' ' << value.dump(-1, ' ', false, inspect::Json::error_handler_t::replace) << "\n";
      out_.flush();
      return "";
    }
    case CommandKind::Shot: {
      if (std::string e = NeedRunning("shot"); !e.empty()) return e;
      host.app().CaptureScreenshot(ShotFileName(c.text));
      return "";
    }
  }
  return "";
}
