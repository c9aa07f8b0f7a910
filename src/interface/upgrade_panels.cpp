// UIManager: move names and levels, the next unlock's line, the hint arrows, the skills panel and the
// new-move notification.
#include <string>

#include "platform/scene.h"
#include "economy/economy_tables.h"
#include "economy/xp_manager.h"
#include "interface/announcer.h"
#include "interface/skill.h"
#include "interface/ui_manager.h"
#include "interface/ui_move.h"
#include "performance/animation_manager.h"
#include "platform/culture.h"
#include "platform/stores.h"
#include "record/catalogue.h"
#include "record/save_manager.h"
#include "services/plugins_manager.h"

// Labels are indexed by moveNum - 1, so move 2 writes skillNameLabels[1]. The first label is set
// apart because the loop skips moves below 2; from 2 on each row must have an unlockFlag, which is
// read here without a check.
void UIManager::SetSkillNames() {
  const SaveGameData& d = *SaveManager::data;
  const platform::Culture& culture = *scene().services.culture;
  skillNameLabels[0]->text = culture.ToUpper("Handstand");
  for (const MoveInfo& m : Moves()) {
    if (m.moveNum < 2) continue;
    skillNameLabels[m.moveNum - 1]->text = d.*m.unlockFlag ? culture.ToUpper(m.displayName) : "UNLOCKS AT:";
  }
}

void UIManager::SetMoveLevelText() {
  const SaveGameData& d = *SaveManager::data;
  for (const MoveInfo& m : Moves()) {
    if (m.moveNum < 1) continue;
    // Level 499 shows "Level 499/500"; 500 and anything above shows "Maxed".
    const int32_t level = d.*m.level;
    moveLevelLabels[m.moveNum - 1]->text = level >= 500 ? "Maxed" : "Level " + std::to_string(level) + "/500";
  }
}

// Names the first move in table order that is still locked, with the first of its conditions not
// yet met. Rows without an unlockFlag can't be locked and are passed over.
void UIManager::SetNextUnlockText() {
  if (!nextUnlockLabel) return;
  const SaveGameData& d = *SaveManager::data;
  const MoveInfo* next = nullptr;
  for (const MoveInfo& m : Moves())
    if (!next && m.unlockFlag && !(d.*m.unlockFlag)) next = &m;
  if (!next) {
    nextUnlockLabel->text = "Every move unlocked";
    return;
  }
  // The result is dereferenced unchecked, so every move with an unlockFlag needs a row in the
  // economy table.
  const MoveEconomy& e = *FindMoveEconomy(next->moveNum);
  // An empty `need` means nothing unmet has been found so far. The all-maxed requirement comes
  // first, then the first and second level conditions; if it is still empty after them, the move
  // can be unlocked now.
  std::string need(e.allMaxed && !EverythingMaxed(d) ? kAllMaxedText : "");
  for (const LevelCondition* c : {&e.first, &e.second})
    if (need.empty() && c->field && !Holds(*c, d)) need = ConditionText(*c);
  // The longest line the top bar holds at its font; a longer one leaves out the move's name.
  constexpr size_t kLineLength = 42;
  // The 10 in the length test is "Next: " (6) plus " at " (4). A name of 10 characters with a
  // condition of 22 makes exactly 42 and still fits; one more drops the name.
  const std::string name(next->displayName);
  if (need.empty())
    nextUnlockLabel->text = "Next: unlock " + name;
  else if (name.size() + need.size() + 10 <= kLineLength)
    nextUnlockLabel->text = "Next: " + name + " at " + need;
  else
    nextUnlockLabel->text = "Next: " + need;
}

