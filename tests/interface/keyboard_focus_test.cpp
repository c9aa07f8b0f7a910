// Playing with the keyboard, its keys going through the backends' press path: the focus walks the
// widget list and its ring stands around the widget, Enter and Space press, Escape closes, the digits
// pick the tabs, and Space held away from the buttons raises the meter as a held finger does.
#include "interface/keyboard_focus.h"

#include <gtest/gtest.h>

#include <string>

#include "interface/screen_widgets.h"
#include "performance/game_scene_manager.h"
#include "performance/power_manager.h"
#include "platform/pointer_router.h"
#include "support/game_fixture.h"

namespace {

class KeyboardTest : public GameFixture {
 protected:
  // A key pressed and let go within a frame, as a backend hands it on.
  void Key(const char* key, bool shift = false) {
    keys.Key(scene(), key, true, shift);
    keys.Key(scene(), key, false, shift);
    Frame();
  }
  std::string Focused() { return KeyboardFocus::instance->focused(); }
  // Tab until the focus is on `id`; fails when a whole round of the list does not reach it.
  void TabTo(const std::string& id) {
    for (int i = 0; i < 60 && Focused() != id; ++i) Key("Tab");
    ASSERT_EQ(Focused(), id);
  }
  float Needle() { return PowerManager::instance->needle->needleTransform->localPosition.y; }
  platform::PointerRouter keys;
};

TEST_F(KeyboardTest, TheFocusWalksTheListBothWaysWithItsRingAroundTheWidget) {
  Start();
  EXPECT_EQ(Focused(), "");
  EXPECT_FALSE(scene().focusRing.shown);
  struct Step {
    const char* key;
    bool shift;
    const char* focused;
  };
  const Step steps[] = {{"Tab", false, "Male_HP"}, {"Tab", false, "Female_HP"}, {"Tab", false, "Male_HP"},
                        {"Tab", true, "Female_HP"}, {"Down", false, "Male_HP"}, {"Up", false, "Female_HP"},
                        {"Right", false, "Male_HP"}, {"Left", false, "Female_HP"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.shift ? "Shift+" : "") + s.key);
    Key(s.key, s.shift);
    EXPECT_EQ(Focused(), s.focused);
    const platform::ScreenWidget* w = ScreenWidgets::instance->Refresh().Find(s.focused);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(scene().focusRing.shown);
    EXPECT_EQ(scene().focusRing.rect.low, w->rect.low);
    EXPECT_EQ(scene().focusRing.rect.size, w->rect.size);
  }

  // Enter picks the gymnast; the focus comes back with the next step's first widget.
  Key("Left");
  Key("Enter");
  Run(1);
  EXPECT_EQ(data().player, 1);
  EXPECT_EQ(Focused(), "Button_ConfirmSelection");
  TabTo("SkinSlider");
  const float skin = ScreenWidgets::instance->Refresh().Find("SkinSlider")->value;
  Key("Right");
  EXPECT_NEAR(ScreenWidgets::instance->Refresh().Find("SkinSlider")->value, skin + KeyboardFocus::kSliderStep, 1e-4);
  EXPECT_EQ(Focused(), "SkinSlider") << "on a slider Left and Right move its value";
  Key("Left");
  EXPECT_NEAR(ScreenWidgets::instance->Refresh().Find("SkinSlider")->value, skin, 1e-4);

  // A finger puts the focus away.
  Press();
  Release();
  EXPECT_EQ(Focused(), "");
  EXPECT_FALSE(scene().focusRing.shown);
}

TEST_F(KeyboardTest, EnterAndSpacePressEscapeClosesTheDialogOrPanelThenPutsTheFocusAway) {
  Start();
  ChooseGymnast();
  Tap();
  ui().rewardTimer = 1;  // the gem gift comes in a second
  TabTo("Button_Settings");
  Key("Space");
  ASSERT_TRUE(ui().Active(panel::settings));
  Key("Escape");
  EXPECT_FALSE(ui().Active(panel::settings));

  Run(2);
  ASSERT_TRUE(ui().Active(panel::gemReward));
  data().currency = 0;
  // While a dialog is shown the focus stays in it.
  for (int i = 0; i < 4; ++i) {
    Key("Tab");
    EXPECT_EQ(ScreenWidgets::instance->Refresh().Find(Focused())->dialog.empty(), false) << Focused();
  }
  const int32_t gems = data().currency;
  Key("Escape");
  EXPECT_FALSE(ui().Active(panel::gemReward));
  EXPECT_GT(data().currency, gems) << "the gift is taken";

  EXPECT_TRUE(scene().focusRing.shown);
  Key("Escape");
  EXPECT_EQ(Focused(), "") << "nothing open: Escape puts the focus away";
  EXPECT_FALSE(scene().focusRing.shown);
}

TEST_F(KeyboardTest, TheDigitsPickTheTabs) {
  Start();
  ChooseGymnast();
  Tap();
  struct Case {
    const char* key;
    int shown;
  };
  for (const Case c : {Case{"2", panel::skills}, Case{"3", panel::boosts}, Case{"1", panel::upgrades}}) {
    SCOPED_TRACE(c.key);
    Key(c.key);
    for (int p : {panel::upgrades, panel::skills, panel::boosts}) EXPECT_EQ(ui().Shown(p), p == c.shown) << p;
  }
}

TEST_F(KeyboardTest, SpaceHeldAwayFromTheButtonsRaisesTheMeterAsAHeldFingerDoes) {
  Start();
  ChooseGymnast();
  Run(1);
  // The first touch: Space with the focus away.
  keys.Key(scene(), "Space", true, false);
  keys.Key(scene(), "Space", false, false);
  Frame();
  ASSERT_EQ(GameSceneManager::instance->gameState, GameState::playing);
  Run(1);
  float from = Needle();
  keys.Key(scene(), "Space", true, false);
  Run(0.5);
  const float byKey = Needle() - from;
  keys.Key(scene(), "Space", false, false);
  Run(3);
  EXPECT_LT(Needle(), from + byKey) << "let go, the needle falls back";
  from = Needle();
  Hold(0.5);
  EXPECT_GT(byKey, 1);
  EXPECT_NEAR(byKey, Needle() - from, 1e-3) << "the same climb as a finger's";
  Release();

  // On a button Space presses it and holds nothing.
  Run(6);
  data().currentEnergy = 1'000'000;
  TabTo("Button_Upgrade_1");
  const int32_t level = data().handstandLevel;
  keys.Key(scene(), "Space", true, false);
  Run(1);
  EXPECT_FALSE(scene().input.pointerHeld);
  keys.Key(scene(), "Space", false, false);
  Frame();
  EXPECT_EQ(data().handstandLevel, level + 1);
}

}  // namespace
