#pragma once
// Interfaces through which the game reaches the outside world. Every backend provides an
// implementation of each; tests provide their own small ones.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

class IPreferenceStore;  // stores.h
class ISaveStore;        // stores.h
struct Culture;          // culture.h

// The device's wall clock. Times are 100-nanosecond ticks since 0001-01-01 00:00.
class IClock {
 public:
  virtual ~IClock() = default;
  virtual int64_t NowLocalTicks() = 0;   // local wall-clock time
  virtual int64_t UtcOffsetTicks() = 0;  // local minus universal time, now
};

// A uniform random source.
class IRandom {
 public:
  virtual ~IRandom() = default;
  // An integer from minInclusive up to but not including maxExclusive.
  virtual int Range(int minInclusive, int maxExclusive) = 0;
};

// The platform's log.
class ILog {
 public:
  virtual ~ILog() = default;
  virtual void Log(const std::string& line) = 0;
};

// How a sentence for a screen reader is said: after what it is saying now (something that just
// happened), or as the status the player asked for, in place of the one before.
enum class Speech : uint8_t { announcement, status };

// What the game asks of the application and device around it.
class IApplication {
 public:
  virtual ~IApplication() = default;
  virtual std::string PackageIdentifier() = 0;
  virtual std::string PersistentDataPath() = 0;
  virtual void OpenURL(const std::string& url) = 0;
  virtual void SetQualityLevel(int level) = 0;
  virtual void SetTargetFrameRate(int fps) = 0;
  // Captures the screen to `fileName` inside the persistent data folder.
  virtual void CaptureScreenshot(const std::string& fileName) = 0;
  // The highest N of the screenshots already named `prefix` followed by N (with or without an
  // extension) where screenshots are written; 0 when there are none.
  virtual int32_t HighestScreenshotNumber(const std::string& prefix) { return 0; }
  // Asks for the game to be closed as at a quit and started again on the same data folder,
  // once the current frame is over.
  virtual void Restart() {}
  // Puts `text` on the system clipboard; false when there is none.
  virtual bool CopyText(const std::string& text) { return false; }
  // Asks the player for a line of text (a save code to import): `done` gets it at once from the
  // system clipboard, or later from a text field shown over the game, and never runs when the
  // player cancels. `prompt` says what is asked for.
  virtual void AskForText(const std::string& prompt, std::function<void(const std::string&)> done) {}
  // Writes `text` as a new file named after `stem` where the player can find it; its path, or
  // an empty string when the device has no such place or the write failed.
  virtual std::string SaveTextFile(const std::string& stem, const std::string& text) { return ""; }
  // Whether SaveTextFile has such a place here (a desktop's folder, not a browser's).
  virtual bool CanSaveTextFiles() { return false; }
  // How many game frames to run for each frame drawn (1, or 2 to draw at half the rate). Each
  // game frame keeps its length, so whatever the game counts frame by frame comes out the same.
  virtual void SetFramesPerDraw(int frames) {}
  // Whether the device asks for less motion on screen (a browser's prefers-reduced-motion).
  virtual bool PrefersReducedMotion() { return false; }
  // Whether a new version of the game waits to take over from this one (a page's new build).
  virtual bool NewVersionReady() { return false; }
  // The player asked for the new version: once the current frame is over the game is closed as
  // at a quit and the new version starts on the same data.
  virtual void StartNewVersion() {}
  // Whether the device keeps the game's stored progress for good: false where it may clear it
  // when short of space (a browser not asked to keep it, or refusing); nothing where it cannot say.
  virtual std::optional<bool> StorageKeptForGood() { return std::nullopt; }
  // Says `sentence` to the player's screen reader, where the device has one.
  virtual void Announce(const std::string& sentence, Speech kind) {}
};

enum class HapticKind { Selection, LightImpact, MediumImpact, HeavyImpact, Success, Warning, Failure };

class IHaptics {
 public:
  virtual ~IHaptics() = default;
  virtual bool Supported() = 0;
  virtual void Play(HapticKind kind) = 0;
};

// Event analytics: named events with string or integer parameters.
using AnalyticsValue = std::variant<std::string, int32_t>;
using AnalyticsParams = std::map<std::string, AnalyticsValue>;

