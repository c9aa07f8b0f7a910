#pragma once
// A backend's contract: what every program that runs the game on a kind of device does around
// it. The headless backend (HeadlessDevices, GameSession and ScriptRunner: `tumble sim`, the tests,
// the benchmarks) is the smallest that keeps it and the one to copy: its script says when the
// pointer goes down and what is clicked, its frames are the script's, and it draws nothing.
// desktop/ (SDL2) and web/ (emscripten) keep it with their devices. A new backend (a phone's own
// app, say) is a folder of its own beside them: it brings its devices and keeps each duty below.
//
// Devices. Before the game starts, the backend names its devices in one HostServices and starts
//   the game with GameHost(options, services) (GameSession(options, services) where the data
//   folder is the machine's, locked against a second copy). Nothing is replaced while the game
//   runs, and a backend's devices outlive its hosts, across restarts.
// Frame pacing. Each drawn frame runs GameHost::FramesForDraw(elapsed seconds since the last
//   one), and drawn frames follow one another GameHost::DrawPeriod() apart (60 a second, 30
//   under the battery saver) whatever the display's own rate; a long stall counts as one short
//   frame (at most 0.1 s).
// Pointer routing. The primary pointer (the first finger, or the left mouse button) goes through
//   a PointerRouter (Down, Move, Up, Wheel), which fills scene().input (down, held, up, position
//   in canvas points, touches begun) and turns it into clicks, list drags and widget drags; other
//   fingers only count as touches begun. A pointer lost without a release (a cancelled touch, the
//   game going to the background) is Cancel()led and no longer held.
// Keys. A key going down or up (not its repeats) goes through the same PointerRouter (Key), by
//   its name ("I", "Escape", "Return" or "Enter"), with whether Shift is held: it lands in
//   scene().input.keysDown, and Space held away from a focused widget holds the pointer down.
// The display's safe edges. Before each frame and before a pointer is routed,
//   platform::SetScreen gives the scene what the display shows of the canvas and its safe
//   insets (notches, rounded corners, system bars), so the anchored bars stand where they are seen.
// Drawing. After its game frames the backend draws the scene; a frame in which nothing shown
//   changed needs no draw and no present.
// Pause and quit. The game going to the background (hidden, minimised, the app switched away)
//   calls GameHost::Pause and runs no frames until GameHost::Resume; closing the game calls
//   GameHost::Quit, which saves. A backend whose files do not outlive it by themselves (a
//   browser's) makes them last after every save, pause and quit.
// Screenshots. Device::CaptureScreenshot: the picture the game shows, as a PNG file.
// Restart. After a frame in which the game asked to start again (HostApplication's
//   restartRequested: an import, a reset), the backend quits the host, lets it go and starts a
//   new one on the same data folder and devices (GameSession::RestartIfAsked does all of it).
// New versions. Where a new version of the game can wait to take over (a page's new build), the
//   backend sets HostApplication's newVersionReady, and the game offers it; after a frame in
//   which the player took it (newVersionRequested), the backend quits the host (which saves) and
//   starts the new version. Where the device can say whether it keeps the stored progress for
//   good, it sets storageKeptForGood.
// Clipboard. Clipboard: a copied save code, and a line of text asked of the player.
// Links. Device::OpenURL: a store's or a web page, outside the game.
// Audio output. HostServices::audio: the sound the game asks for, on the device's speaker;
//   silent, settings kept, where there is none. The game in the background plays nothing.
// Haptics. HostServices::haptics: the device's vibration motor, where it has one.
// Preferences. HostServices::prefs: the small settings, kept where the device keeps them.
// A failed start. A backend that cannot start (no display, no drawing context, the data folder
//   in use) says why in one clear message and writes nothing.
#include <functional>
#include <string>

#include "platform/services.h"
#include "platform/stores.h"

// What the game asks of the screen and the system around it (through IApplication), as the
// backend answers. Every backend has one.
class Device {
 public:
  virtual ~Device() = default;
  // Writes the picture the game shows as a PNG file at `path` (in PlayerFolder(), or the data
  // folder when that is empty): at once, or once the frame being run is drawn.
  virtual void CaptureScreenshot(const std::string& path) = 0;
  // Where screenshots and the files saved for the player go; empty: the data folder.
  virtual std::string PlayerFolder() { return ""; }
  // Whether a file written there is within the player's reach (not in a browser's own folder).
  virtual bool CanSaveTextFiles() { return true; }
  // Opens a link (a web page, a store's page) outside the game; the headless one opens nothing.
  virtual void OpenURL(const std::string& url) {}
  // Whether the device asks for less motion on screen.
  virtual bool PrefersReducedMotion() { return false; }
  // Says a sentence to the device's screen reader (a page's live region or status element); the
  // headless one and the desktop's have none, and the host keeps every sentence anyway.
  virtual void Announce(const std::string& sentence, platform::Speech kind) {}
};

// The system's clipboard.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Puts `text` on the clipboard; false when there is none.
  virtual bool Copy(const std::string& text) = 0;
  // Asks the player for a line of text: `done` gets it at once from the clipboard, or later from
  // a text field shown over the game, and never runs when the player cancels.
  virtual void AskForText(const std::string& prompt, std::function<void(const std::string&)> done) = 0;
};

// A clipboard that is a line of text kept by the host: what the game copies, it pastes.
class LocalClipboard : public Clipboard {
 public:
  bool Copy(const std::string& copied) override {
    text = copied;
    return true;
  }
  void AskForText(const std::string& prompt, std::function<void(const std::string&)> done) override { done(text); }
  std::string text;
};

// The services a backend brings, handed to the host before the game starts, all at once. The first
// three are the backend's own devices, which every backend has (GameHost(options) brings the
// headless backend's); every other one left null is the host's local default named beside it. The
// record's store is always the host's, on the data folder (HostOptions says how it writes), and
// so are the culture (HostOptions::culture) and the random source (HostOptions::seed).
struct HostServices {
  platform::IPreferenceStore* prefs = nullptr;  // where the settings are kept
  platform::IAudio* audio = nullptr;            // the speaker
  Device* device = nullptr;                     // the screen, links and the player's files
  Clipboard* clipboard = nullptr;    // LocalClipboard
  platform::IClock* clock = nullptr;  // a manual clock, at HostOptions::clockTicks, moved by the frames run
  // The vibration motor; null: none, with HostOptions::hapticsSupported saying whether the game
  // believes there is one. The host records every kind played either way.
  platform::IHaptics* haptics = nullptr;
  platform::ILog* log = nullptr;  // standard error and "tumble.log" in the data folder
  // A vendor's analytics and ad networks; null: the local ones (LocalServices: events written to
  // a file in the data folder, house ads over the scene).
  platform::IAnalytics* analytics = nullptr;
  platform::IStartupAnalytics* startupAnalytics = nullptr;
  platform::IAdNetwork* ads = nullptr;
  platform::IFallbackAds* fallbackAds = nullptr;
};
