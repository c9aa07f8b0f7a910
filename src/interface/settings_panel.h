#pragma once
// The gear's panel (panels[panel::settings]): a card over the main screen with four pages,
// Settings, Statistics, Save and Achievements, one shown at a time under a row of tabs, and the controls of
// the player's settings: those of the Settings page and the buy amount at the top of the
// upgrades and skills panels (one button on each that steps through ×1, ×10, ×100 and Max). The
// panel does not pause the game; entering a tournament hides it with every other panel.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "interface/game_settings.h"
#include "platform/components.h"
#include "platform/field_visitor.h"
#include "platform/ui.h"

// The pages of the panel, in the order of their tabs.
namespace settings_page {
inline constexpr int settings = 0;
inline constexpr int statistics = 1;
inline constexpr int save = 2;
inline constexpr int achievements = 3;
inline constexpr int count = 4;
}  // namespace settings_page

// One row of the Settings page, top down: its caption and the control that changes its setting.
// The scene lays the rows out in this order and the gear's card grows with them. Its buttons are
// named from it and listed in SettingControls(), in this order: the toggle, then Down and Up;
// or one per choice.
struct SettingRow {
  enum class Control {
    toggle,  // an on/off button "Button_Setting_" + name, showing "On" while the setting is `on`
    volume,  // the toggle, and "…Down" and "…Up" buttons stepping `volume` by ten percent
    choice,  // a button "Button_" + name + "_" + caption per value, on the line under the caption
    cycle,   // one button "Button_Setting_" + name naming the value; a press steps to the next
  };
  const char* name;  // the row's object is "SettingRow_" + name
  const char* caption;
  Control control;
  Setting setting;
  int32_t on = 1;                           // toggle, volume: the value shown "On"
  Setting volume = Setting::effectsVolume;  // volume: the volume it steps
  std::span<const char* const> choices{};   // choice, cycle: a caption per value, from the setting's minimum
  const char* note = nullptr;               // a line of explanation under the row
};

// The rows of the Settings page.
std::span<const SettingRow> SettingRows();

// A button that changes a setting; its object name is its command.
struct SettingControl {
  enum class Kind {
    toggle,  // switches between 0 and 1; shows "On" while the setting is `value`
    step,    // adds `value`, kept within the setting's range
    choose,  // sets `value`; shown selected while the setting holds it
    cycle,   // the next value, the first after the last; its caption names the value
  };
  std::string button;
  Setting setting;
  Kind kind;
  int32_t value;
  const char* const* captions = nullptr;  // cycle: a caption per value, from the setting's minimum
  int row = -1;  // the SettingRows() row it sits on; -1: elsewhere
};

// The one table of setting buttons, made from SettingRows() and the buy amount's buttons; a
// button's command number is its index here.
std::span<const SettingControl> SettingControls();

// The buy amount's buttons, at the top of the upgrades panel and of the skills panel.
inline constexpr const char* kBuyAmountButton = "Button_BuyAmount";
inline constexpr const char* kSkillsBuyAmountButton = "Button_BuyAmount_Skills";

class SettingsPanel : public platform::Component {
 public:
  static SettingsPanel* instance;

  // Lists what tools read and set by name: whether the panel is open, its page, and every
  // setting by its preference key (settable, as the player's buttons would set it).
  static void Describe(platform::FieldVisitor<SettingsPanel>& v);

  // Set by the scene, indexed by settings_page.
  std::vector<platform::Sprite*> tabs;
  std::vector<platform::GameObject*> pages;
  // Set by the scene: each control's button (its first child is its caption), by index in
  // SettingControls(); and the label that shows a setting's value in words, where there is one.
  std::vector<platform::Sprite*> controls;
  std::array<platform::Text*, kSettingCount> valueLabels{};

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  bool open() const;
  // Opens the panel on the page it last showed (Settings the first time).
  void Open();
  void Close();
  // The gear: opens a closed panel, closes an open one.
  void Toggle();
  // Shows one page and marks its tab; other pages are hidden.
  void ShowPage(int page);
  int page() const { return page_; }

  // Runs control `index` of SettingControls().
  static void Press(int index);
  // Paints every control and value label from the settings.
  void ShowValues();

 private:
  int page_ = settings_page::settings;
};
