// The Statistics and Save pages of the gear's panel, each built into the page object the panel
// gives it (page space: origin under the tabs, rows from kPageTop down, about 960 units across).
#include <iterator>
#include <string>

#include "interface/save_page.h"
#include "interface/statistics_page.h"
#include "scene/scene_parts.h"
#include "scene/widgets.h"

namespace {

using platform::GameObject;
using platform::TextAlign;
using widgets::TextStyle;

constexpr float kTop = kPageTop;
constexpr float kStatRowStep = 104;
// Leaves a 12-unit gap between rows.
constexpr float kStatRowHeight = kStatRowStep - 12;
constexpr float kWidth = 920;
constexpr float kButtonHeight = 124;
// The question of an import or a reset, over the lower half of the Save page.
constexpr float kConfirmY = kTop - 1020;
// With kTop at 640 the card spans y -70 down to -690: its top edge meets the bottom of the status
// text, which stays readable, while the kept line and the reset button are covered.
constexpr platform::Vec2 kConfirmSize{kWidth + 40, 620};
constexpr TextStyle kHeading{42, palette::kWhite, TextAlign::Left, true};
constexpr TextStyle kName{36, palette::kTextMuted, TextAlign::Left};
constexpr TextStyle kValue{38, palette::kWhite, TextAlign::Right, true};
constexpr TextStyle kNote{34, palette::kTextMuted, TextAlign::Left};
constexpr TextStyle kStatus{34, palette::kGold, TextAlign::Left};
constexpr TextStyle kButton{38, palette::kWhite, TextAlign::Center, true};

platform::Sprite* Button(SceneParts& parts, const char* name, GameObject* parent, widgets::Box box,
                         const std::string& caption, platform::Color color = palette::kNavyLight) {
  return widgets::MakeCaptionButton(parts.scene, name, parent, box, color, caption, kButton);
}

}  // namespace

// Distance from the page's origin down to the last row's bottom edge, as a positive number;
// BuildSettingsPanel sizes its card by it. Ten rows would put the last at 640 - 936 = -296, and
// half a row's height more gives 342. Needs at least one row, and the same step as
// BuildStatisticsPage.
float StatisticsPageDepth() {
  const float lastRow = kTop - kStatRowStep * static_cast<float>(StatisticsRows().size() - 1);
  return -(lastRow - kStatRowHeight * 0.5f);
}

// The question card reaches deepest, even while hidden: -380 - 310 gives 690, against 422 for the
// reset button.
float SavePageDepth() { return -(kConfirmY - kConfirmSize.y * 0.5f); }

void BuildStatisticsPage(SceneParts& parts, GameObject* page) {
  platform::Scene& s = parts.scene;
  auto* stats = page->AddComponent<StatisticsPage>();
  int row = 0;
  for (const StatisticsRow& r : StatisticsRows()) {
    // Taken before the increment below, so the first row stands at kTop itself.
    const float y = kTop - kStatRowStep * static_cast<float>(row);
    const std::string n = std::to_string(++row);  // rows are named from 1, top down
    GameObject* line = widgets::Group(s, "Statistic_" + n, page, {0, y});
    widgets::MakeSprite(s, "Statistic_Back_" + n, line, {{0, 0}, {kWidth + 40, kStatRowHeight}}, palette::kNavyDeep);
    // This box runs from -440 to 220 and the value's from 60 to 460; they overlap, but their texts
    // start from opposite sides.
    widgets::MakeLabel(s, "Statistic_Name_" + n, line, {{-110, 0}, {660, 60}}, r.title, kName);
    // Appended in StatisticsRows() order, so values[i] belongs to row i.
    stats->values.push_back(widgets::MakeLabel(s, "Statistic_Value_" + n, line, {{260, 0}, {400, 60}}, "0", kValue));
  }
}

void BuildSavePage(SceneParts& parts, GameObject* page) {
  platform::Scene& s = parts.scene;
  auto* save = page->AddComponent<SavePage>();
  // 230 + 5 = 235: at a width of 450 the right button spans 10 to 460, which leaves 20 between the
  // pair and lines its outer edges up with the full-width buttons.
  const float half = kWidth * 0.25f + 5;  // centre of a button of half the width

  widgets::MakeLabel(s, "Save_ExportTitle", page, {{0, kTop}, {kWidth, 60}}, "Move your progress", kHeading);
  widgets::MakeLabel(s, "Save_ExportNote", page, {{0, kTop - 90}, {kWidth, 100}},
                     "Copy your save code and paste it into the game on another phone or browser.", kNote);
  save->codeLabel = widgets::MakeLabel(s, "Save_Code", page, {{0, kTop - 180}, {kWidth, 50}}, "", kNote);
  Button(parts, "Button_Save_Copy", page, {{-half, kTop - 290}, {kWidth * 0.5f - 10, kButtonHeight}}, "Copy code");
  save->saveFileButton =
      Button(parts, "Button_Save_File", page, {{half, kTop - 290}, {kWidth * 0.5f - 10, kButtonHeight}}, "Save to file")
          ->gameObject;
  Button(parts, "Button_Save_Paste", page, {{0, kTop - 440}, {kWidth, kButtonHeight}}, "Import a code");
  save->statusLabel = widgets::MakeLabel(s, "Save_Status", page, {{0, kTop - 620}, {kWidth, 180}}, "", kStatus);
  save->keptLabel = widgets::MakeLabel(s, "Save_Kept", page, {{0, kTop - 820}, {kWidth, 120}}, "", kNote);
  Button(parts, "Button_Reset", page, {{0, kTop - 1000}, {kWidth, kButtonHeight}}, "Reset progress", palette::kRed);

  // Made after the page's other controls so that it is drawn and hit above them; blocking clicks
  // keeps presses on the card from reaching the reset button beneath.
  platform::Sprite* card = widgets::MakeSprite(s, "Save_Confirm", page, {{0, kConfirmY}, kConfirmSize}, palette::kNavyDeep);
  widgets::BlockClicks(card);
  save->confirmCard = card->gameObject;
  // Empty here, like the confirm button's caption, because one card serves both questions.
  save->questionLabel =
      widgets::MakeLabel(s, "Save_Question", card->gameObject, {{0, 110}, {kWidth - 40, 340}}, "", {36, palette::kWhite, TextAlign::Left});
  Button(parts, "Button_Save_Cancel", card->gameObject, {{-half, -200}, {kWidth * 0.5f - 30, kButtonHeight}}, "Cancel");
  platform::Sprite* confirm = Button(parts, "Button_Save_Confirm", card->gameObject,
                                     {{half, -200}, {kWidth * 0.5f - 30, kButtonHeight}}, "", palette::kRed);
  // Relies on MakeCaptionButton making the caption the button's first child.
  save->confirmCaption = confirm->transform().GetChild(0)->gameObject->GetComponent<platform::Text>();
  card->gameObject->SetActive(false);
}
