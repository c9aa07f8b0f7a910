// Ads and rewarded videos in the whole game, as a player meets them in the headless host.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "economy/currency_manager.h"
#include "services/local_services.h"
#include "services/plugins_manager.h"
#include "support/game_fixture.h"

namespace {

class AdsInGame : public GameFixture {
 protected:
  void Launch(bool adsReady) {
    options_.adsReady = adsReady;
    Start();
    ChooseGymnast();
    // Starting from zero gems makes each later balance the sum of the ad rewards alone.
    data().currency = 0;
    CurrencyManager::instance->AddCurrency(0);
  }
  PluginsManager& pm() { return *PluginsManager::instance; }
  AdOverlay& overlay() { return host().local().adOverlay(); }
};

TEST_F(AdsInGame, TheVideoButtonPlaysAHouseAdThatPaysWhenItsCountdownEnds) {
  Launch(true);
  // The ad needs this time to load; the click below relies on one being held.
  Run(1.2);
  ASSERT_TRUE(pm().RewardedAd.has_value());
  EXPECT_EQ(ui().mainVideoRewardLabel->text, "1");

  Click("Button_Video");
  EXPECT_TRUE(overlay().showing());
  // The label moves on to the next video's reward as soon as this one starts, while the gem for
  // this one is still unpaid.
  EXPECT_EQ(ui().mainVideoRewardLabel->text, "2");
  EXPECT_EQ(data().currency, 0);
  // Runs just past the countdown. The gem is checked before the close click, so the payout can't
  // depend on closing.
  Run(5.1);
  EXPECT_EQ(data().currency, 1);
  Click("AdClose");
  EXPECT_FALSE(overlay().showing());

  Run(1.2);
  Click("Button_Video");
  Run(5.1);
  Click("AdClose");
  // The second video pays 2 on top of the first one's 1, giving 3.
  EXPECT_EQ(data().currency, 3);

  int videos = 0;
  for (const auto& e : host().local().sentEvents())
    if (e["name"] == "RewardedVideo") {
      // Counted before the comparison, so the first event must report 1 gem and the second 2.
      ++videos;
      EXPECT_EQ(e["params"]["AdLocation"], "HomeScreen");
      EXPECT_EQ(e["params"]["RewardedGems"], videos);
    }
  EXPECT_EQ(videos, 2);

  // Every event of the run is also in the data folder's analytics file.
  std::ifstream in(options_.dataDir + "/analytics.jsonl");
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  EXPECT_EQ(lines, static_cast<int>(host().local().sentEvents().size()));
}

TEST_F(AdsInGame, WithoutAdsTheVideoButtonShowsTheNoticeAndPausesTheGame) {
  Launch(false);
  // Longer than the 1.2 seconds that suffice when ads are ready, so waiting too briefly can't
  // explain the missing ad.
  Run(2);
  Click("Button_Video");
  EXPECT_FALSE(overlay().showing());
  EXPECT_TRUE(ui().Active(panel::rewardNotification));
  EXPECT_FLOAT_EQ(scene().time.timeScale, 0.0001f);
  EXPECT_EQ(data().currency, 0);
  // No video played, so the reward has not stepped up from 1.
  EXPECT_EQ(pm().currentGemsInSession, 1);
  Click("Button_CloseRewardNotification");
  EXPECT_FALSE(ui().Active(panel::rewardNotification));
  EXPECT_EQ(scene().time.timeScale, 1.f);
}

}  // namespace
