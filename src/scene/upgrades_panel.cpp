// The upgrades panel (panel::upgrades): a scrolling list of eighteen rows, the hold-power row first, then
// one row per move in routine order. The list ("UpgradeList") scrolls inside "UpgradeViewport",
// a ScrollView that clips it and takes the drags.
#include <string>
#include <vector>

#include "economy/economy_tables.h"
#include "interface/effects.h"
#include "interface/price_tag.h"
#include "interface/ui_manager.h"
#include "interface/ui_move.h"
#include "record/catalogue.h"
#include "scene/scene_parts.h"
#include "scene/widgets.h"

namespace {

using platform::GameObject;
using platform::TextAlign;
using platform::Vec2;

constexpr float kRowHeight = 170;
constexpr float kRowStep = 180;
constexpr int kRows = 18;

// Columns of a row, in row space. The text column holds the longest requirement line on one line.
constexpr float kIconX = -450;
constexpr float kTextX = -60;  // centre of the text column
constexpr float kTextWidth = 690;
// The pointer at a move ready to unlock: beside the button's upper half, on the line of the short
// "UNLOCKS AT:", clear of the requirement lines under it even at the top of its pulse.
constexpr Vec2 kPointerPos{250, 50};
constexpr float kPointerSize = 48;
constexpr Vec2 kButtonPos{395, 0};
constexpr Vec2 kButtonSize{220, widgets::kMinTouchSize};
// Lines of the text column, from the top. The level line leaves its right part to the wait, which
// ends by the button.
constexpr float kLineY[3] = {44, 0, -44};
constexpr float kLevelWidth = 400;
constexpr float kWaitWidth = kTextWidth - kLevelWidth - 20;

constexpr widgets::TextStyle kNameStyle{36, palette::kInk, TextAlign::Left, true};
constexpr widgets::TextStyle kLevelStyle{widgets::kMinFontSize, palette::kInkMuted, TextAlign::Left};
constexpr widgets::TextStyle kEarningsStyle{widgets::kMinFontSize, palette::kEffectGreen, TextAlign::Left};
constexpr widgets::TextStyle kRequirementStyle{widgets::kMinFontSize, palette::kRequirement,
                                               TextAlign::Left};
constexpr widgets::TextStyle kPlaceholderStyle{widgets::kMinFontSize, palette::kInkMuted, TextAlign::Left};

// The lines of a move's unlock conditions, one per condition.
std::vector<std::string> RequirementLines(int moveNum) {
  const MoveEconomy& e = *FindMoveEconomy(moveNum);
  if (e.allMaxed) return {std::string(kAllMaxedText)};
  std::vector<std::string> lines;
  if (e.first.field) lines.push_back(ConditionText(e.first));
  if (e.second.field) lines.push_back(ConditionText(e.second));
  return lines;
}

std::string EarningsText(const MoveInfo& move) {
  return "+" + std::to_string(move.earningsWeight) + " Energy/s per level";
}

GameObject* Row(SceneParts& parts, GameObject* list, int row) {
  const std::string name = "UpgradeRow_" + std::to_string(row);
  GameObject* obj = widgets::Group(parts.scene, name, list, {0, widgets::ListRowY(row, kRowHeight, kRowStep)});
  widgets::MakeSprite(parts.scene, name + "_Background", obj, {{0, 0}, {widgets::kRowWidth, kRowHeight}}, palette::kCard);
  return obj;
}

void BuildHoldPowerRow(SceneParts& parts, GameObject* list) {
  platform::Scene& s = parts.scene;
  UIManager* ui = parts.ui;
  GameObject* row = Row(parts, list, 0);
  widgets::MakeSprite(s, "HoldPower_Icon", row, {{kIconX, 0}, {44, 100}}, palette::kWhite, "meter");
  ui->skillLabels[0] = widgets::MakeLabel(s, "Label_HoldPower", row, {{kTextX, kLineY[0]}, {kTextWidth, 44}},
                                          "HOLD POWER +0%", kNameStyle);
  // Two lines, under the name.
  widgets::MakeLabel(s, "HoldPower_Description", row, {{kTextX, (kLineY[1] + kLineY[2]) / 2}, {kTextWidth, 88}},
                     "More income while you hold the screen", kLevelStyle);
  // White while gems are left; the price is always one gem.
  platform::Sprite* button =
      widgets::MakeButton(s, std::string(FindMove(0)->button), row, {kButtonPos, kButtonSize}, palette::kWhite);
  ui->upgradeButtons[0] = button;
  ui->upgradeLabels[0] = widgets::MakeLabel(s, "Label_Cost", button->gameObject, {{-30, 0}, {110, 60}}, "1",
                                            {40, palette::kInk, TextAlign::Center, true, true});
  widgets::MakeSprite(s, "Icon_Gem", button->gameObject, {{50, 0}, {48, 48}}, palette::kGold, "gem");
}

// The buy button of a move: child 0 its price label, child 1 its lock, then its price tag's parts.
platform::Sprite* BuildMoveButton(SceneParts& parts, GameObject* row, const MoveInfo& move) {
  platform::Scene& s = parts.scene;
  const bool locked = move.unlockFlag != nullptr;
  platform::Sprite* button =
      widgets::MakeButton(s, std::string(move.button), row, {kButtonPos, kButtonSize}, palette::kBuyDim);
  platform::Text* label = widgets::MakeLabel(s, "Label_Cost", button->gameObject, {{0, 0}, {kButtonSize.x - 20, 60}},
                                             locked ? "" : "1", {38, palette::kWhite, TextAlign::Center, true, true});
  parts.ui->upgradeLabels[move.moveNum] = label;
  platform::Sprite* lock = widgets::MakeSprite(s, "Lock", button->gameObject, {{0, 0}, {48, 48}}, palette::kWhite, "lock");
  lock->SetEnabled(locked);
  BuildPriceTag(parts, button, label, parts.ui->priceTags[move.moveNum], kLineY[1], kWaitWidth);
  return button;
}

// The requirement block of an unlockable move, with its icons in the row's icon slot.
void BuildRequirementBlock(SceneParts& parts, GameObject* row, const MoveInfo& move) {
  platform::Scene& s = parts.scene;
  GameObject* block = widgets::Group(s, "Requirements", row, {kTextX, 0});
  auto* rowUi = block->AddComponent<UI_Move>();
  const std::vector<std::string> lines = RequirementLines(move.moveNum);
  for (size_t i = 0; i < lines.size(); ++i) {
    rowUi->requirements.push_back(widgets::MakeLabel(s, "Requirement_" + std::to_string(i + 1), block,
                                                     {{0, kLineY[1 + i]}, {kTextWidth, 40}}, lines[i],
                                                     kRequirementStyle));
  }
  rowUi->hiddenRequirement = widgets::MakeLabel(s, "Requirement_Hidden", block, {{0, kLineY[1]}, {kTextWidth, 40}},
                                                "Unlock the previous move first", kPlaceholderStyle);

  rowUi->energySprite =
      widgets::MakeSprite(s, "Icon_Energy", row, {{kIconX, 0}, {70, 70}}, palette::kEnergy, "energy")->gameObject;
  platform::Sprite* cover = widgets::MakeSprite(s, "Icon_Locked", row, {{kIconX, 0}, {84, 84}},
                                                palette::kTextMuted, "circle");
  widgets::MakeSprite(s, "Icon_Locked_Lock", cover->gameObject, {{0, 0}, {44, 44}}, palette::kInk, "lock");
  rowUi->hiddenSprite = cover->gameObject;
  parts.ui->moves[move.moveNum - 2] = rowUi;
}

void BuildMoveRow(SceneParts& parts, GameObject* list, const MoveInfo& move) {
  platform::Scene& s = parts.scene;
  UIManager* ui = parts.ui;
  const int m = move.moveNum;
  GameObject* row = Row(parts, list, m);
  ui->skillNameLabels[m - 1] = widgets::MakeLabel(s, "Label_Name", row, {{kTextX, kLineY[0]}, {kTextWidth, 44}},
                                                  widgets::UpperCase(move.displayName), kNameStyle);
  ui->moveLevelLabels[m - 1] = widgets::MakeLabel(s, "Label_Level", row,
                                                  {{kTextX - (kTextWidth - kLevelWidth) / 2, kLineY[1]}, {kLevelWidth, 40}},
                                                  "Level 1/500", kLevelStyle);
  // Handstand's earnings line fills the unused slot 1.
  ui->skillLabels[m] =
      widgets::MakeLabel(s, "Label_Earnings", row, {{kTextX, kLineY[2]}, {kTextWidth, 40}}, EarningsText(move),
                         kEarningsStyle);

  if (m == 1) {
    widgets::MakeSprite(s, "Icon_Energy", row, {{kIconX, 0}, {70, 70}}, palette::kEnergy, "energy");
  } else {
    BuildRequirementBlock(parts, row, move);
    platform::Sprite* pointer =
        widgets::MakeSprite(s, "Pointer", row, {kPointerPos, {kPointerSize, kPointerSize}}, palette::kGold, "pointer");
    pointer->transform().SetLocalEulerAngles({0, 0, 180});  // the icon points left; this one points at the button
    pointer->gameObject->AddComponent<AnimateButton>();
    ui->skillPointers[m - 2] = pointer;
  }
  ui->upgradeButtons[m] = BuildMoveButton(parts, row, move);

  if (m == 1) {
    // The first-upgrade hint: a hand pressing the Handstand's buy button.
    platform::Sprite* hand =
        widgets::MakeSprite(s, "Tutorial_FirstUpgrade", row, {{kButtonPos.x - 70, -45}, {96, 96}}, palette::kWhite, "hand");
    hand->gameObject->AddComponent<AnimateButton>();
    ui->tutorialAssets.resize(2);
    ui->tutorialAssets[tutorial_asset::firstUpgrade] = hand->gameObject;
  }
}

}  // namespace

