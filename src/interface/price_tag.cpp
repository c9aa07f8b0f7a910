/*
 * Fills in a buy button's price, level badge and waiting time. ShowPurchase and ShowText choose
 * the wording and both end in Show, which lays out label, icon and badge together.
 */
#include "interface/price_tag.h"

#include <algorithm>

#include "economy/xp_manager.h"
#include "interface/game_settings.h"
#include "interface/ui_manager.h"
#include "interface/value_format.h"
#include "record/save_manager.h"

// With presses 10 and a plan of 4 levels costing 900, the tag reads 900 with a badge of 4. The
// wait is left as it was, so the caller sets it with ShowWait.
void PriceTag::ShowPurchase(int64_t nextPrice, const PurchasePlan& plan, bool maxed, int32_t presses) {
  if (presses <= 1) return Show(UIManager::instance->ValueFormat(nextPrice), true, 0);
  if (maxed) return Show("Maxed", false, 0);
  if (plan.levels == 0) return Show(UIManager::instance->ValueFormat(nextPrice), true, 1);
  Show(UIManager::instance->ValueFormat(plan.cost), true, plan.levels);
}

// A positive amount needs the save data and XPManager to exist; 0 needs neither.
void PriceTag::ShowWait(int64_t needed) {
  if (!wait) return;
  wait->text = needed > 0 ? TimeToAfford(SaveManager::data->currentEnergy, XPManager::instance->EnergyEarnedPerSecond(),
                                         needed)
                          : "";
}

void PriceTag::ShowText(const std::string& text, int32_t levels) {
  Show(text, false, levels);
  ShowWait(0);
}

bool PriceTag::ShowsMaxed(bool maxed) { return maxed && GameSettings::PurchasesPerPress() > 1; }

void PriceTag::Show(const std::string& text, bool priced, int32_t levels) {
  label->text = text;
  label->transform().localPosition.x = priced ? besideIconX : aloneX;
  label->size.x = priced ? besideIconWidth : aloneWidth;
  if (icon) icon->SetActive(priced);
  if (count) {
    count->text = "\u00D7" + std::to_string(levels);
    // The parent is switched, so the badge's background goes with its number.
    count->transform().parent()->gameObject->SetActive(levels > 0);
  }
}
