// The gear's panel (panel::settings): a card at the screen's centre over a dimmed backdrop, with the
// tabs "Settings", "Statistics", "Save" and "Achievements" along its top beside the close button,
// and one page under them per tab; and the buy amount's buttons at the top of the upgrades and skills
// panels. Sizes keep to a phone's readable minimum (widgets::kMinFontSize, kMinTouchSize). The
// controls' captions and colours are the panel's to write (SettingsPanel::ShowValues).
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "interface/settings_panel.h"
#include "interface/ui_manager.h"
#include "scene/scene_components.h"
#include "scene/scene_parts.h"
#include "scene/widgets.h"

namespace {

using platform::GameObject;
using platform::TextAlign;
using platform::Vec2;
using widgets::TextStyle;

constexpr float kCardWidth = 1000;
constexpr float kCardTop = 800;         // the card's top edge: it covers the top bar but not the notch
constexpr float kTabRowDown = 90;       // the tabs' centre under the card's top edge
constexpr float kPageOriginDown = 880;  // the pages' origin under the card's top edge
constexpr float kCardMargin = 50;       // under the deepest page
constexpr float kTabHeight = 130;
constexpr float kTabGap = 8;
constexpr float kTabsLeft = -490;  // the first tab's left edge; the close button is right of the last
constexpr float kCloseX = 415;
constexpr TextStyle kTabStyle{widgets::kMinFontSize, palette::kWhite, TextAlign::Center, true, true};

// The tabs in settings_page order: each one's caption, width (its caption's and a margin), button
// and page.
struct Tab {
  const char* caption;
  float width;
  const char* button;
  const char* page;
};
constexpr Tab kTabs[settings_page::count] = {
    {"Settings", 178, "Button_SettingsTab_Settings", "SettingsPage_Settings"},
    {"Statistics", 198, "Button_SettingsTab_Statistics", "SettingsPage_Statistics"},
    {"Save", widgets::kMinTouchSize, "Button_SettingsTab_Save", "SettingsPage_Save"},
    {"Achievements", 290, "Button_SettingsTab_Achievements", "SettingsPage_Achievements"},
};

// The centre of tab `page`: the tabs stand side by side from kTabsLeft.
constexpr float TabX(int page) {
  float left = kTabsLeft;
  for (int i = 0; i < page; ++i) left += kTabs[i].width + kTabGap;
  return left + kTabs[page].width * 0.5f;
}
static_assert(TabX(settings_page::count - 1) + kTabs[settings_page::count - 1].width * 0.5f < kCloseX - 65,
              "the tabs end left of the close button");

constexpr TextStyle kRowStyle{40, palette::kWhite, TextAlign::Left, true};
constexpr TextStyle kNoteStyle{widgets::kMinFontSize, palette::kTextMuted, TextAlign::Left};
constexpr TextStyle kControlStyle{38, palette::kWhite, TextAlign::Center, true};
constexpr TextStyle kStepStyle{56, palette::kWhite};
constexpr float kControlHeight = widgets::kMinTouchSize;
constexpr float kRowStep = kControlHeight + 12;
constexpr float kLabelX = -250;  // centre of a row's label, left-aligned in its box
constexpr Vec2 kLabelSize{460, kRowStep - 16};  // a larger text size may take two lines
constexpr Vec2 kToggle{395, 160};  // x and width of a row's on/off button
constexpr Vec2 kCycle{310, 330};   // x and width of a row's button that names its value
constexpr float kStepX[] = {-120, 150};  // a volume's − and + buttons, either side of its value
constexpr float kValueX = 15;
constexpr float kChoiceStep = 320;  // between the centres of a row's choices, centred under the row
constexpr float kChoiceWidth = 300;

constexpr float LineY(int line) { return kPageTop - kRowStep * static_cast<float>(line); }

// The lines a row takes: its own, its choices' and its note's.
int LinesOf(const SettingRow& row) {
  return 1 + (row.control == SettingRow::Control::choice ? 1 : 0) + (row.note ? 1 : 0);
}

// How far below its origin the Settings page reaches: the bottom of its last line.
float SettingsPageDepth() {
  int lines = 0;
  for (const SettingRow& row : SettingRows()) lines += LinesOf(row);
  return -(LineY(lines - 1) - kRowStep * 0.5f);
}

// The button of SettingControls()[index] with its caption as first child.
void Control(SceneParts& parts, GameObject* parent, int index, widgets::Box box, const std::string& caption,
             const TextStyle& style = kControlStyle) {
  const auto controls = SettingControls();
  SettingsPanel* panel = parts.settingsPanel;
  panel->controls.resize(controls.size());
  panel->controls[index] = widgets::MakeCaptionButton(parts.scene, controls[index].button, parent, box,
                                                      palette::kNavyLight, caption, style);
}

// A row from its line down: the caption, then its controls, laid out as the row declares.
void BuildRow(SceneParts& parts, GameObject* page, int r, int line) {
  const SettingRow& row = SettingRows()[r];
  const std::string name = std::string("SettingRow_") + row.name;
  GameObject* obj = widgets::Group(parts.scene, name, page, {0, LineY(line)});
  widgets::MakeLabel(parts.scene, name + "_Label", obj, {{kLabelX, 0}, kLabelSize}, row.caption, kRowStyle);
  std::vector<int> mine;  // the row's controls, by index in SettingControls()
  const auto controls = SettingControls();
  for (int i = 0; i < static_cast<int>(controls.size()); ++i)
    if (controls[i].row == r) mine.push_back(i);
  const widgets::Box toggle{{kToggle.x, 0}, {kToggle.y, kControlHeight}};
  switch (row.control) {
    case SettingRow::Control::toggle:
      Control(parts, obj, mine[0], toggle, "");
      break;
    case SettingRow::Control::cycle:
      Control(parts, obj, mine[0], {{kCycle.x, 0}, {kCycle.y, kControlHeight}}, "");
      break;
    case SettingRow::Control::volume:  // the toggle, then − and +, with the volume between them
      Control(parts, obj, mine[1], {{kStepX[0], 0}, {kControlHeight, kControlHeight}}, "\u2212", kStepStyle);
      parts.settingsPanel->valueLabels[static_cast<int>(row.volume)] =
          widgets::MakeLabel(parts.scene, name + "_Volume", obj, {{kValueX, 0}, {140, 60}}, "", kControlStyle);
      Control(parts, obj, mine[2], {{kStepX[1], 0}, {kControlHeight, kControlHeight}}, "+", kStepStyle);
      Control(parts, obj, mine[0], toggle, "");
      break;
    case SettingRow::Control::choice: {
      const float middle = static_cast<float>(mine.size() - 1) * 0.5f;
      for (size_t i = 0; i < mine.size(); ++i)
        Control(parts, obj, mine[i], {{kChoiceStep * (static_cast<float>(i) - middle), -kRowStep}, {kChoiceWidth, kControlHeight}},
                row.choices[i]);
      break;
    }
  }
  if (row.note)
    widgets::MakeLabel(parts.scene, name + "_Note", page, {{0, LineY(line + LinesOf(row) - 1) + 10}, {900, 100}},
                       row.note, kNoteStyle);
}

void BuildSettingsPage(SceneParts& parts, GameObject* page) {
  int line = 0;
  for (int r = 0; r < static_cast<int>(SettingRows().size()); ++r) {
    BuildRow(parts, page, r, line);
    line += LinesOf(SettingRows()[r]);
  }
}

// The buy amount: a small button on the top edge of the upgrades and of the skills panel, at its
// right corner, out of the way of the gymnast; each press steps to the next amount. A landscape
// column is too short for it there under the top bar, so there it stands left of the video button.
void BuildBuyAmount(SceneParts& parts) {
  constexpr float kLeftOfVideoInColumn = -200;
  const widgets::Box& area = widgets::kTabPanelArea;
  constexpr Vec2 kSize{230, kControlHeight};
  const Vec2 at{area.pos.x + area.size.x * 0.5f - kSize.x * 0.5f, area.pos.y + area.size.y * 0.5f + kSize.y * 0.5f + 6};
  const auto controls = SettingControls();
  const std::pair<const char*, int> buttons[] = {{kBuyAmountButton, panel::upgrades},
                                                 {kSkillsBuyAmountButton, panel::skills}};
  for (int i = 0; i < static_cast<int>(controls.size()); ++i)
    for (const auto& [button, slot] : buttons)
      if (controls[i].button == button) {
        GameObject* panel = parts.ui->panels[slot]->gameObject;
        Control(parts, panel, i, {at, kSize}, "");
        panel->transform.children().back()->gameObject->AddComponent<ShiftForScreen>()->inColumn = {kLeftOfVideoInColumn, 0};
      }
}

// A tab: [0] its selection marker (SetTabLook's contract), [1] its caption.
platform::Sprite* BuildTab(SceneParts& parts, GameObject* card, int page, float y) {
  platform::Scene& s = parts.scene;
  const Tab& t = kTabs[page];
  platform::Sprite* tab =
      widgets::MakeButton(s, t.button, card, {{TabX(page), y}, {t.width, kTabHeight}}, palette::kTabUnselected);
  widgets::MakeSprite(s, "SettingsTab_Marker", tab->gameObject, {{0, -kTabHeight * 0.5f + 8}, {t.width - 40, 8}},
                      palette::kGold, "rect");
  widgets::MakeLabel(s, "SettingsTab_Label", tab->gameObject, {{0, 0}, {t.width - 16, 60}}, t.caption, kTabStyle);
  return tab;
}

}  // namespace