void UIManager::CheckArrow(int32_t num) {
  const SaveGameData& d = *SaveManager::data;
  switch (num) {
    case upgrade_arrow::upgrades:
      upgradeArrows[upgrade_arrow::upgrades]->SetActive(true);
      break;
    case upgrade_arrow::skills:
      // Shown only in the gap between having the Roundoff and having the Back Handspring, while
      // the energy covers the skill's cost and strength is below 10.
      upgradeArrows[upgrade_arrow::skills]->SetActive(d.anim_Roundoff && !d.anim_BackHandspring &&
                                                      d.currentEnergy >= XPManager::instance->GetSkillCost(1) &&
                                                      d.strength < 10);
      break;
    case upgrade_arrow::boosts: {
      const bool hasKey = scene().services.prefs->HasKey("Tutorial_3");
      // With currency but no "Tutorial_3" key, a running tournament keeps the arrow as it was.
      // With no currency the arrow is hidden, tournament or not.
      if (d.currency >= 1 && hasKey) {
        upgradeArrows[upgrade_arrow::boosts]->SetActive(true);
      } else if (d.currency >= 1 && AnimationManager::instance->tournamentActive) {
        // left as it is during a tournament
      } else {
        upgradeArrows[upgrade_arrow::boosts]->SetActive(false);
      }
      break;
    }
    default:
      break;
  }
}

// The upgrade buttons are unclickable for as long as the skills panel shows. Each opening
// initializes the skills again, and both opening and closing hold canToggleDisplay false until
// ToggleDebounce raises it a quarter of a second later.
void UIManager::DisplaySkillsPanel(bool display) {
  if (display) {
    SetUpgradeButtonsClickable(false);
    SetAlpha(panel::skills, 1);
    for (Skill* s : skills) s->Initialize();
  } else {
    SetAlpha(panel::skills, 0);
    SetUpgradeButtonsClickable(true);
  }
  canToggleDisplay = false;
  StartCoroutine(ToggleDebounce());
}

platform::Task UIManager::ToggleDebounce() {
  co_await platform::Wait{0.25f};
  canToggleDisplay = true;
}

// A new unlock replaces a notification still on screen: the old sequence is stopped first, since
// both would write the same labels and panel. Moves below 2 or not in the table are not announced
// and get an empty name.
void UIManager::DisplaySkillUnlockNotification(int32_t moveNum) {
  if (const MoveInfo* move = FindMove(moveNum); move && moveNum >= 2) Announcer::Unlocked(move->displayName);
  if (Active(panel::newMove)) SetActive(panel::newMove, false);
  if (notificationSequence) StopCoroutine(notificationSequence);
  notificationSequence = StartCoroutine(UnlockNotification(moveNum));
}

platform::Task UIManager::UnlockNotification(int32_t moveNum) {
  const MoveInfo* move = FindMove(moveNum);
  skillUnlockText[skill_unlock_text::moveName]->text = move && moveNum >= 2 ? std::string(move->displayName) : "";
  auto tint = [&](const platform::Color& c) {
    skillUnlockText[skill_unlock_text::heading]->color = c;
    skillUnlockText[skill_unlock_text::moveName]->color = c;
  };
  // A stopped sequence can leave the labels at any tint, so they are cleared before the panel
  // appears.
  tint({0, 0, 0, 0});
  SetActive(panel::newMove, true);
  float t = 0;
  while (t < 1) {
    tint({t, t, t, t});
    co_await platform::NextFrame{};
    t += scene().time.deltaTime;
  }
  // The loop ends without drawing its last value, so the labels may stand just short of full; this
  // sets them exactly. The fades take about a second each around the five-second hold.
  tint({1, 1, 1, 1});
  co_await platform::Wait{5};
  t = 0;
  while (t < 1) {
    const float v = 1 - t;
    tint({v, v, v, v});
    co_await platform::NextFrame{};
    t += scene().time.deltaTime;
  }
  SetActive(panel::newMove, false);
  // Zero marks that no sequence is running, so the next notification has nothing to stop. The
  // interstitial waits until the panel is gone, and a sequence replaced midway never gets here.
  notificationSequence = 0;
  if (PluginsManager::instance->CanDisplayInterstitial(moveNum)) PluginsManager::instance->DisplayInterstitial();
}
