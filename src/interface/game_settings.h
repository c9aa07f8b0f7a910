#pragma once
// The player's settings, kept in the preference store and applied at start. Each default is the
// game as it is without settings; a setting only changes what the player chose to change.
#include <array>
#include <cstdint>
#include <span>

#include "platform/components.h"

namespace platform {
class ILog;
class IPreferenceStore;
}  // namespace platform

enum class Setting : uint8_t {
  effectsMuted,   // 1: no sound effects
  musicMuted,     // 1: no music
  effectsVolume,  // percent
  musicVolume,    // percent
  vibration,      // 0: no haptic feedback at all
  numberStyle,    // a NumberStyle (interface/value_format.h)
  reduceMotion,   // 1: no confetti, rising texts or button punches; a calmer camera
  batterySaver,   // 1: the main screen draws at half rate while nothing moves it
  buyAmount,      // a BuyAmount: how many levels one press on the upgrades panel buys
  holdToggle,     // 1: a tap raises the power meter and the next tap lets go, instead of holding
  tournamentHold, // 1: a press held in a tournament keeps counting as taps (kHeldTapsPerSecond)
  textSize,       // a TextSize: how much larger than designed the interface's texts are drawn
  count           // not a setting: how many there are
};
inline constexpr int kSettingCount = static_cast<int>(Setting::count);

// How many single purchases one press on the upgrades panel makes.
enum BuyAmount : int32_t { buyOne, buyTen, buyHundred, buyMax };

// The text sizes, and the scale each draws the interface's texts at.
enum TextSize : int32_t { text100, text125, text150 };
inline constexpr float kTextScales[] = {1.f, 1.25f, 1.5f};

// A setting as stored: its preference key, the values it may hold and its default.
struct SettingInfo {
  Setting setting;
  const char* key;
  int32_t min, max;
  int32_t fallback;
  // A stored value outside min..max is brought to the nearer end (a volume turned past its
  // stop) rather than to the fallback.
  bool clamped = false;
};

// The one table of settings, in Setting order.
std::span<const SettingInfo> Settings();
const SettingInfo& InfoOf(Setting setting);

using SettingValues = std::array<int32_t, kSettingCount>;
// Every setting as stored in `prefs`, by Setting: a missing one is its default (Reduce motion's
// is on when the device asks for reduced motion); a stored value outside the setting's range is
// the default too, with one line in `log`.
SettingValues ReadSettings(platform::IPreferenceStore* prefs, platform::ILog* log, bool deviceReducesMotion);

class GameSettings : public platform::Component {
 public:
  static GameSettings* instance;

  // Reads every setting (ReadSettings).
  void Awake() override;
  // Applies the text size to the interface, which exists by now.
  void Start() override;
  void OnDestroy() override;
  // Battery saver: asks the backend to draw every second frame while it may.
  void Update() override;

  int32_t Get(Setting setting) const { return values_[static_cast<int>(setting)]; }
  // Stores `value` and applies it at once; a value outside the setting's range is ignored.
  void Set(Setting setting, int32_t value);
  // A setting's value in the running game, or its default when there is none (tools, tests
  // of single managers).
  static int32_t Value(Setting setting);
  // Reduce motion is on.
  static bool Calm() { return Value(Setting::reduceMotion) == 1; }
  // The number of single purchases one press on the upgrades panel makes (Max: no limit).
  static int32_t PurchasesPerPress();
  // Frames the backend runs per drawn frame: 2 while the battery saver may halve the drawing
  // rate (main screen, no finger down, no tournament), else 1.
  int32_t FramesPerDraw() const;

 private:
  void Apply(Setting setting);
  SettingValues values_{};
  int32_t framesPerDraw_ = 1;
};