void BuildSettingsPanel(SceneParts& parts) {
  platform::Scene& s = parts.scene;
  platform::Panel* panel = widgets::MakePanel(s, "Panel_Settings", parts.canvas);
  parts.ui->panels[panel::settings] = panel;
  widgets::MakeDimBackdrop(s, panel->gameObject);
  // The card hangs from under the notch to a margin under the deepest of its pages; the
  // Achievements page's list reaches as deep.
  const float depth = std::max({SettingsPageDepth(), StatisticsPageDepth(), SavePageDepth()});
  const float height = kPageOriginDown + depth + kCardMargin;
  const float cardY = kCardTop - height * 0.5f;
  const float tabRowY = height * 0.5f - kTabRowDown;  // in the card's space
  GameObject* card = widgets::MakeSprite(s, "Panel_Settings_Card", panel->gameObject, {{0, cardY}, {kCardWidth, height}},
                                         palette::kNavy)
                         ->gameObject;
  // On a landscape column, shorter than the card, the card is drawn smaller to keep its tabs and
  // close button on the screen.
  auto* fit = card->AddComponent<platform::ScreenAnchor>();
  fit->edge = platform::ScreenAnchor::Edge::Middle;
  fit->fitHeight = height - 2 * cardY + 20;  // its reach either side of the middle, and a margin

  SettingsPanel* settings = parts.settingsPanel;
  for (int page = 0; page < settings_page::count; ++page) {
    settings->tabs.push_back(BuildTab(parts, card, page, tabRowY));
    // Each page is filled by its own builder; the area under the tabs is theirs.
    settings->pages.push_back(widgets::Group(s, kTabs[page].page, card, {0, height * 0.5f - kPageOriginDown}));
  }
  BuildSettingsPage(parts, settings->pages[settings_page::settings]);
  BuildBuyAmount(parts);
  BuildStatisticsPage(parts, settings->pages[settings_page::statistics]);
  BuildSavePage(parts, settings->pages[settings_page::save]);
  BuildAchievementsPage(parts, settings->pages[settings_page::achievements], depth);
  widgets::MakeCaptionButton(s, "Button_Settings_Close", card, {{kCloseX, tabRowY}, {130, kTabHeight}},
                             palette::kNavyLight, "\u00D7", {64, palette::kWhite, TextAlign::Center, true});
}
