// XPManager: buying skill levels, and what a run of purchases would buy.
#include "economy/economy_tables.h"
#include "economy/xp_manager.h"
#include "interface/sound_cues.h"
#include "interface/skill.h"
#include "interface/ui_manager.h"
#include "platform/numeric.h"
#include "record/catalogue.h"
#include "record/save_manager.h"
#include "record/statistics.h"
#include "services/plugins_manager.h"

namespace {
// With availableFromLevel 2, an exact-only skill can be bought at level 2 alone, the others from
// level 2 on.
bool LevelAllows(const SkillInfo& s, int32_t currentLevel) {
  return s.exactLevelOnly ? currentLevel == s.availableFromLevel : currentLevel >= s.availableFromLevel;
}
}  // namespace

// An unknown number returns without a sound or a save; a known skill that is refused plays the
// thud and still redraws and saves.
void XPManager::UpgradeSkill(int32_t skillNum) {
  const SkillInfo* skill = FindSkill(skillNum);
  if (!skill) return;
  SaveGameData& d = *SaveManager::data;
  int32_t& level = d.*skill->level;
  if (d.currentEnergy >= GetSkillCost(skillNum) && LevelAllows(*skill, d.currentLevel) &&
      level <= kMaxSkillLevel - 1) {
    // Charged before the increment, as the price follows the current level. AddXP is told not to
    // save, so the save at the end writes charge and level together.
    AddXP(-GetSkillCost(skillNum), false);
    level += 1;
    Statistics::Add(Stat::skillsBought);
    SoundCues::Purchase();
    // Checked after the increment, so only the step from 1 to 2 is logged.
    if (level == 2)
      PluginsManager::instance->LogAnalyticsEvent("Upgrade Purchased", std::string(skill->displayName), 2, "", "");
  } else {
    SoundCues::Cue(platform::Sound::Thud);
  }
  // AddXP redraws the skills only while their panel is shown, and did so before the level rose;
  // this shows the new level.
  UIManager::instance->skills[skillNum - 1]->Initialize();
  SaveManager::SaveGameData();
}

// Repeats UpgradeSkill's checks on a copied balance. Skill 1 at level 1 with 3500 energy, no
// prestige and 10 presses pays 1000 and 2000, then stops at 3000 with 500 left: 2 levels for 3000.
PurchasePlan XPManager::PlanSkillUpgrades(int32_t skillNum, int32_t presses) {
  PurchasePlan plan;
  const SkillInfo* skill = FindSkill(skillNum);
  const SaveGameData& d = *SaveManager::data;
  if (!skill || !LevelAllows(*skill, d.currentLevel)) return plan;
  int64_t balance = d.currentEnergy;
  for (int32_t level = d.*skill->level; plan.levels < presses && level <= kMaxSkillLevel - 1; ++level) {
    const int64_t price = SkillCostAt(skillNum, level);
    if (balance < price) break;
    balance = BalanceAfter(balance, -price);
    plan.cost = num::SaturatingAdd(plan.cost, price);
    ++plan.levels;
  }
  return plan;
}