class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  virtual bool IsInitialized() = 0;
  // Starts initialisation; `done` runs on the main thread when it completes.
  virtual void Initialize(std::function<void()> done) = 0;
  virtual void ActivateApp() = 0;
  virtual void LogEvent(const std::string& name, const AnalyticsParams& params) = 0;
};

class IStartupAnalytics {
 public:
  virtual ~IStartupAnalytics() = default;
  virtual void Initialize() = 0;
};

// An ad as a network reports it.
struct Ad {
  std::string zoneId;
  int id = 0;
};

struct AdOptions {
  std::string userId;
  bool portrait = true;
  bool consentRequired = true;
  std::string consentString;
};

// The primary ad network: interstitial and rewarded zones. Callbacks arrive on the main thread.
class IAdNetwork {
 public:
  virtual ~IAdNetwork() = default;
  virtual void Configure(const std::string& appId, const AdOptions& options,
                         const std::vector<std::string>& zoneIds) = 0;
  virtual void RequestAd(const std::string& zoneId) = 0;
  virtual void Show(const Ad& ad) = 0;

  std::function<void(const Ad&)> onAdAvailable;
  std::function<void(const Ad&)> onAdOpened;
  std::function<void(const Ad&)> onAdClosed;
  std::function<void(const std::string& zoneId, bool success, const std::string& name, int amount)> onReward;
};

// The fallback interstitial network.
class IFallbackAds {
 public:
  virtual ~IFallbackAds() = default;
  virtual void SetBehaviouralConsent(bool allowed) = 0;
  virtual bool IsInitialized() = 0;
  virtual void Cache(const std::string& location) = 0;
  virtual bool HasCached(const std::string& location) = 0;
  virtual void Show(const std::string& location) = 0;
  std::function<void(const std::string& location)> onDismissed;
};

// The sound effects the game can ask for, each made by the audio layer's own synthesiser from
// its row of the sound table (audio/sound_bank.cpp), which the build checks has one per sound.
enum class Sound : uint8_t {
  Tap,      // soft tap
  Chime,    // coin chime
  Fanfare,  // short fanfare
  Clink,    // gem clink
  Whoosh,   // rush of air
  Rise,     // warm rising tone
  Buzz,     // warning buzz
  Cheer,    // crowd cheer
  Chord,    // deep chord
  Click,    // interface click
  Thud,     // refusal thud
  Sparkle,  // bright bells climbing, an achievement's
  Count     // not a sound: how many there are
};
inline constexpr int kSoundCount = static_cast<int>(Sound::Count);

// The music tracks: a calm loop, a lively loop, or none.
enum class Music : uint8_t { None, Calm, Lively };

// The volumes of effects and music before anyone changes them, in percent of full (the player's
// settings start from them too): the music sits under the effects.
inline constexpr int32_t kDefaultEffectsVolume = 100;
inline constexpr int32_t kDefaultMusicVolume = 50;

// Sound effects and music. Calls come from the game thread and never block; a device without
// audio output takes them all and plays nothing.
class IAudio {
 public:
  virtual ~IAudio() = default;
  // Plays one effect at `pitch` times its own pitch; nothing while effects are muted.
  virtual void Play(Sound sound, float pitch = 1.f) = 0;
  // Crossfades to `track` (None: fades the music out); the track already asked for carries on.
  virtual void PlayMusic(Music track) = 0;
  // Master volumes of effects and music, each clamped to 0..1.
  virtual void SetVolumes(float effects, float music) = 0;
  virtual void SetMuted(bool effects, bool music) = 0;
  // Lowers the music while something else has the speaker (a rewarded video).
  virtual void SetDucked(bool ducked) = 0;
};

// Everything a scene may reach outside itself, handed over in one bundle.
struct Services {
  IPreferenceStore* prefs = nullptr;
  ISaveStore* saves = nullptr;
  IClock* clock = nullptr;
  const Culture* culture = nullptr;
  IRandom* random = nullptr;
  ILog* log = nullptr;
  IApplication* app = nullptr;
  IHaptics* haptics = nullptr;
  IAnalytics* analytics = nullptr;
  IStartupAnalytics* startupAnalytics = nullptr;
  IAdNetwork* ads = nullptr;
  IFallbackAds* fallbackAds = nullptr;
  IAudio* audio = nullptr;
};

}  // namespace platform
