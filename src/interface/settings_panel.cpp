/*
 * Turns a table of setting rows into a flat list of buttons, and shows, changes and reports the
 * settings behind them. MakeControls expands the rows and adds the two buy amount buttons; Press,
 * ShowValues and the scene's `controls` all use the same index into that list, so its order ties
 * them together. Press only hands a new value to GameSettings, and ShowValues reads the settings
 * back to paint the buttons and labels. Pages are handled apart from this: ShowPage remembers the
 * page, and Open shows it again after a close.
 */
#include "interface/settings_panel.h"

#include <algorithm>
#include <string>

#include "interface/buttons.h"
#include "interface/save_page.h"
#include "interface/ui_manager.h"
#include "platform/scene.h"
#include "record/palette.h"

SettingsPanel* SettingsPanel::instance = nullptr;

namespace {

using Kind = SettingControl::Kind;

// The buy amounts, by BuyAmount.
constexpr const char* kBuyCaptions[] = {"Buy \u00D71", "Buy \u00D710", "Buy \u00D7100", "Buy Max"};
// The number styles, by NumberStyle.
constexpr const char* kNumberStyles[] = {"Standard", "Scientific", "Engineering"};
// The text sizes, by TextSize.
constexpr const char* kTextSizes[] = {"100%", "125%", "150%"};
// The meter's hold and the tournament's taps: as the game plays them, or without holding or mashing.
constexpr const char* kHoldToPerform[] = {"Hold", "Tap to toggle"};
constexpr const char* kTournamentTaps[] = {"Tap", "Hold"};

using Control = SettingRow::Control;

// Sound and Music switch a muted flag, hence `.on = 0`: the button reads "On" while the flag is 0.
// The volume is a setting of its own, so Press leaves it alone when the sound is switched off.
// Adding or moving a row shifts the index of the controls after it.
constexpr SettingRow kRows[] = {
    {.name = "Sound", .caption = "Sound", .control = Control::volume, .setting = Setting::effectsMuted, .on = 0,
     .volume = Setting::effectsVolume},
    {.name = "Music", .caption = "Music", .control = Control::volume, .setting = Setting::musicMuted, .on = 0,
     .volume = Setting::musicVolume},
    {.name = "Vibration", .caption = "Vibration", .control = Control::toggle, .setting = Setting::vibration},
    {.name = "NumberStyle", .caption = "Number style", .control = Control::choice, .setting = Setting::numberStyle,
     .choices = kNumberStyles},
    {.name = "TextSize", .caption = "Text size", .control = Control::cycle, .setting = Setting::textSize,
     .choices = kTextSizes},
    {.name = "ReduceMotion", .caption = "Reduce motion", .control = Control::toggle, .setting = Setting::reduceMotion},
    {.name = "HoldToPerform", .caption = "Hold to perform", .control = Control::cycle, .setting = Setting::holdToggle,
     .choices = kHoldToPerform},
    {.name = "TournamentTaps", .caption = "Tournament taps", .control = Control::cycle,
     .setting = Setting::tournamentHold, .choices = kTournamentTaps},
    {.name = "BatterySaver", .caption = "Battery saver", .control = Control::toggle, .setting = Setting::batterySaver,
     .note = "Draws 30 frames a second while you are not touching the screen."},
};

// A volume's step, in percent.
constexpr int32_t kVolumeStep = 10;

// The order of the pushes fixes each button's index. Sound takes 0 to 2 (toggle, Down, Up), Music
// 3 to 5, Vibration 6 and the three number styles 7 to 9; the buy amount buttons come last.
std::vector<SettingControl> MakeControls() {
  std::vector<SettingControl> controls;
  for (int r = 0; r < static_cast<int>(std::size(kRows)); ++r) {
    const SettingRow& row = kRows[r];
    const std::string button = std::string("Button_Setting_") + row.name;
    switch (row.control) {
      case Control::toggle:
        controls.push_back({button, row.setting, Kind::toggle, row.on, nullptr, r});
        break;
      case Control::volume:
        controls.push_back({button, row.setting, Kind::toggle, row.on, nullptr, r});
        // Both step buttons point at the volume, not at the muted flag, and differ only in the
        // sign of the step.
        controls.push_back({button + "Down", row.volume, Kind::step, -kVolumeStep, nullptr, r});
        controls.push_back({button + "Up", row.volume, Kind::step, kVolumeStep, nullptr, r});
        break;
      case Control::cycle:
        // Only the pointer to the captions is kept, which works because the caption arrays are
        // constants that live as long as the program.
        controls.push_back({button, row.setting, Kind::cycle, 0, row.choices.data(), r});
        break;
      case Control::choice: {
        // Choice i stands for the minimum plus i, so the captions must follow the order of the
        // values. The caption is also part of the button's name: "Button_NumberStyle_Scientific".
        // Rewording one renames its button.
        const int32_t first = InfoOf(row.setting).min;
        for (int32_t i = 0; i < static_cast<int32_t>(row.choices.size()); ++i)
          controls.push_back(
              {std::string("Button_") + row.name + "_" + row.choices[i], row.setting, Kind::choose, first + i, nullptr, r});
        break;
      }
    }
  }
  // No row is given, so `row` stays -1. Both buttons change the same setting, so a press on either
  // counts for both panels.
  for (const char* button : {kBuyAmountButton, kSkillsBuyAmountButton})
    controls.push_back({button, Setting::buyAmount, Kind::cycle, 0, kBuyCaptions});
  return controls;
}

// Built once, on the first call, and not changed afterwards, so spans and references to it stay
// valid.
const std::vector<SettingControl>& Controls() {
  static const std::vector<SettingControl> controls = MakeControls();
  return controls;
}

// A control that is on or chosen has the green of a button one can press to buy, one that is not
// the navy of a secondary button.
constexpr platform::Color kOn = palette::kBuy;
constexpr platform::Color kOff = palette::kNavyLight;

// Gives null for a null button, one without children, or one whose first child has no text, so
// callers must test the result.
platform::Text* CaptionOf(platform::Sprite* button) {
  if (!button || button->transform().childCount() == 0) return nullptr;
  return button->transform().GetChild(0)->gameObject->GetComponent<platform::Text>();
}

}  // namespace

