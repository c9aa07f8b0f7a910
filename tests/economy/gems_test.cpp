// Gems: the balance and its label, saturation at the top of the range, the hold-power upgrade.
#include <gtest/gtest.h>

#include <limits>

#include "economy/currency_manager.h"
#include "support/game_fixture.h"

namespace {

// Changes the gem balance through CurrencyManager and checks that the record, the currentCurrency
// mirror and the label stay in step. Tests write the record directly to set up a balance, then let
// AddCurrency or UpgradeHold act on it.
class GemsTest : public ChosenGymnastFixture {
 protected:
  CurrencyManager& gems() { return *CurrencyManager::instance; }
};

TEST_F(GemsTest, ANewRecordHoldsTheLargestCountAndCreditsSaturate) {
  EXPECT_EQ(data().currency, std::numeric_limits<int32_t>::max());
  gems().AddCurrency(5);
  EXPECT_EQ(data().currency, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(gems().currentCurrency, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(gems().currencyLabel->text, "2147483647");
  gems().AddCurrency(-7);
  EXPECT_EQ(data().currency, 2147483640);
  // One above the minimum, so taking 5 would overflow a 32-bit integer; the balance must stop at
  // the minimum instead.
  data().currency = std::numeric_limits<int32_t>::min() + 1;
  gems().AddCurrency(-5);
  EXPECT_EQ(data().currency, std::numeric_limits<int32_t>::min());
}

TEST_F(GemsTest, AddCurrencyZeroMirrorsTheBalance) {
  data().currency = 42;
  gems().currentCurrency = 3;
  // Adding zero is how the mirror and label catch up after the record was written directly: 3
  // becomes 42.
  gems().AddCurrency(0);
  EXPECT_EQ(gems().currentCurrency, 42);
  EXPECT_EQ(gems().currencyLabel->text, "42");
}

TEST_F(GemsTest, HoldPowerCostsOneGemAndReportsEveryClick) {
  data().currency = 1;
  gems().UpgradeHold();
  EXPECT_EQ(data().currency, 0);
  EXPECT_EQ(data().holdPowerLevel, 1);
  EXPECT_EQ(ui().skillLabels[0]->text, "HOLD POWER +1%");
  EXPECT_EQ(ui().upgradeLabels[0]->text, "1");
  EXPECT_EQ(ui().upgradeButtons[0]->color, platform::Color(0.5882353f, 0.5882353f, 0.5882353f, 1));
  gems().UpgradeHold();  // no gems: nothing bought, still saved and reported
  EXPECT_EQ(data().holdPowerLevel, 1);
  EXPECT_EQ(data().currency, 0);
  Frame();
  int reports = 0;
  for (const auto& e : host().local().sentEvents()) {
    if (e["name"] != "Upgrade Purchased" || e["params"]["SkillName"] != "Hold Power") continue;
    ++reports;
    EXPECT_EQ(e["params"]["SkillLevel"], 1);
  }
  // The paid click and the refused one both report level 1, so reports count clicks, not
  // purchases.
  EXPECT_EQ(reports, 2);
  Start();
  EXPECT_EQ(data().holdPowerLevel, 1);
}

}  // namespace
