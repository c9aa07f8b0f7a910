#pragma once
// One skill button of the skills panel.
#include <vector>

#include "interface/price_tag.h"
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
  // Set by the scene too: the price's tag (its label is buttonLabel_Cost), and the line that says
  // what training the skill opens, or under a locked skill's requirement which level it is.
  PriceTag priceTag;
  platform::Text* label_Purpose = nullptr;

  // Shows the button's full state from the record.
  void Initialize();

 private:
  void SkillLocked();
  void SkillUnlocked();
  platform::Color defaultButtonColor;
  platform::Color greyButtonColor;
};
