#include "backends/desktop/desktop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backends/headless/backend.h"
#include "backends/headless/host.h"
#include "backends/headless/script.h"
#include "backends/desktop/audio_output.h"
#include "backends/desktop/quit_watchdog.h"
#include "backends/desktop/window.h"
#include "platform/datetime.h"
#include "platform/file_stores.h"
#include "platform/pointer_router.h"
#include "platform/ui.h"

namespace {

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tumble";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tumble";
  return "tumble-data";
}

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Said whenever no window can be shown: the two ways to play that need no display.
constexpr const char* kNoWindowAdvice =
    "The game's window cannot be shown here. To play, run `./run web` and open the address it\n"
    "prints in a browser (start it with --host 0.0.0.0 to play on a phone on the same network), or\n"
    "run `./run sim SCRIPT` for the headless game, e.g. `./run sim examples/first_minute.tumble`.\n";

// The window's size and position are the player's, kept in the preference store between runs.
constexpr const char* kWidthKey = "Window_Width";
constexpr const char* kHeightKey = "Window_Height";
constexpr const char* kXKey = "Window_X";
constexpr const char* kYKey = "Window_Y";
constexpr int kMinSide = 100, kMaxSide = 16384;

WindowPlacement InitialPlacement(const PlayOptions& o, platform::IPreferenceStore* prefs) {
  WindowPlacement p;
  p.fullscreen = o.fullscreen;
  if (o.width > 0 && o.height > 0) {
    p.width = o.width;
    p.height = o.height;
  }
  if (!prefs) return p;
  if (o.width <= 0 && prefs->HasKey(kWidthKey) && prefs->HasKey(kHeightKey)) {
    const int w = prefs->GetInt(kWidthKey), h = prefs->GetInt(kHeightKey);
    if (w >= kMinSide && w <= kMaxSide && h >= kMinSide && h <= kMaxSide) {
      p.width = w;
      p.height = h;
    }
  }
  if (prefs->HasKey(kXKey) && prefs->HasKey(kYKey)) {
    p.x = prefs->GetInt(kXKey);
    p.y = prefs->GetInt(kYKey);
  }
  return p;
}

// The window's placement to open at next time; none when the screen chose it.
std::optional<WindowPlacement> PlacementToKeep(const GameWindow& window) {
  if (window.filledByScreen()) return std::nullopt;  // keep the windowed size for the next windowed run
  const WindowPlacement p = window.placement();
  if (p.width < kMinSide || p.height < kMinSide) return std::nullopt;
  return p;
}

void KeepPlacement(const WindowPlacement& p, platform::IPreferenceStore& prefs) {
  prefs.SetInts({{kWidthKey, p.width}, {kHeightKey, p.height}, {kXKey, p.x.value_or(0)}, {kYKey, p.y.value_or(0)}});
}

using Clock = std::chrono::steady_clock;

// Keeps frames apart in wall time: each has its own deadline, one period after the last one, so
// the rate is exact rather than cut to whole milliseconds, whether or not the display waits for
// its refresh. A frame that ran late starts the count afresh.
class FramePacer {
 public:
  void Wait(double seconds) {
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    const Clock::time_point t = Clock::now();
    deadline_ = deadline_ + period < t ? t + period : deadline_ + period;
    std::this_thread::sleep_until(deadline_);
  }
  // The next period counts from now (after a time in the background).
  void Restart() { deadline_ = Clock::now(); }

 private:
  Clock::time_point deadline_ = Clock::now();
};

// Runs the game in the window: events, frames, drawing, pacing, pause and quit; and is the
// game's device and clipboard (SDL's).
class Player final : public Device, public Clipboard {
 public:
  Player(const PlayOptions& o, GameWindow& w, platform::IPreferenceStore& prefs, AudioOutput& audio,
         QuitWatchdog& watchdog)
      : options_(o), window_(w), prefs_(prefs), audio_(audio), watchdog_(watchdog), game_(watchdog.game()) {}