std::span<const SettingRow> SettingRows() { return kRows; }

std::span<const SettingControl> SettingControls() { return Controls(); }

void SettingsPanel::Describe(platform::FieldVisitor<SettingsPanel>& v) {
  using platform::FieldJson;
  using M = SettingsPanel;
  v.Derived("open", [](M& m) { return FieldJson(m.open()); });
  v.Derived("page", [](M& m) { return FieldJson(m.page()); });
  v.List("pages", &M::pages);
  for (const SettingInfo& info : Settings()) {
    // A copy for the lambdas to hold by value, as they are kept by the visitor's field and may run
    // after this loop.
    const Setting setting = info.setting;
    v.Derived(
        info.key, [setting](M&) { return FieldJson(GameSettings::Value(setting)); },
        [setting](M&, const FieldJson& value) -> std::string {
          const SettingInfo& i = InfoOf(setting);
          // The type is tested first because reading a non-number as an integer would throw. The
          // range is checked in 64 bits, so a number too big for int32_t is refused rather than
          // wrapped into range.
          if (!value.is_number_integer() || value.get<int64_t>() < i.min || value.get<int64_t>() > i.max)
            return "takes an integer from " + std::to_string(i.min) + " to " + std::to_string(i.max);
          if (!GameSettings::instance) return "there are no settings in this game";
          GameSettings::instance->Set(setting, value.get<int32_t>());
          // An empty text means the value was accepted; any other text is the reason it was not.
          return "";
        });
  }
  v.Derived("framesPerDraw", [](M&) { return FieldJson(GameSettings::instance ? GameSettings::instance->FramesPerDraw() : 1); });
  // What the Save page says of the device's storage.
  v.Derived("storageNote", [](M&) {
    // Null when there is no Save page or it has no such label, which keeps that case apart from an
    // empty note.
    return SavePage::instance && SavePage::instance->keptLabel ? FieldJson(SavePage::instance->keptLabel->text) : FieldJson(nullptr);
  });
}

