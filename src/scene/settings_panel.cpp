// The gear's panel (panel::settings): a card at the screen's centre over a dimmed backdrop, with the
// tabs "Settings", "Statistics" and "Save" along its top beside the close button, and one page
// under them per tab; and the buy amount's button at the top of the upgrades panel. Sizes keep to
// a phone's readable minimum (widgets::kMinFontSize, kMinTouchSize). The controls' captions and
// colours are the panel's to write (SettingsPanel::ShowValues).
#include <string>
#include <string_view>

#include "interface/settings_panel.h"
#include "interface/ui_manager.h"
#include "scene/scene_parts.h"
#include "scene/widgets.h"

namespace {

using platform::GameObject;
using platform::TextAlign;
using platform::Vec2;
using widgets::TextStyle;

constexpr Vec2 kCardSize{1000, 1680};
constexpr float kCardY = -40;  // the card's centre: it covers the top bar but not the notch
constexpr float kTabRowY = kCardSize.y * 0.5f - 90;
constexpr float kTabWidth = 270;
constexpr float kTabHeight = 130;
constexpr float kTabX[settings_page::count] = {-355, -75, 205};
constexpr Vec2 kCloseButton{415, kTabRowY};
constexpr TextStyle kTabStyle{38, palette::kWhite, TextAlign::Center, true};

// The tab captions, in settings_page order.
constexpr const char* kTabCaptions[settings_page::count] = {"Settings", "Statistics", "Save"};
constexpr const char* kTabButtons[settings_page::count] = {"Button_SettingsTab_Settings",
                                                           "Button_SettingsTab_Statistics", "Button_SettingsTab_Save"};
constexpr const char* kPageNames[settings_page::count] = {"SettingsPage_Settings", "SettingsPage_Statistics",
                                                          "SettingsPage_Save"};

constexpr TextStyle kRowStyle{40, palette::kWhite, TextAlign::Left, true};
constexpr TextStyle kNoteStyle{widgets::kMinFontSize, palette::kTextMuted, TextAlign::Left};
constexpr TextStyle kControlStyle{38, palette::kWhite, TextAlign::Center, true};
constexpr float kControlHeight = widgets::kMinTouchSize;
constexpr float kRowStep = 150;
constexpr float kFirstRowY = 640;  // in page space, whose origin is half a tab under the card's centre
constexpr float kLabelX = -250;  // centre of a row's label, left-aligned in its box
constexpr float kLabelWidth = 460;
constexpr Vec2 kToggle{395, 160};  // x and width of a row's on/off button

// The button of control `name` (a SettingControls() entry) with its caption as first child.
void Control(SceneParts& parts, GameObject* parent, const char* name, widgets::Box box, const std::string& caption,
             const TextStyle& style = kControlStyle) {
  platform::Sprite* button =
      widgets::MakeCaptionButton(parts.scene, name, parent, box, palette::kNavyLight, caption, style);
  const auto controls = SettingControls();
  SettingsPanel* panel = parts.settingsPanel;
  panel->controls.resize(controls.size());
  for (size_t i = 0; i < controls.size(); ++i)
    if (std::string_view(controls[i].button) == name) panel->controls[i] = button;
}

GameObject* Row(SceneParts& parts, GameObject* page, const std::string& name, int row, const std::string& caption) {
  GameObject* obj = widgets::Group(parts.scene, name, page, {0, kFirstRowY - kRowStep * static_cast<float>(row)});
  widgets::MakeLabel(parts.scene, name + "_Label", obj, {{kLabelX, 0}, {kLabelWidth, 60}}, caption, kRowStyle);
  return obj;
}

// Sound or music: on/off, and the volume in steps of ten percent.
void VolumeRow(SceneParts& parts, GameObject* page, int row, const char* name, const char* caption,
               const char* toggle, const char* down, const char* up, Setting volume) {
  GameObject* obj = Row(parts, page, name, row, caption);
  Control(parts, obj, down, {{-120, 0}, {kControlHeight, kControlHeight}}, "\u2212", {56, palette::kWhite});
  parts.settingsPanel->valueLabels[static_cast<int>(volume)] = widgets::MakeLabel(
      parts.scene, std::string(name) + "_Volume", obj, {{15, 0}, {140, 60}}, "", kControlStyle);
  Control(parts, obj, up, {{150, 0}, {kControlHeight, kControlHeight}}, "+", {56, palette::kWhite});
  Control(parts, obj, toggle, {{kToggle.x, 0}, {kToggle.y, kControlHeight}}, "");
}

void ToggleRow(SceneParts& parts, GameObject* page, int row, const char* name, const char* caption,
               const char* toggle) {
  GameObject* obj = Row(parts, page, name, row, caption);
  Control(parts, obj, toggle, {{kToggle.x, 0}, {kToggle.y, kControlHeight}}, "");
}

void BuildSettingsPage(SceneParts& parts, GameObject* page) {
  VolumeRow(parts, page, 0, "SettingRow_Sound", "Sound", "Button_Setting_Sound", "Button_Setting_SoundDown",
            "Button_Setting_SoundUp", Setting::effectsVolume);
  VolumeRow(parts, page, 1, "SettingRow_Music", "Music", "Button_Setting_Music", "Button_Setting_MusicDown",
            "Button_Setting_MusicUp", Setting::musicVolume);
  ToggleRow(parts, page, 2, "SettingRow_Vibration", "Vibration", "Button_Setting_Vibration");
  GameObject* style = Row(parts, page, "SettingRow_NumberStyle", 3, "Number style");
  // The three styles on the line under their row's label.
  constexpr const char* kStyleButtons[] = {"Button_NumberStyle_Standard", "Button_NumberStyle_Scientific",
                                           "Button_NumberStyle_Engineering"};
  constexpr const char* kStyleNames[] = {"Standard", "Scientific", "Engineering"};
  for (int i = 0; i < 3; ++i)
    Control(parts, style, kStyleButtons[i], {{-320.f + 320.f * static_cast<float>(i), -kRowStep}, {300, kControlHeight}},
            kStyleNames[i]);
  ToggleRow(parts, page, 5, "SettingRow_ReduceMotion", "Reduce motion", "Button_Setting_ReduceMotion");
  ToggleRow(parts, page, 6, "SettingRow_BatterySaver", "Battery saver", "Button_Setting_BatterySaver");
  widgets::MakeLabel(parts.scene, "SettingRow_BatterySaver_Note", page,
                     {{0, kFirstRowY - kRowStep * 7 + 10}, {900, 100}},
                     "Draws 30 frames a second while you are not touching the screen.", kNoteStyle);
}

// The buy amount: one small button on the upgrades panel's top edge, at its right corner, out
// of the way of the gymnast; each press steps to the next amount.
void BuildBuyAmount(SceneParts& parts) {
  platform::Panel* upgrades = parts.ui->panels[panel::upgrades];
  const widgets::Box& area = widgets::kTabPanelArea;
  constexpr Vec2 kSize{230, kControlHeight};
  const Vec2 at{area.pos.x + area.size.x * 0.5f - kSize.x * 0.5f, area.pos.y + area.size.y * 0.5f + kSize.y * 0.5f + 6};
  Control(parts, upgrades->gameObject, "Button_BuyAmount", {at, kSize}, "");
}

// A tab: [0] its selection marker (SetTabLook's contract), [1] its caption.
platform::Sprite* BuildTab(SceneParts& parts, GameObject* card, int page) {
  platform::Scene& s = parts.scene;
  platform::Sprite* tab = widgets::MakeButton(s, kTabButtons[page], card, {{kTabX[page], kTabRowY}, {kTabWidth, kTabHeight}},
                                              palette::kTabUnselected);
  widgets::MakeSprite(s, "SettingsTab_Marker", tab->gameObject, {{0, -kTabHeight * 0.5f + 8}, {kTabWidth - 40, 8}},
                      palette::kGold, "rect");
  widgets::MakeLabel(s, "SettingsTab_Label", tab->gameObject, {{0, 0}, {kTabWidth - 16, 60}}, kTabCaptions[page],
                     kTabStyle);
  return tab;
}

}  // namespace

