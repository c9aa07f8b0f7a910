#pragma once
// The price on a buy button of a move or skill: the amount beside its currency's icon and, with a
// buy amount above one, a badge at the button's corner with the number of levels a press buys, and
// beside the button, while the price cannot be paid yet, how long until it can.
#include <cstdint>
#include <string>

#include "platform/ui.h"

struct PurchasePlan;

struct PriceTag {
  // Set by the scene.
  platform::Text* label = nullptr;        // the price, or a word ("UNLOCK", "Maxed")
  platform::GameObject* icon = nullptr;   // the currency's, shown beside a price
  platform::Text* count = nullptr;        // the badge's text; the badge is its parent
  platform::Text* wait = nullptr;         // the time until the price can be paid, in the row
  float besideIconX = 0, besideIconWidth = 0;  // the label's place beside the icon
  float aloneX = 0, aloneWidth = 0;            // and without it

  // What a press buys, for a row whose next level costs `nextPrice`. With one purchase a press
  // (`presses` 1) that price, also at the top level. With more: "Maxed" at the top level, else
  // the levels of `plan` on the badge and their total, or while a press buys nothing yet the
  // next level alone.
  void ShowPurchase(int64_t nextPrice, const PurchasePlan& plan, bool maxed, int32_t presses);
  // How long until the balance reaches `needed` at the current income ("in 2m 10s"), or nothing
  // for 0: a price already affordable, or one that cannot be bought.
  void ShowWait(int64_t needed);
  // A word or nothing, without the icon or a wait, and `levels` on the badge (0: no badge).
  void ShowText(const std::string& text, int32_t levels);
  // Whether a row at its top level shows "Maxed" in the unaffordable colour instead of its price:
  // with a buy amount above one.
  static bool ShowsMaxed(bool maxed);

  void Show(const std::string& text, bool priced, int32_t levels);
};