  int Run() {
    HostOptions host;
    host.dataDir = options_.dataDir;
    HostServices services;
    services.prefs = &prefs_;
    services.audio = &audio_.service();
    services.device = this;
    services.clipboard = this;
    std::optional<ParsedScript> script;
    if (!options_.scriptPath.empty()) {
      std::ifstream in(options_.scriptPath);
      if (!in) {
        std::cerr << "tumble: cannot read the script " << options_.scriptPath << "\n";
        return 2;
      }
      script = ParseScript(ReadScript(in));
      if (script->error) {
        std::cerr << options_.scriptPath << ": line " << script->error->line << ": " << script->error->message << "\n";
        return 2;
      }
    } else {
      services.clock = &machineClock_;  // a player's own session runs on the machine's clock
    }
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    if (!options_.screenshotsDir.empty()) std::filesystem::create_directories(options_.screenshotsDir, ec);

    GameSession session(host, services);
    if (!session.startError().empty()) {
      std::cerr << "tumble: " << session.startError() << "\n";
      return session.startExitCode();
    }
    session_ = &session;
    // Should the loop hang where it has let go of the game, the watchdog quits it (which saves);
    // never once the session is going.
    watchdog_.Guard([&session] { session.host().Quit(); });
    struct Unguard {
      QuitWatchdog& watchdog;
      ~Unguard() { watchdog.Guard({}); }
    } unguard{watchdog_};
    session.onRestart = [this](GameHost& h) { router_.Cancel(h.scene()); };

    const int code = script ? RunScript(session, std::move(script->commands)) : RunInteractive(session);
    Close();
    return code;
  }

  // The device: the window's pictures, the system's links and the screenshot folder.
  void CaptureScreenshot(const std::string& path) override {
    if (inFrame_) {
      // Asked for in the middle of a frame: take the picture once that frame is drawn.
      pendingShots_.push_back(path);
      return;
    }
    window_.Draw(session_->host().scene());
    if (!window_.Save(path)) std::cerr << "tumble: cannot write the screenshot " << path << "\n";
  }
  std::string PlayerFolder() override { return options_.screenshotsDir; }
  void OpenURL(const std::string& url) override { SDL_OpenURL(url.c_str()); }

  // The clipboard: SDL's; a text asked for is what the clipboard holds.
  bool Copy(const std::string& text) override { return SDL_SetClipboardText(text.c_str()) == 0; }
  void AskForText(const std::string& prompt, std::function<void(const std::string&)> done) override {
    char* text = SDL_GetClipboardText();
    std::string pasted = text ? text : "";
    SDL_free(text);
    done(pasted);
  }

 private:
  // The game ends for the player when its window goes: the window closes while its placement is
  // written on a thread of its own and the session, which goes after it, finishes writing the
  // record's last save. The placement is written before this returns: the session's teardown may
  // reach the preferences too. Only the copy of the game that holds the data folder gets here.
  void Close() {
    std::jthread placementWriter;
    if (const auto placement = PlacementToKeep(window_))
      placementWriter = std::jthread([&store = prefs_, p = *placement] { KeepPlacement(p, store); });
    window_.Close();
  }

  // Runs `f`, which only draws or waits, with the game let go: should `f` never return (a GL
  // driver that hangs, a display gone), the watchdog may still save the game.
  template <typename F>
  auto LettingGo(F&& f) {
    game_.unlock();
    struct Retake {
      std::unique_lock<std::timed_mutex>& game;
      ~Retake() { game.lock(); }
    } retake{game_};
    return f();
  }

  // Runs the game for `dt` seconds and draws: one frame of `dt` for a script, the frames the game
  // asks for per drawn frame when a player plays (`paced`).
  void Frame(GameHost& host, float dt, bool paced = false) {
    // The sound device is looked for once the window shows the game, off this thread.
    if (firstFrameDone_) audio_.OpenInBackground();
    audio_.Poll();
    platform::SetScreen(host.scene(), window_.screen());
    inFrame_ = true;
    if (paced)
      host.FramesForDraw(dt);
    else
      host.Frame(dt);
    inFrame_ = false;
    // A frame in which nothing shown changed is not presented: the window keeps the last one.
    // TUMBLE_REDRAW_ALL=1 draws every frame whole, to compare with drawing only what changed.
    static const bool everyFrameWhole = std::getenv("TUMBLE_REDRAW_ALL") != nullptr;
    const bool whole = !firstFrameDone_ || redrawAll_ || everyFrameWhole;
    redrawAll_ = false;
    LettingGo([&] {
      const bool drawn = window_.Draw(host.scene(), whole);
      for (const std::string& p : pendingShots_)
        if (!window_.Save(p)) std::cerr << "tumble: cannot write the screenshot " << p << "\n";
      if (drawn) window_.Present();
      if (!firstFrameDone_) window_.Finish();
    });
    pendingShots_.clear();
    firstFrameDone_ = true;
  }

