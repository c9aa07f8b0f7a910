#pragma once
// One skill button of the skills panel.
#include <vector>

#include "platform/ui.h"
#include "record/catalogue.h"

class Skill : public platform::Component {
 public:
  Skill();
  SkillType skillType = SkillType::strength;
  platform::Sprite* buttonSprite = nullptr;
  platform::Text* buttonLabel_Cost = nullptr;
  platform::Text* label_Value = nullptr;
  std::vector<platform::Text*> requirements;  // 2
  platform::Sprite* buttonLock = nullptr;

  // Shows the button's full state from the record.
  void Initialize();

 private:
  void SkillLocked();
  void SkillUnlocked();
  platform::Color defaultButtonColor;
  platform::Color greyButtonColor;
};
