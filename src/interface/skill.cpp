#include "interface/skill.h"

#include <string>

#include "economy/xp_manager.h"
#include "interface/ui_manager.h"
#include "record/palette.h"
#include "record/save_manager.h"

Skill::Skill() : defaultButtonColor(palette::kSkillBuy), greyButtonColor(palette::kSkillDim) {}

void Skill::Initialize() {
  const SaveGameData& d = *SaveManager::data;
  const SkillInfo& info = *FindSkill(static_cast<int>(skillType) + 1);
  const int32_t level = d.*info.level;
  auto levelText = [&] { return level < 100 ? std::to_string(level) : std::string("Maxed"); };
  if (skillType == SkillType::strength) {
    for (platform::Text* r : requirements) r->text = "";
    label_Value->text = levelText();
    buttonLock->SetEnabled(false);
  } else {
    if (d.currentLevel < info.availableFromLevel) {
      SkillLocked();
      return;
    }
    SkillUnlocked();
    label_Value->text = levelText();
  }
  XPManager* xp = XPManager::instance;
  buttonLabel_Cost->text = UIManager::instance->ValueFormat(xp->GetSkillCost(info.skillNum));
  buttonSprite->color = d.currentEnergy >= xp->GetSkillCost(info.skillNum) ? defaultButtonColor : greyButtonColor;
}

void Skill::SkillLocked() {
  buttonLock->SetEnabled(true);
  buttonLabel_Cost->text = "";
  buttonSprite->color = greyButtonColor;
  label_Value->text = "";
  if (skillType == SkillType::strength) return;
  requirements[0]->text = "Required:";
  requirements[1]->text = std::string(FindSkill(static_cast<int>(skillType) + 1)->lockedText);
}

void Skill::SkillUnlocked() {
  for (platform::Text* r : requirements) r->text = "";
  buttonLock->SetEnabled(false);
}
