#pragma once
// Runs the real game scene without a window: owns the services of a data folder and the scene,
// and plays one frame at a time. `tumble sim`, the tests, the benchmarks and the desktop and web
// backends all run the game through it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene.h"

class LocalServices;
namespace audio {
class RecordingAudio;
}
namespace platform {
class ManualClock;
class SystemClock;
class SeededRandom;
class FileSaveStore;
class FilePreferenceStore;
class FolderLock;
}  // namespace platform

struct HostOptions {
  std::string dataDir;                     // persistent data folder (created if missing)
  uint32_t seed = 1;                       // random source
  std::optional<int64_t> clockTicks;       // device clock start, local ticks; default: the machine's
  std::optional<int64_t> utcOffsetTicks;   // default: the machine's
  bool realClock = false;                  // follow the machine's clock instead of the frames run
  std::string culture;                     // culture name; empty: from the environment
  bool adsReady = true;                    // whether the ad networks ever fill
  bool hapticsSupported = true;
  bool prefersReducedMotion = false;       // the device asks for less motion on screen
  bool deleteSave = false;                 // erase the record and preferences at start
  bool immediateSaves = false;             // write each save before Save returns (no threads)
  bool durableSaves = true;                // sync record writes onto the device (off for throwaway folders)
  // The backend's own preference store; null: the file "Preferences" of the data folder.
  platform::IPreferenceStore* prefs = nullptr;
  // The backend's own audio output; null: one that records what was asked and plays nothing.
  platform::IAudio* audio = nullptr;
};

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

// The application around the game: package identifier, data folder, links, screenshots.
class HostApplication : public platform::IApplication {
 public:
  HostApplication(std::string dataDir, bool prefersReducedMotion)
      : prefersReducedMotion(prefersReducedMotion), dataDir_(std::move(dataDir)) {}
  std::string PackageIdentifier() override;
  std::string PersistentDataPath() override { return dataDir_; }
  void OpenURL(const std::string& url) override;
  void SetQualityLevel(int level) override { quality = level; }
  void SetTargetFrameRate(int fps) override { targetFrameRate = fps; }
  // Asks the backend's capture hook for the picture; without one writes a blank PNG of the
  // reference screen size.
  void CaptureScreenshot(const std::string& fileName) override;
  int32_t HighestScreenshotNumber(const std::string& prefix) override;
  void Restart() override { restartRequested = true; }
  // The clipboard: the backend's hooks when set, else `clipboard` itself. AskForText answers
  // from the clipboard at once unless the backend asks the player its own way (askHook).
  bool CopyText(const std::string& text) override;
  void AskForText(const std::string& prompt, std::function<void(const std::string&)> done) override;
  // A new file "<stem>-N.txt" in the screenshot folder (the data folder unless a backend says
  // otherwise), N one more than the highest there.
  std::string SaveTextFile(const std::string& stem, const std::string& text) override;
  bool CanSaveTextFiles() override { return textFiles; }
  void SetFramesPerDraw(int frames) override { framesPerDraw = frames < 2 ? 1 : 2; }
  bool PrefersReducedMotion() override { return prefersReducedMotion; }

  // Where the pictures end up (the capture hook may put them elsewhere): the data folder
  // unless a backend says otherwise.
  std::string screenshotFolder;

  std::function<void(const std::string& path)> captureHook;
  std::function<void(const std::string& url)> openUrlHook;
  std::function<bool(const std::string& text)> copyHook;
  std::function<std::string()> pasteHook;
  std::function<void(const std::string& prompt, std::function<void(const std::string&)> done)> askHook;
  std::string clipboard;
  bool textFiles = true;  // false where written files are out of the player's reach (a browser)
  // Set by the game's Restart; the backend closes the game and starts it again after the frame.
  bool restartRequested = false;
  std::vector<std::string> openedUrls;
  std::vector<std::string> screenshots;
  int quality = -1;
  int targetFrameRate = -1;
  int framesPerDraw = 1;
  bool prefersReducedMotion = false;

 private:
  std::string dataDir_;
};

class GameHost {
 public:
  explicit GameHost(const HostOptions& options);
  ~GameHost();
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  platform::Scene& scene() { return *scene_; }
  HostApplication& app() { return *app_; }
  LocalServices& local() { return *local_; }
  // The device clock, when it is a manual one (not realClock); nullptr otherwise.
  platform::ManualClock* manualClock() { return manualClock_.get(); }
  platform::FileSaveStore& saves() { return *saves_; }
  // What the game asked of the audio service, when it is the recording one; nullptr otherwise.
  audio::RecordingAudio* recordedAudio() { return recordedAudio_.get(); }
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
  HostOptions options_;
  std::unique_ptr<platform::ManualClock> manualClock_;
  std::unique_ptr<platform::SystemClock> systemClock_;
  std::unique_ptr<platform::SeededRandom> random_;
  std::unique_ptr<platform::FileSaveStore> saves_;
  std::unique_ptr<platform::FilePreferenceStore> prefs_;
  std::unique_ptr<HostApplication> app_;
  std::unique_ptr<LocalServices> local_;
  std::unique_ptr<platform::ILog> log_;
  std::unique_ptr<audio::RecordingAudio> recordedAudio_;
  std::unique_ptr<platform::Scene> scene_;
  bool quit_ = false;
};
