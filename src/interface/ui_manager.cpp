// UIManager: creation, start-up, per-frame work, panel helpers and the number formatter.
#include "interface/ui_manager.h"

#include "interface/game_settings.h"
#include "interface/value_format.h"
#include "performance/game_scene_manager.h"
#include "platform/culture.h"
#include "platform/scene.h"
#include "platform/stores.h"
#include "record/save_manager.h"

UIManager* UIManager::instance = nullptr;

namespace {
// Physics layer of the selectable gymnast models.
constexpr int kCharacterLayerMask = 1 << 5;
}  // namespace

// Hides the panels in two ways: skills and boosts through their alpha, the others by deactivation.
// The loop covers slots 8 to 12, so renumbering the panel constants changes what it hides.
void UIManager::Awake() {
  instance = this;
  SetActive(panel::offlineEarnings, false);
  SetActive(panel::upgrades, false);
  SetAlpha(panel::skills, 0);
  SetAlpha(panel::boosts, 0);
  for (int i = panel::prestige; i <= panel::newMove; ++i) SetActive(i, false);
  SetActive(panel::ratePrompt, false);
  for (platform::Sprite* p : skillPointers) p->gameObject->SetActive(false);
}

void UIManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void UIManager::Start() {
  const SaveGameData& d = *SaveManager::data;
  platform::IPreferenceStore& prefs = *scene().services.prefs;
  SetSkillNames();
  upgradeArrows[upgrade_arrow::upgrades]->SetActive(false);
  if (d.player <= 0) {
    upgradeArrows[upgrade_arrow::skills]->SetActive(false);
    upgradeArrows[upgrade_arrow::boosts]->SetActive(false);
  } else {
    CheckArrow(upgrade_arrow::skills);
    CheckArrow(upgrade_arrow::boosts);
    // A returning player starts on the main screen: its move list is shown at once, not only
    // once an offline message is closed (a return within a second brings none).
    SetActive(panel::upgrades, true);
  }
  if (prefs.HasKey("Tutorial_0")) tutorialAssets[tutorial_asset::startHint]->SetActive(false);
  if (prefs.HasKey("Tutorial_1")) upgradeArrows[upgrade_arrow::upgrades]->SetActive(false);
  tutorialAssets[tutorial_asset::firstUpgrade]->SetActive(false);
  SetMoveLevelText();
  cashOverTimeLabel->text = "0 Per Second";
  // Each flag counts only at its own tier: notifyPrestige_L2 shows the button while `prestige` is
  // 1, and once that becomes 2 only notifyPrestige_L3 can.
  const bool pending = (d.notifyPrestige_L1 && d.prestige == 0) || (d.notifyPrestige_L2 && d.prestige == 1) ||
                       (d.notifyPrestige_L3 && d.prestige == 2) || (d.notifyPrestige_L4 && d.prestige == 3);
  prestigeButtons[prestige_button::mainScreen]->SetActive(pending);
}

void UIManager::Update() {
  platform::Scene& s = scene();
  // Character pick on the selection panel.
  if (Active(panel::characterSelection) && uiCam) {
    platform::RaycastHit hit;
    const platform::Ray ray = uiCam->ScreenPointToRay(s.input.pointerPosition);
    // The mask limits the ray to layer 5, so colliders on other layers can't take the tap.
    if (s.Raycast(ray, 1e30f, kCharacterLayerMask, &hit) && s.input.pointerDown) PickCharacter(hit.collider->gameObject);
  }
  // The one-off gem gift.
  if (GameSceneManager::instance->gameState == GameState::playing && canCountDown) {
    // The timer runs only while playing. With 0.01 seconds left and a frame of 0.016 it drops to
    // -0.006, and the next playing frame opens the reward. Clearing `canCountDown` then keeps it
    // from opening again.
    if (rewardTimer <= 0) {
      rewardTimer = 0;
      DisplayReward("You're doing great! Here's a few gems to help boost your skills!", 5);
      canCountDown = false;
    } else {
      rewardTimer -= s.time.deltaTime;
    }
  }
}

bool UIManager::PickCharacter(platform::GameObject* model) {
  if (model->name != "Male_HP" && model->name != "Female_HP") return false;
  auto* hit = model->GetComponent<platform::Collider>();
  if (!hit || !hit->enabled()) return false;
  // The disabled collider doubles as the mark that this model was picked, so it is switched off
  // before the sequence starts and a second call returns false.
  hit->SetEnabled(false);
  StartCoroutine(SelectCharacter(&model->transform));
  return true;
}

std::string UIManager::ValueFormat(int64_t num) const {
  // Without a game object the scene isn't asked for its culture; the invariant one is used then,
  // and also when the scene has none.
  const platform::Culture* c = gameObject ? scene().services.culture : nullptr;
  const auto style = static_cast<NumberStyle>(GameSettings::Value(Setting::numberStyle));
  return FormatValue(num, c ? *c : platform::Culture::Invariant(), style);
}

// Tests alpha where Active tests activation. A tab panel hidden by alpha can still be active, so
// the two are not interchangeable. Both return false for an empty slot.
bool UIManager::Shown(int panel) const { return panels[panel] && panels[panel]->alpha >= 1; }

bool UIManager::Active(int panel) const { return panels[panel] && panels[panel]->gameObject->activeInHierarchy(); }

void UIManager::SetActive(int panel, bool active) {
  if (panels[panel]) panels[panel]->gameObject->SetActive(active);
}

void UIManager::SetAlpha(int panel, float alpha) {
  if (panels[panel]) panels[panel]->alpha = alpha;
}

void UIManager::SetUpgradeButtonsClickable(bool clickable) {
  for (platform::Text* label : upgradeLabels) {
    // The collider sits on the label's parent, not on the label; labels without a parent are
    // passed over.
    platform::Transform* button = label->transform().parent();
    if (!button) continue;
    if (auto* hit = button->gameObject->GetComponent<platform::Collider>()) hit->SetEnabled(clickable);
  }
}