void BuildSettingsPanel(SceneParts& parts) {
  platform::Scene& s = parts.scene;
  platform::Panel* panel = widgets::MakePanel(s, "Panel_Settings", parts.canvas);
  parts.ui->panels[panel::settings] = panel;
  widgets::MakeDimBackdrop(s, panel->gameObject);
  GameObject* card =
      widgets::MakeSprite(s, "Panel_Settings_Card", panel->gameObject, {{0, kCardY}, kCardSize}, palette::kNavy)
          ->gameObject;
  // On a landscape column, shorter than the card, the card is drawn smaller to keep its tabs and
  // close button on the screen.
  auto* fit = card->AddComponent<platform::ScreenAnchor>();
  fit->edge = platform::ScreenAnchor::Edge::Middle;
  fit->fitHeight = kCardSize.y - 2 * kCardY + 20;  // its reach either side of the middle, and a margin

  SettingsPanel* settings = parts.settingsPanel;
  for (int page = 0; page < settings_page::count; ++page) {
    settings->tabs.push_back(BuildTab(parts, card, page));
    // Each page is filled by its own builder; the area under the tabs is theirs.
    settings->pages.push_back(widgets::Group(s, kPageNames[page], card, {0, -kTabHeight * 0.5f}));
  }
  BuildSettingsPage(parts, settings->pages[settings_page::settings]);
  BuildBuyAmount(parts);
  BuildStatisticsPage(parts, settings->pages[settings_page::statistics]);
  BuildSavePage(parts, settings->pages[settings_page::save]);
  widgets::MakeCaptionButton(s, "Button_Settings_Close", card, {kCloseButton, {130, kTabHeight}}, palette::kNavyLight,
                             "\u00D7", {64, palette::kWhite, TextAlign::Center, true});
}
