/*
 * Reads the settings from the preference store into one array, hands out their values and pushes a
 * change to whatever has to redraw or be told. The settings table drives all of it: ReadSettings
 * walks it at Awake, and Set checks a new value against it, stores it, then applies it. Part of
 * the settings need no push, because their users ask through Value at the moment they act.
 * Separately, Update works out frame by frame how often the backend should draw.
 */
#include "interface/game_settings.h"

#include <algorithm>
#include <limits>
#include <string>

#include "economy/xp_manager.h"
#include "interface/settings_panel.h"
#include "interface/skill.h"
#include "interface/sound_cues.h"
#include "interface/ui_manager.h"
#include "interface/value_format.h"
#include "performance/animation_manager.h"
#include "platform/scene.h"
#include "platform/scroll_view.h"
#include "platform/services.h"
#include "platform/spread.h"
#include "platform/stores.h"
#include "platform/ui.h"

GameSettings* GameSettings::instance = nullptr;

namespace {

// The keys of the sound settings were there before the others; players keep what they stored.
constexpr SettingInfo kSettings[] = {
    {Setting::effectsMuted, "SoundMuted", 0, 1, 0},
    {Setting::musicMuted, "MusicMuted", 0, 1, 0},
    {Setting::effectsVolume, "SoundVolume", 0, 100, platform::kDefaultEffectsVolume, true},
    {Setting::musicVolume, "MusicVolume", 0, 100, platform::kDefaultMusicVolume, true},
    {Setting::vibration, "Vibration", 0, 1, 1},
    {Setting::numberStyle, "NumberStyle", 0, 2, static_cast<int32_t>(NumberStyle::standard)},
    {Setting::reduceMotion, "ReduceMotion", 0, 1, 0},
    {Setting::batterySaver, "BatterySaver", 0, 1, 0},
    {Setting::buyAmount, "BuyAmount", buyOne, buyMax, buyOne},
    {Setting::holdToggle, "HoldToggle", 0, 1, 0},
    {Setting::tournamentHold, "TournamentHold", 0, 1, 0},
    {Setting::textSize, "TextSize", text100, text150, text100},
};
// The array takes its size from its rows, so a setting added to the enum without a row would make
// InfoOf read past the end; this stops the build instead.
static_assert(std::size(kSettings) == kSettingCount);

// Compares each row's position with its enum value, so that InfoOf can index the table without
// searching. Two swapped rows would otherwise exchange keys and ranges silently.
constexpr bool InSettingOrder() {
  for (int i = 0; i < kSettingCount; ++i)
    if (static_cast<int>(kSettings[i].setting) != i) return false;
  return true;
}
static_assert(InSettingOrder(), "the table is indexed by Setting");

// Indexed by BuyAmount: buyHundred is 2 and gives 100. Max is the largest int32_t, so code that
// adds to or multiplies this count must guard against overflow.
constexpr int32_t kPurchasesPerPress[] = {1, 10, 100, std::numeric_limits<int32_t>::max()};

bool InRange(const SettingInfo& info, int32_t v) { return v >= info.min && v <= info.max; }

}  // namespace

std::span<const SettingInfo> Settings() { return kSettings; }

// Setting::count must not be passed: it would index one past the last row.
const SettingInfo& InfoOf(Setting setting) { return kSettings[static_cast<int>(setting)]; }

SettingValues ReadSettings(platform::IPreferenceStore* prefs, platform::ILog* log, bool deviceReducesMotion) {
  SettingValues values{};
  for (const SettingInfo& info : kSettings) {
    // The device's wish only replaces the default. A stored 0 for reduce motion still wins over
    // it.
    const int32_t fallback = info.setting == Setting::reduceMotion && deviceReducesMotion ? 1 : info.fallback;
    int32_t v = fallback;
    if (prefs && prefs->HasKey(info.key)) {
      v = prefs->GetInt(info.key, fallback);
      if (!InRange(info, v)) {
        // A stored volume of 130 becomes 100, while a number style of 7 goes back to its default.
        // The corrected value is not written back, so the same line is logged at each start until
        // the setting is changed.
        const int32_t kept = info.clamped ? std::clamp(v, info.min, info.max) : fallback;
        if (log)
          log->Log("settings: " + std::string(info.key) + "=" + std::to_string(v) + " is not one of its values (" +
                   std::to_string(info.min) + ".." + std::to_string(info.max) + "); using " + std::to_string(kept));
        v = kept;
      }
    }
    values[static_cast<int>(info.setting)] = v;
  }
  return values;
}