void SettingsPanel::Awake() {
  instance = this;
  if (UIManager* ui = UIManager::instance) ui->SetActive(panel::settings, false);
  // Leaves a single page active from the start, whatever the scene had switched on.
  ShowPage(page_);
}

void SettingsPanel::Start() { ShowValues(); }

void SettingsPanel::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Asks the UI manager instead of keeping a flag, so the answer stays right when other code hides
// the panel.
bool SettingsPanel::open() const { return UIManager::instance && UIManager::instance->Active(panel::settings); }

void SettingsPanel::Open() {
  if (UIManager* ui = UIManager::instance) ui->SetActive(panel::settings, true);
  ShowPage(page_);
}

void SettingsPanel::Close() {
  if (UIManager* ui = UIManager::instance) ui->SetActive(panel::settings, false);
}

void SettingsPanel::Toggle() {
  if (open())
    Close();
  else
    Open();
}

void SettingsPanel::ShowPage(int page) {
  // A page out of range is ignored and the current one stays shown.
  if (page < 0 || page >= settings_page::count) return;
  page_ = page;
  // Pages and tabs are walked separately, each by its own size and skipping null entries, so a
  // scene that sets only some of them still works.
  for (int i = 0; i < static_cast<int>(pages.size()); ++i)
    if (pages[i]) pages[i]->SetActive(i == page);
  for (int i = 0; i < static_cast<int>(tabs.size()); ++i)
    if (tabs[i]) SetTabLook(tabs[i], i == page);
}

// Needs only GameSettings, not a panel. It does nothing without settings or for an index outside
// the list.
void SettingsPanel::Press(int index) {
  GameSettings* settings = GameSettings::instance;
  const auto controls = SettingControls();
  if (!settings || index < 0 || index >= static_cast<int>(controls.size())) return;
  const SettingControl& c = controls[index];
  const int32_t now = settings->Get(c.setting);
  const SettingInfo& info = InfoOf(c.setting);
  switch (c.kind) {
    // Flips the stored value without looking at the control's `value`, which only decides what is
    // shown: Sound goes from muted 0 to 1 and then reads "Off".
    case Kind::toggle: settings->Set(c.setting, now == 0 ? 1 : 0); break;
    // Clamped so that a step cannot leave the range: with a maximum of 100, a step of 10 from 95
    // gives 100.
    case Kind::step: settings->Set(c.setting, std::clamp(now + c.value, info.min, info.max)); break;
    case Kind::choose: settings->Set(c.setting, c.value); break;
    // Wraps at the end: a press on "150%" text size goes back to "100%".
    case Kind::cycle: settings->Set(c.setting, now >= info.max ? info.min : now + 1); break;
  }
}

void SettingsPanel::ShowValues() {
  const auto all = SettingControls();
  // Stops at the shorter of the two lists, since the scene may have set fewer buttons than the
  // table has controls.
  for (int i = 0; i < static_cast<int>(controls.size()) && i < static_cast<int>(all.size()); ++i) {
    platform::Sprite* button = controls[i];
    if (!button) continue;
    const SettingControl& c = all[i];
    const int32_t v = GameSettings::Value(c.setting);
    if (c.kind == Kind::toggle) {
      const bool on = v == c.value;
      button->color = on ? kOn : kOff;
      if (platform::Text* caption = CaptionOf(button)) caption->text = on ? "On" : "Off";
    } else if (c.kind == Kind::choose) {
      // Only the colour changes, as the caption names the choice itself.
      button->color = v == c.value ? kOn : kOff;
    } else if (c.kind == Kind::cycle) {
      // The captions start at the setting's minimum, so that is taken off first. The value must
      // lie in the setting's range with a caption for each, or this reads outside the array.
      if (platform::Text* caption = CaptionOf(button)) caption->text = c.captions[v - InfoOf(c.setting).min];
    }
  }
  // Step buttons are not painted above; what they change appears here as a percentage, in the
  // label stored under the volume's own setting number.
  for (const SettingRow& row : kRows)
    if (row.control == Control::volume)
      if (platform::Text* label = valueLabels[static_cast<int>(row.volume)])
        label->text = std::to_string(GameSettings::Value(row.volume)) + "%";
}
