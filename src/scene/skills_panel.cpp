// The skills panel (panel::skills): seven rows in SkillType order, each with the skill's name, a level
// badge, the lines that say what unlocks it, and its buy button (the Skill component's object).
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
namespace palette = widgets::palette;

constexpr float kRowStep = 98;
constexpr float kRowHeight = 92;
// The first row 10 units below the panel's top edge.
constexpr float kFirstRowY =
    widgets::kTabPanelArea.pos.y + widgets::kTabPanelArea.size.y * 0.5f - 10 - kRowHeight * 0.5f;
constexpr Vec2 kButtonPos{370, 0};
constexpr Vec2 kButtonSize{260, 76};

Skill* BuildSkillRow(SceneParts& parts, GameObject* panel, const SkillInfo& info, int index) {
  platform::Scene& s = parts.scene;
  const std::string key(info.displayName);
  GameObject* row = widgets::Group(s, "SkillRow_" + key, panel, {0, kFirstRowY - kRowStep * index});
  widgets::MakeSprite(s, "SkillRow_" + key + "_Background", row, {{0, 0}, {widgets::kRowWidth, kRowHeight}}, palette::kCard);

  platform::Sprite* badge =
      widgets::MakeSprite(s, "Skill_LevelBadge", row, {{-435, 0}, {130, 76}}, palette::kNavyLight);
  widgets::MakeLabel(s, "Skill_LevelCaption", badge->gameObject, {{0, 20}, {120, 22}}, "LEVEL",
                     {18, palette::kTextMuted, TextAlign::Center, true});
  platform::Text* value = widgets::MakeLabel(s, "Label_Value", badge->gameObject, {{0, -10}, {124, 40}}, "1",
                                             {30, palette::kWhite, TextAlign::Center, true});
  widgets::MakeLabel(s, "Label_SkillName", row, {{-200, 0}, {320, 44}}, widgets::UpperCase(info.displayName),
                     {32, palette::kInk, TextAlign::Left, true});
  platform::Text* required = widgets::MakeLabel(s, "Requirement_1", row, {{100, 16}, {240, 30}}, "",
                                                {24, palette::kInkMuted, TextAlign::Left});
  platform::Text* level = widgets::MakeLabel(s, "Requirement_2", row, {{100, -18}, {240, 30}}, "",
                                             {26, palette::kInk, TextAlign::Left, true});

  platform::Sprite* button =
      widgets::MakeButton(s, std::string(info.button), row, {kButtonPos, kButtonSize}, palette::kSkillDim);
  auto* skill = button->gameObject->AddComponent<Skill>();
  skill->skillType = info.type;
  skill->buttonSprite = button;
  skill->buttonLabel_Cost = widgets::MakeLabel(s, "Label_Cost", button->gameObject, {{0, 0}, {240, 56}}, "",
                                               {34, palette::kWhite, TextAlign::Center, true});
  skill->label_Value = value;
  skill->requirements = {required, level};
  skill->buttonLock = widgets::MakeSprite(s, "Lock", button->gameObject, {{0, 0}, {44, 44}}, palette::kWhite, "lock");
  skill->buttonLock->SetEnabled(info.availableFromLevel > 1);
  return skill;
}

}  // namespace

void BuildSkillsPanel(SceneParts& parts) {
  platform::Scene& s = parts.scene;
  platform::Panel* panel = widgets::MakeTabPanel(s, "Panel_Skills", parts.canvas, 0);
  parts.ui->panels[panel::skills] = panel;
  parts.ui->skills.clear();
  int index = 0;
  for (const SkillInfo& info : Skills()) parts.ui->skills.push_back(BuildSkillRow(parts, panel->gameObject, info, index++));
}