  // Handles the window's own events; returns false when the window is closed.
  bool WindowEvent(const SDL_Event& e, GameHost& host, bool interactive) {
    if (e.type == SDL_QUIT) return false;
    if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: return false;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          if (interactive) SetBackground(host, true);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          if (interactive && !(SDL_GetWindowFlags(window_.sdl()) & SDL_WINDOW_MINIMIZED)) SetBackground(host, false);
          redrawAll_ = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          redrawAll_ = true;  // the window's pixels may be gone: the next frame is shown whole
          break;
        default: break;
      }
    }
    return true;
  }

  void SetBackground(GameHost& host, bool background) {
    if (background == background_) return;
    background_ = background;
    router_.Cancel(host.scene());
    // A paused game is silent too: the device stops asking for samples until the window returns.
    audio_.SetPaused(background);
    if (background)
      host.Pause();
    else
      host.Resume();
  }

  // Mouse, touch and keys into the scene's input and the interface router.
  void InputEvent(const SDL_Event& e, GameHost& host) {
    platform::Scene& scene = host.scene();
    // A resize since the last frame moves the anchored interface before the pointer is routed.
    platform::SetScreen(scene, window_.screen());
    const double now = static_cast<double>(SDL_GetTicks64()) / 1000.0;
    auto press = [&](platform::Vec2 p) { router_.Down(scene, p, now); };
    auto move = [&](platform::Vec2 p) { router_.Move(scene, p, now); };
    auto release = [&](platform::Vec2 p) { router_.Up(scene, p, now); };
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_.sdl(), &ww, &wh);
    switch (e.type) {
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !finger_)
          press(window_.ToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && !finger_)
          move(window_.ToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !finger_)
          release(window_.ToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      case SDL_MOUSEWHEEL: {
        int mx, my;
        SDL_GetMouseState(&mx, &my);
        router_.Wheel(scene, window_.ToCanvas(static_cast<float>(mx), static_cast<float>(my)),
                      -static_cast<float>(e.wheel.y) * 120.f);
        break;
      }
      case SDL_FINGERDOWN: {
        const platform::Vec2 p = window_.ToCanvas(e.tfinger.x * ww, e.tfinger.y * wh);
        if (!finger_) {
          finger_ = e.tfinger.fingerId;
          press(p);  // the first finger is the primary pointer
        } else {
          scene.input.touchesBegan++;
        }
        break;
      }
      case SDL_FINGERMOTION:
        if (finger_ && *finger_ == e.tfinger.fingerId) move(window_.ToCanvas(e.tfinger.x * ww, e.tfinger.y * wh));
        break;
      case SDL_FINGERUP:
        if (finger_ && *finger_ == e.tfinger.fingerId) {
          release(window_.ToCanvas(e.tfinger.x * ww, e.tfinger.y * wh));
          finger_.reset();
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (!e.key.repeat) {
          const char* name = SDL_GetKeyName(e.key.keysym.sym);
          if (name && *name) router_.Key(scene, name, e.type == SDL_KEYDOWN, (e.key.keysym.mod & KMOD_SHIFT) != 0);
        }
        break;
      default: break;
    }
  }

  int RunInteractive(GameSession& session) {
    uint64_t last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    FramePacer pacer;
    bool running = true;
    while (running) {
      GameHost& host = session.host();
      SDL_Event e;
      // SIGINT or SIGTERM ends the game as closing its window does.
      if (watchdog_.requested()) break;
      // In the background the game runs no frames: wait for the window to come back.
      if (background_) {
        if (LettingGo([&] { return SDL_WaitEventTimeout(&e, 250); })) {
          if (!WindowEvent(e, host, true)) running = false;
          // A paused window that is uncovered shows the game as it stood.
          if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED && background_) {
            LettingGo([&] {
              window_.Draw(host.scene(), true);
              window_.Present();
            });
          }
        }
        last = SDL_GetPerformanceCounter();
        pacer.Restart();
        continue;
      }
      while (LettingGo([&] { return SDL_PollEvent(&e); })) {
        if (!WindowEvent(e, host, true)) {
          running = false;
          break;
        }
        InputEvent(e, host);
      }
      if (!running || background_) continue;
      const uint64_t now = SDL_GetPerformanceCounter();
      // A long stall (a dragged window, a debugger) counts as one short frame.
      const float dt = std::clamp(static_cast<float>((now - last) / freq), 0.f, 0.1f);
      last = now;
      Frame(host, dt, true);
      if (options_.exitAfterFirstFrame) break;
      if (session.RestartIfAsked()) continue;  // a new record: the game starts again
      if (host.quit()) break;
      // At most the game's frame rate (60, or half of it under the battery saver).
      const double period = host.DrawPeriod();
      LettingGo([&] { pacer.Wait(period); });
    }
    session.host().Quit();
    return 0;
  }

  // Puts a key event for the game's name of a key ("Shift+Tab", "Enter", "B") in the window's queue.
  static void PushKey(const std::string& key, bool down) {
    const bool shift = key.starts_with("Shift+");
    std::string name = shift ? key.substr(6) : key;
    if (name == "Enter") name = "Return";
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SDL_GetKeyFromName(name.c_str());
    e.key.keysym.mod = shift ? KMOD_LSHIFT : KMOD_NONE;
    SDL_PushEvent(&e);
  }

  int RunScript(GameSession& session, std::vector<ScriptCommand> commands) {
    ScriptRunner runner(session, std::move(commands), std::cout, std::cerr, 60);
    runner.errorPrefix = options_.scriptPath + ": ";
    // The script's keys come as the keyboard's do: as key events of the window.
    runner.keys = &router_;
    runner.keyEvents = [](const std::string& key, bool down) { PushKey(key, down); };
    float dt = 0;
    bool open = true;
    FramePacer pacer;
    while (open && !watchdog_.requested() && runner.Step(dt)) {
      GameHost& host = session.host();
      SDL_Event e;
      while (LettingGo([&] { return SDL_PollEvent(&e); })) {
        if (!WindowEvent(e, host, false)) open = false;
        if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) InputEvent(e, host);
      }
      if (!open) break;
      // The script plays the game; the frame is drawn as soon as it has run.
      if (!runner.paused()) Frame(host, dt);
      if (options_.exitAfterFirstFrame) break;
      // As a player's game runs: a frame's game time takes as long on the wall clock, a long
      // one at most a drawn frame's period. --fast runs the next frame at once.
      if (!options_.fast && !runner.paused()) {
        const double period = std::min<double>(dt, host.DrawPeriod());
        LettingGo([&] { pacer.Wait(period); });
      }
    }
    runner.Finish();
    std::cout.flush();
    return runner.exitCode();
  }

  const PlayOptions& options_;
  GameWindow& window_;
  platform::IPreferenceStore& prefs_;
  AudioOutput& audio_;
  QuitWatchdog& watchdog_;
  std::unique_lock<std::timed_mutex> game_;  // held but while the window draws or waits
  GameSession* session_ = nullptr;
  platform::SystemClock machineClock_;
  platform::PointerRouter router_;
  std::optional<SDL_FingerID> finger_;
  std::vector<std::string> pendingShots_;
  bool inFrame_ = false;
  bool background_ = false;
  bool firstFrameDone_ = false;
  bool redrawAll_ = false;
};

}  // namespace

