#pragma once
// Runs the real game scene: owns the scene, the record's store on a data folder and the local
// services, takes the backend's devices (backend.h), and plays one frame at a time. `tumble sim`,
// the tests, the benchmarks and the desktop and web backends all run the game through it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/backend.h"
#include "platform/scene.h"

class LocalServices;
namespace audio {
class RecordingAudio;
}
namespace platform {
class ManualClock;
class SeededRandom;
class FileSaveStore;
class FolderLock;
}  // namespace platform

// The values a run starts with: its data folder, how its record is written, and the settings of the
// host's local services (HostServices says which those are).
struct HostOptions {
  std::string dataDir;                     // persistent data folder (created if missing; a backslash is a slash)
  uint32_t seed = 1;                       // random source
  std::optional<int64_t> clockTicks;       // the manual clock's start, local ticks; default: the machine's
  std::optional<int64_t> utcOffsetTicks;   // default: the machine's
  std::string culture;                     // culture name; empty: from the environment
  bool adsReady = true;                    // whether the local ad networks ever fill
  bool hapticsSupported = true;            // without a vibration motor: whether the game believes in one
  bool prefersReducedMotion = false;       // the headless device asks for less motion on screen
  bool deleteSave = false;                 // erase the record and preferences at start
  bool immediateSaves = false;             // write each save before Save returns (no threads)
  bool durableSaves = true;                // sync record writes onto the device (off for throwaway folders)
};

// Whether `name` (a plain file name) is one of the files the game keeps in its data folder, or
// one of the copies their stores make beside them: backups, rotated, set-aside and temporary
// files ("Data.bak.1", "tumble.log.1", "Data.before-import-...", ".Preferences.tmp-...").
// Letter case is ignored, for data folders on disks that ignore it. The files are listed once,
// in kDataFolderFiles (host.cpp): a new file of the data folder goes there.
bool IsDataFolderFile(std::string_view name);

// A new empty folder for a run that keeps nothing ("tumble-sim-XXXXXX" in the system's temporary
// folder), removed with all it holds when this goes. path() is empty when it could not be made.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The application around the game, as the game asks it (IApplication): frame rates, a restart and
// the record of what was asked are the host's; screenshots, links, files and the clipboard go on
// to the backend's device and clipboard.
class HostApplication : public platform::IApplication {
 public:
  HostApplication(std::string dataDir, Device& device, Clipboard& clipboard)
      : dataDir_(std::move(dataDir)), device_(device), clipboard_(clipboard) {}
  std::string PackageIdentifier() override;
  std::string PersistentDataPath() override { return dataDir_; }
  void OpenURL(const std::string& url) override;
  void SetQualityLevel(int level) override { quality = level; }
  void SetTargetFrameRate(int fps) override { targetFrameRate = fps; }
  // The device takes the picture, in the player's folder.
  void CaptureScreenshot(const std::string& fileName) override;
  int32_t HighestScreenshotNumber(const std::string& prefix) override;
  void Restart() override { restartRequested = true; }
  bool CopyText(const std::string& text) override { return clipboard_.Copy(text); }
  void AskForText(const std::string& prompt, std::function<void(const std::string&)> done) override {
    clipboard_.AskForText(prompt, std::move(done));
  }
  // A new file "<stem>-N.txt" in the player's folder, N one more than the highest there.
  std::string SaveTextFile(const std::string& stem, const std::string& text) override;
  bool CanSaveTextFiles() override { return device_.CanSaveTextFiles(); }
  void SetFramesPerDraw(int frames) override { framesPerDraw = frames < 2 ? 1 : 2; }
  bool PrefersReducedMotion() override { return device_.PrefersReducedMotion(); }
  bool NewVersionReady() override { return newVersionReady; }
  void StartNewVersion() override { newVersionRequested = true; }
  std::optional<bool> StorageKeptForGood() override { return storageKeptForGood; }
  // Kept in `announcements` (the newest kKeptAnnouncements) and said by the device.
  void Announce(const std::string& sentence, platform::Speech kind) override;

