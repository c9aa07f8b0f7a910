// The interface's answers to the player: rising texts, punches, shakes, boost badges and the
// burnout notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "economy/xp_manager.h"
#include "interface/feedback.h"
#include "performance/game_scene_manager.h"
#include "performance/power_manager.h"
#include "support/game_fixture.h"

namespace {

class FeedbackTest : public ChosenGymnastFixture {
 protected:
  void SetUp() override {
    ChosenGymnastFixture::SetUp();
    Tap();  // playing
    if (!ui().Shown(panel::upgrades)) Click("Button_Upgrades");
    ASSERT_TRUE(ui().Shown(panel::upgrades));
  }
  Feedback& fx() { return *Feedback::instance; }
  std::vector<std::string> RisingTexts() {
    std::vector<std::string> out;
    for (platform::Text* t : fx().RisingTexts()) out.push_back(t->text);
    return out;
  }
  platform::GameObject* Find(const std::string& name) { return scene().Find(name); }
};

TEST_F(FeedbackTest, APurchaseRisesFromItsButtonAndPunchesIt) {
  Run(Feedback::kRisingSeconds);  // let the income texts of the first second go
  data().currentEnergy = 1000;
  platform::GameObject* button = Find("Button_Upgrade_1");
  const float restScale = button->transform.localScale.x;
  Click("Button_Upgrade_1");
  ASSERT_EQ(data().handstandLevel, 2);
  const auto texts = fx().RisingTexts();
  ASSERT_FALSE(texts.empty());
  platform::Text* rising = texts.back();
  EXPECT_EQ(rising->text, "+1");  // the handstand's energy per second per level
  // It starts over the button and drifts up while it fades.
  const platform::Vec2 start = platform::Scene::CanvasPosition(rising->gameObject);
  EXPECT_NEAR(start.x, platform::Scene::CanvasPosition(button).x, 1);
  EXPECT_GT(button->transform.localScale.x, restScale);
  Run(0.6);
  EXPECT_GT(platform::Scene::CanvasPosition(rising->gameObject).y, start.y + 30);
  EXPECT_LT(rising->color.a, 1);
  EXPECT_FLOAT_EQ(button->transform.localScale.x, restScale);
  Run(Feedback::kRisingSeconds);
  // Removed once faded (the gymnast's income texts keep coming, from elsewhere).
  for (platform::Text* t : fx().RisingTexts()) EXPECT_NE(t->text, "+1");
}

TEST_F(FeedbackTest, ARefusedPurchaseShakesAndRisesNothing) {
  Run(Feedback::kRisingSeconds);
  struct Case {
    const char* button;
    const char* why;
  } cases[] = {{"Button_Upgrade_1", "too dear"}, {"Button_Upgrade_2", "locked"}, {"Button_Boost_6", "too few gems"}};
  for (const Case& c : cases) {
    ui().SetAlpha(panel::upgrades, 1);
    data().currentEnergy = 0;
    data().currency = 0;
    platform::GameObject* button = Find(c.button);
    const float restX = button->transform.localPosition.x;
    platform::Scene::Click(button);
    EXPECT_TRUE(fx().Shaking(button)) << c.why;
    Frame();
    EXPECT_NE(button->transform.localPosition.x, restX) << c.why;
    // No rising text from the button (the income tick may still credit from the gymnast).
    for (platform::Text* t : fx().RisingTexts())
      EXPECT_GT(std::abs(platform::Scene::CanvasPosition(t->gameObject).x - platform::Scene::CanvasPosition(button).x),
                1.f)
          << c.why;
    Run(Feedback::kShakeSeconds);
    EXPECT_FALSE(fx().Shaking(button));
    EXPECT_FLOAT_EQ(button->transform.localPosition.x, restX) << c.why;
  }
}

TEST_F(FeedbackTest, EachIncomeCreditRisesFromTheGymnastInTheGamesFormat) {
  data().handstandLevel = 400;
  data().anim_HandstandRoll = true;
  data().handstandRollLevel = 500;  // over a thousand a second, so the formatter shortens it
  Run(1.1);
  const int64_t income = XPManager::instance->EnergyEarnedPerSecond();
  ASSERT_GE(income, 1000);
  const std::string expected = "+" + ui().ValueFormat(income);
  ASSERT_NE(expected, "+" + std::to_string(income));
  const auto texts = RisingTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end());
  // Nothing is credited, and nothing rises, while idle.
  GameSceneManager::instance->gameState = GameState::idle;
  Run(Feedback::kRisingSeconds + 1.1);
  EXPECT_TRUE(fx().RisingTexts().empty());
}

TEST_F(FeedbackTest, BoostBadgesShowCountDownAndGo) {
  data().currency = 100;
  Click("Button_Boost_1");  // 30 s
  Click("Button_Boost_5");  // 60 s
  platform::GameObject* drink = fx().badges[0];
  platform::GameObject* fifth = fx().badges[4];
  ASSERT_TRUE(drink->activeInHierarchy());
  ASSERT_TRUE(fifth->activeInHierarchy());
  EXPECT_FALSE(fx().badges[1]->activeSelf());
  EXPECT_LT(drink->transform.localPosition.x, fifth->transform.localPosition.x);  // side by side, in order
  EXPECT_EQ(fx().badgeTimes[0]->text, "0:30");
  EXPECT_EQ(fx().badgeTimes[4]->text, "1:00");
  Run(10);
  EXPECT_EQ(fx().badgeTimes[0]->text, "0:20");
  EXPECT_EQ(fx().badgeTimes[4]->text, "0:50");
  Run(21);
  EXPECT_FALSE(drink->activeSelf());
  EXPECT_TRUE(fifth->activeSelf());
  EXPECT_FLOAT_EQ(fifth->transform.localPosition.x, 0);  // alone, centred
  Run(30);
  EXPECT_FALSE(fifth->activeSelf());
}

TEST_F(FeedbackTest, TheBurnoutNoticeShowsWithTheCooldownAndGoesWithIt) {
  PowerManager* power = PowerManager::instance;
  EXPECT_FALSE(fx().burnoutNotice->activeSelf());
  power->ActivateCooldown();
  Frame();
  ASSERT_TRUE(fx().burnoutNotice->activeInHierarchy());
  EXPECT_EQ(fx().burnoutText->text, "Burned out \u2014 60 s");
  Run(20);
  EXPECT_EQ(fx().burnoutText->text, "Burned out \u2014 " + power->countdownText->text + " s");
  Run(41);
  EXPECT_FALSE(power->cooldown);
  EXPECT_FALSE(fx().burnoutNotice->activeSelf());
}

}  // namespace
