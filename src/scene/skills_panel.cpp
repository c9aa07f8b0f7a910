// The skills panel (panel::skills): a scrolling list ("SkillList" in "SkillViewport") of seven rows in
// SkillType order, each with the skill's name, a level badge, what training it opens (or, while it is
// locked, the game's level it waits for), and its buy button (the Skill component's object).
#include <string>

#include "interface/skill.h"
#include "interface/ui_manager.h"
#include "record/catalogue.h"
#include "scene/scene_parts.h"
#include "scene/widgets.h"

namespace {

using platform::GameObject;
using platform::TextAlign;
using platform::Vec2;

constexpr float kRowStep = 180;
constexpr float kRowHeight = 170;
constexpr Vec2 kButtonPos{370, 0};
constexpr Vec2 kButtonSize{260, widgets::kMinTouchSize};
constexpr float kSmall = widgets::kMinFontSize;
// The text column between the level badge and the button, and the name's line at its top, whose
// right part is the wait's.
constexpr float kTextLeft = -340, kTextWidth = 560, kNameY = 44, kNameWidth = 280;
// A label left-aligned at `left` in the text column, `width` wide.
widgets::Box TextBox(float left, float y, float width, float height = 40) {
  return {{left + width * 0.5f, y}, {width, height}};
}

Skill* BuildSkillRow(SceneParts& parts, GameObject* list, const SkillInfo& info, int index) {
  platform::Scene& s = parts.scene;
  const std::string key(info.displayName);
  GameObject* row = widgets::Group(s, "SkillRow_" + key, list, {0, widgets::ListRowY(index, kRowHeight, kRowStep)});
  widgets::MakeSprite(s, "SkillRow_" + key + "_Background", row, {{0, 0}, {widgets::kRowWidth, kRowHeight}}, palette::kCard);

  platform::Sprite* badge =
      widgets::MakeSprite(s, "Skill_LevelBadge", row, {{-430, 0}, {140, 124}}, palette::kNavyLight);
  widgets::MakeLabel(s, "Skill_LevelCaption", badge->gameObject, {{0, 28}, {130, 40}}, "LEVEL",
                     {kSmall, palette::kTextMuted, TextAlign::Center, true});
  platform::Text* value = widgets::MakeLabel(s, "Label_Value", badge->gameObject, {{0, -22}, {130, 50}}, "1",
                                             {40, palette::kWhite, TextAlign::Center, true, true});
  widgets::MakeLabel(s, "Label_SkillName", row, TextBox(kTextLeft, kNameY, kNameWidth, 44),
                     widgets::UpperCase(info.displayName), {36, palette::kInk, TextAlign::Left, true});
  // Locked: "Required:" and the level on one line. Under it what training the skill opens, on up to
  // two lines, or for a locked skill which level that is.
  constexpr float kRequiredWidth = 200, kRequiredY = 2;
  platform::Text* required = widgets::MakeLabel(s, "Requirement_1", row, TextBox(kTextLeft, kRequiredY, kRequiredWidth),
                                                "", {kSmall, palette::kInkMuted, TextAlign::Left});
  platform::Text* level =
      widgets::MakeLabel(s, "Requirement_2", row, TextBox(kTextLeft + kRequiredWidth, kRequiredY, kTextWidth - kRequiredWidth),
                         "", {kSmall, palette::kInk, TextAlign::Left, true});
  // Its box keeps clear of the requirement's line (a larger text size grows a text only within its
  // box); two lines of it overrun the box, and show only while the requirement's line is empty.
  platform::Text* purpose = widgets::MakeLabel(s, "Label_Purpose", row, TextBox(kTextLeft, -34, kTextWidth, 32), "",
                                               {kSmall, palette::kInkMuted, TextAlign::Left});

  platform::Sprite* button =
      widgets::MakeButton(s, std::string(info.button), row, {kButtonPos, kButtonSize}, palette::kSkillDim);
  auto* skill = button->gameObject->AddComponent<Skill>();
  skill->skillType = info.type;
  skill->buttonSprite = button;
  skill->buttonLabel_Cost = widgets::MakeLabel(s, "Label_Cost", button->gameObject, {{0, 0}, {240, 56}}, "",
                                               {38, palette::kWhite, TextAlign::Center, true, true});
  skill->label_Value = value;
  skill->requirements = {required, level};
  skill->buttonLock = widgets::MakeSprite(s, "Lock", button->gameObject, {{0, 0}, {44, 44}}, palette::kWhite, "lock");
  skill->buttonLock->SetEnabled(info.availableFromLevel > 1);
  BuildPriceTag(parts, button, skill->buttonLabel_Cost, skill->priceTag, kNameY, kTextWidth - kNameWidth);
  skill->label_Purpose = purpose;
  return skill;
}

}  // namespace

void BuildSkillsPanel(SceneParts& parts) {
  platform::Scene& s = parts.scene;
  platform::Panel* panel = widgets::MakeTabPanel(s, "Panel_Skills", parts.canvas, 0);
  parts.ui->panels[panel::skills] = panel;
  parts.ui->skills.clear();
  parts.ui->skillList =
      widgets::MakeScrollList(s, "Skill", panel, static_cast<int>(Skills().size()), kRowHeight, kRowStep);
  GameObject* list = parts.ui->skillList->content;
  int index = 0;
  for (const SkillInfo& info : Skills()) parts.ui->skills.push_back(BuildSkillRow(parts, list, info, index++));
}