int RunDesktop(const PlayOptions& requested) {
  PlayOptions options = requested;
  // The folder the session locks is the one every store writes.
  options.dataDir = platform::NormalizeDataPath(options.dataDir.empty() ? DefaultDataDir() : options.dataDir);
  // Checked before anything starts: without a display SDL may fall back to drawing off-screen and
  // the game would run unseen until it is killed.
  if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) {
    std::cerr << "tumble: no display was found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n" << kNoWindowAdvice;
    return 2;
  }
  // From before the window opens: loading kept GL programs is where a driver may hang.
  QuitWatchdog watchdog;
  // A data folder that is not there yet has nothing remembered; it is created only once the
  // window is open, so a failed start leaves no trace.
  std::unique_ptr<platform::FilePreferenceStore> prefs;
  std::error_code ec;
  if (std::filesystem::is_directory(options.dataDir, ec))
    prefs = std::make_unique<platform::FilePreferenceStore>(options.dataDir);
  GameWindow window;
  std::string error;
  if (!window.Open(&error, InitialPlacement(options, prefs.get()))) {
    std::cerr << "tumble: " << error << "\n" << kNoWindowAdvice;
    return 2;
  }
  if (watchdog.requested()) return watchdog.exitCode();  // asked to stop while the window opened
  watchdog.WatchDisplay(window.sdl());
  if (!prefs) prefs = std::make_unique<platform::FilePreferenceStore>(options.dataDir);
  // Without a device the game plays on in silence; the toggles still keep their settings.
  AudioOutput audio;
  Player player(options, window, *prefs, audio, watchdog);
  const int code = player.Run();
  return watchdog.requested() ? watchdog.exitCode() : code;
}