void GameSettings::Awake() {
  instance = this;
  const platform::Services& s = scene().services;
  values_ = ReadSettings(s.prefs, s.log, s.app && s.app->PrefersReducedMotion());
}

void GameSettings::Start() { Apply(Setting::textSize); }

void GameSettings::OnDestroy() {
  if (instance == this) instance = nullptr;
  // The backend keeps the last rate it was given, so a rate of 2 must not outlast the component
  // that would lift it.
  if (platform::IApplication* app = scene().services.app) app->SetFramesPerDraw(1);
}

int32_t GameSettings::Value(Setting setting) {
  // Without an instance this is the table's default, which leaves out the device's wish for
  // reduced motion.
  return instance ? instance->Get(setting) : InfoOf(setting).fallback;
}

int32_t GameSettings::PurchasesPerPress() { return kPurchasesPerPress[Value(Setting::buyAmount)]; }

void GameSettings::Set(Setting setting, int32_t value) {
  const SettingInfo& info = InfoOf(setting);
  if (!InRange(info, value)) return;
  // The value has to be in the array before Apply runs, since Apply and the code it calls read it
  // back from there. The settings panel is refreshed last, also for changes made elsewhere.
  values_[static_cast<int>(setting)] = value;
  if (platform::IPreferenceStore* prefs = scene().services.prefs) prefs->SetInt(info.key, value);
  Apply(setting);
  if (SettingsPanel::instance) SettingsPanel::instance->ShowValues();
}

void GameSettings::Apply(Setting setting) {
  switch (setting) {
    case Setting::effectsMuted:
    case Setting::musicMuted:
    case Setting::effectsVolume:
    case Setting::musicVolume:
      if (SoundCues::instance) SoundCues::instance->ApplySettings();
      break;
    case Setting::numberStyle:
    case Setting::buyAmount:
      // Every energy figure on the screen is written again, in the new style or for the new amount.
      if (XPManager* xp = XPManager::instance; xp && UIManager::instance) {
        UIManager& ui = *UIManager::instance;
        xp->CheckCostButtons();
        xp->DefineNextLevelXP();
        ui.cashOverTimeLabel->text = ui.ValueFormat(xp->EnergyEarnedPerSecond()) + " Per Second";
        // The skill rows are rewritten only while their panel is shown.
        if (ui.Shown(panel::skills))
          for (Skill* skill : ui.skills) skill->Initialize();
      }
      break;
    case Setting::textSize:
      // Texts grow, and the lists and the dialogs' cards spread their contents apart to give them room.
      for (const auto& obj : scene().objects()) {
        // The scale is the one relative to the design, not to the size before: going from 150 to
        // 125 percent passes 1.25. The three checks are independent, so an object carrying several
        // of these components gets them all.
        if (auto* canvas = obj->GetComponent<platform::Canvas>()) canvas->textScale = kTextScales[Get(setting)];
        if (auto* list = obj->GetComponent<platform::ScrollView>()) list->StretchRows(kTextScales[Get(setting)]);
        if (auto* card = obj->GetComponent<platform::StretchBox>()) card->Stretch(kTextScales[Get(setting)]);
      }
      break;
    default:
      break;  // read where they act, each time
  }
}

// The rate is halved only if the saver is on, the top bar is active, the tournament panel is not,
// no tournament runs and no finger is down; a single miss gives 1.
int32_t GameSettings::FramesPerDraw() const {
  if (Get(Setting::batterySaver) != 1) return 1;
  const platform::Scene& s = scene();
  const UIManager* ui = UIManager::instance;
  const bool mainScreen = ui && ui->Active(panel::topBar) && !ui->Active(panel::tournament);
  const bool tournament = AnimationManager::instance && AnimationManager::instance->tournamentActive;
  const bool finger = s.input.pointerHeld || s.input.pointerDown;
  return mainScreen && !tournament && !finger ? 2 : 1;
}

void GameSettings::Update() {
  const int32_t frames = FramesPerDraw();
  // The conditions change without notice, so they are checked each frame, but the backend is told
  // only when the answer differs from the last one.
  if (frames == framesPerDraw_) return;
  framesPerDraw_ = frames;
  if (platform::IApplication* app = scene().services.app) app->SetFramesPerDraw(frames);
}