void BuildPriceTag(SceneParts& parts, platform::Sprite* button, platform::Text* label, PriceTag& tag, float waitY,
                   float waitWidth) {
  platform::Scene& s = parts.scene;
  constexpr float kIcon = 38, kMargin = 10;
  const Vec2 half = button->size * 0.5f;
  tag.label = label;
  tag.aloneX = label->transform().localPosition.x;
  tag.aloneWidth = label->size.x;
  const float iconX = -half.x + kMargin + kIcon * 0.5f;
  const float textLeft = iconX + kIcon * 0.5f + 4, textRight = half.x - kMargin;
  tag.besideIconX = (textLeft + textRight) * 0.5f;
  tag.besideIconWidth = textRight - textLeft;
  tag.icon = widgets::MakeSprite(s, "Icon_Price", button->gameObject, {{iconX, 0}, {kIcon, kIcon}}, palette::kWhite,
                                  "energy")->gameObject;
  // The badge stands on the button's top left corner, inside the row.
  constexpr Vec2 kBadge{96, 46};
  platform::Sprite* badge = widgets::MakeSprite(s, "Badge_Levels", button->gameObject,
                                                {{-half.x + kBadge.x * 0.5f - 6, half.y - 6}, kBadge}, palette::kNavy);
  tag.count = widgets::MakeLabel(s, "Label_Levels", badge->gameObject, {{0, 0}, kBadge - Vec2(8, 0)}, "",
                                  {widgets::kMinFontSize, palette::kWhite, TextAlign::Center, true, true});
  badge->gameObject->SetActive(false);
  // The wait stands in the row, right-aligned against the button on a line of the row's texts.
  constexpr float kGap = 20;
  const Vec2 at = Vec2(button->transform().localPosition) + Vec2(-half.x - kGap - waitWidth * 0.5f, waitY);
  tag.wait = widgets::MakeLabel(s, "Label_Wait", button->transform().parent()->gameObject, {at, {waitWidth, 40}}, "",
                                {widgets::kMinFontSize, palette::kInkMuted, TextAlign::Right});
}

void BuildUpgradesPanel(SceneParts& parts) {
  platform::Scene& s = parts.scene;
  UIManager* ui = parts.ui;
  ui->skillNameLabels.resize(17);
  ui->moveLevelLabels.resize(17);
  ui->skillLabels.resize(kRows);
  ui->upgradeLabels.resize(kRows);
  ui->upgradeButtons.resize(kRows);
  ui->priceTags.resize(kRows);
  ui->skillPointers.resize(16);
  ui->moves.resize(16);

  platform::Panel* panel = widgets::MakeTabPanel(s, "Panel_Upgrades", parts.canvas, 1);
  ui->panels[panel::upgrades] = panel;

  ui->upgradeList = widgets::MakeScrollList(s, "Upgrade", panel, kRows, kRowHeight, kRowStep);
  GameObject* list = ui->upgradeList->content;

  BuildHoldPowerRow(parts, list);
  for (const MoveInfo& move : Moves())
    if (move.moveNum >= 1) BuildMoveRow(parts, list, move);
}
