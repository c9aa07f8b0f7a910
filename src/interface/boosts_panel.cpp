// UIManager: the boost panel's buttons.
#include "economy/xp_manager.h"
#include "interface/ui_manager.h"
#include "record/catalogue.h"
#include "record/palette.h"
#include "record/save_manager.h"

// Colours each boost's button and switches its collider by one test: the boost is not running, the
// gems cover the price and no challenge forbids boosts.
void UIManager::CheckBoostButtons() {
  const int32_t gems = SaveManager::data->currency;
  for (const BoostInfo& b : Boosts()) {
    if (b.boostNum - 1 >= static_cast<int>(boostButtons.size())) break;
    platform::Sprite* button = boostButtons[b.boostNum - 1];
    const bool available = !XPManager::instance->BoostActive(b.boostNum) && gems >= b.price && XPManager::BoostsOnSale();
    button->color = available ? palette::kWhite : palette::kUnavailable;
    if (auto* hit = button->gameObject->GetComponent<platform::Collider>()) hit->SetEnabled(available);
  }
}

// Opening leaves the panel's alpha to the caller, as OpenBoostsPanel does; closing sets it here.
// The move buttons are unclickable from opening until a call with false.
void UIManager::DisplayBoostPanel(bool display) {
  if (display) {
    SetUpgradeButtonsClickable(false);
    CheckBoostButtons();
  } else {
    SetAlpha(panel::boosts, 0);
    SetUpgradeButtonsClickable(true);
  }
}