  // Where screenshots and saved files go: the device's folder for them, else the data folder.
  std::string PlayerFolder();

  // Set by the game's Restart; the backend closes the game and starts it again after the frame.
  bool restartRequested = false;
  // A new version waits (set by the backend), and the player asked for it (set by the game; the
  // backend closes the game and starts the new version after the frame).
  bool newVersionReady = false;
  bool newVersionRequested = false;
  std::optional<bool> storageKeptForGood;  // as the backend last learnt it
  std::vector<std::string> openedUrls;
  std::vector<std::string> screenshots;
  static constexpr size_t kKeptAnnouncements = 500;
  std::vector<std::string> announcements;  // what the screen reader was told, oldest first
  int quality = -1;
  int targetFrameRate = -1;
  int framesPerDraw = 1;

 private:
  std::string dataDir_;
  Device& device_;
  Clipboard& clipboard_;
};

class GameHost {
 public:
  // The headless backend: the game on the headless devices (HeadlessDevices) with every local
  // service.
  explicit GameHost(const HostOptions& options);
  // A backend's: the game on the devices and services `services` brings (backend.h), each one it
  // leaves null the local one. They are all in place before the scene is built.
  GameHost(const HostOptions& options, const HostServices& services);
  ~GameHost();
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  platform::Scene& scene() { return *scene_; }
  HostApplication& app() { return *app_; }
  LocalServices& local() { return *local_; }
  // The local clipboard (the game's, when the backend brings none).
  LocalClipboard& clipboard() { return clipboard_; }
  // The device clock, when it is the local manual one; nullptr otherwise.
  platform::ManualClock* manualClock() { return manualClock_.get(); }
  platform::FileSaveStore& saves() { return *saves_; }
  // What the game asked of the audio service, on the headless devices; nullptr otherwise.
  audio::RecordingAudio* recordedAudio() { return recordedAudio_; }
  const HostOptions& options() const { return options_; }

  // One frame of `dt` seconds: advances the device clock, delivers service callbacks, runs the
  // scene, then clears the input that lasts one frame. Fill scene().input before calling.
  void Frame(float dt);
  // What a backend runs for each frame it draws, `elapsed` seconds after the last: as many game
  // frames as the game asks for (IApplication::SetFramesPerDraw), sharing `elapsed` evenly, so
  // every game frame is as long as at the full drawing rate. Returns the frames run.
  int FramesForDraw(float elapsed);
  // The time from one drawn frame to the next at the game's frame rate (60 by default).
  double DrawPeriod() const;
  void Pause();
  void Resume();
  // Closes the game as a player would (quit notification, pending saves flushed).
  void Quit();
  // Stops the game without the quit's save: saves not yet written are dropped.
  void Abandon();
  bool quit() const { return quit_; }

 private:
  // Makes the headless devices for this host and names them in `services`. Reached through a
  // pointer that only the headless constructor passes, so a backend's program carries none of
  // their code (a browser's page has its size to keep).
  using StartDevices = void (*)(GameHost& host, HostServices& services);
  static void StartHeadlessDevices(GameHost& host, HostServices& services);
  GameHost(const HostOptions& options, HostServices services, StartDevices startDevices);

  HostOptions options_;
  std::unique_ptr<platform::ILog> log_;
  std::unique_ptr<Device> headlessDevices_;
  audio::RecordingAudio* recordedAudio_ = nullptr;
  std::unique_ptr<platform::ManualClock> manualClock_;
  std::unique_ptr<platform::SeededRandom> random_;
  std::unique_ptr<platform::FileSaveStore> saves_;
  LocalClipboard clipboard_;
  std::unique_ptr<HostApplication> app_;
  std::unique_ptr<LocalServices> local_;
  std::unique_ptr<platform::Scene> scene_;
  bool quit_ = false;
};
