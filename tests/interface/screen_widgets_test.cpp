// The list of what a player can see and press: what it holds on each screen, its words and
// states, what a dialog leaves reachable, its generation, and presses through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "interface/screen_widgets.h"
#include "platform/pointer_router.h"
#include "platform/scroll_view.h"
#include "record/save_manager.h"
#include "support/game_fixture.h"

namespace {

using platform::ScreenWidget;
using platform::WidgetRole;

// Each lookup refreshes the list first and each press runs a frame afterwards, so a test reads the
// screen as it stands after its last action.
class ScreenWidgetsTest : public GameFixture {
 protected:
  // Starts every test on the gymnast selection. Tests of the main screen go on from there with
  // StartPlaying.
  void SetUp() override {
    GameFixture::SetUp();
    Start();
  }
  const platform::WidgetList& List() { return ScreenWidgets::instance->Refresh(); }
  // An unknown id fails the test but still returns an empty widget. That one is static, so the
  // reference stays valid after the return. Read a found widget before the next refresh, which may
  // rewrite the list.
  const ScreenWidget& Widget(const std::string& id) {
    const ScreenWidget* w = List().Find(id);
    if (!w) ADD_FAILURE() << id << " is not on the list";
    static const ScreenWidget none{};
    return w ? *w : none;
  }
  // Keeps the list's own order, so comparing the result checks the order of the widgets as well as
  // their presence.
  std::vector<std::string> Ids() {
    std::vector<std::string> ids;
    for (const ScreenWidget& w : List().widgets()) ids.push_back(w.id);
    return ids;
  }
  // Whether the widget's centre lies outside the view of the list that scrolls it.
  static bool OutOfItsList(const ScreenWidget& w) {
    // Walks up from the parent and judges by the nearest scrolling list. A widget with no such
    // ancestor cannot be scrolled away and counts as in view.
    for (const platform::Transform* t = w.object->transform.parent(); t; t = t->parent())
      if (auto* list = t->gameObject->GetComponent<platform::ScrollView>()) {
        // Canvas positions are measured from the canvas centre but widget rectangles from its
        // edge, so half the reference height is added. With a viewport 400 high, a widget whose
        // centre is more than 200 from the middle is out of view.
        const float middle = platform::Scene::CanvasPosition(list->gameObject).y + platform::kReferenceHeight / 2;
        return std::abs(w.rect.centre().y - middle) > list->viewport.y / 2;
      }
    return false;
  }
  // Returns whether the list accepted the press, which is not the same as the press having its
  // effect: a purchase that is refused for lack of energy still returns true.
  bool Press(const std::string& id) {
    const bool pressed = ScreenWidgets::instance->Press(id);
    Frame();
    return pressed;
  }
};

TEST_F(ScreenWidgetsTest, TheSelectionListsTheGymnastsThenEachStepsControls) {
  EXPECT_EQ(Ids(), (std::vector<std::string>{"Male_HP", "Female_HP"}));
  const ScreenWidget& female = Widget("Female_HP");
  EXPECT_EQ(female.Spoken(), "Female gymnast");
  // Its rectangle is where the camera shows the model: a tap at its centre picks it.
  const platform::Vec2 centre = female.rect.centre();
  platform::PointerRouter router;
  scene().input.pointerPosition = centre;
  scene().input.pointerDown = scene().input.pointerHeld = true;
  Frame();
  scene().input.pointerHeld = false;
  // The pick is not read at once: it gets 0.6 seconds to reach the record. Player 2 is the female
  // gymnast, player 1 the male one.
  Run(0.6);
  EXPECT_EQ(data().player, 2);

  EXPECT_EQ(Ids(), (std::vector<std::string>{"Button_ConfirmSelection", "SkinSlider"}));
  EXPECT_EQ(Widget("SkinSlider").role, WidgetRole::slider);
  EXPECT_TRUE(ScreenWidgets::instance->SetValue("SkinSlider", 0.5f));
  EXPECT_FLOAT_EQ(Widget("SkinSlider").value, 0.5f);
  EXPECT_EQ(Widget("Button_ConfirmSelection").Spoken(), "Confirm");
  // Moving the slider is only a preview as far as this test checks; the record is compared after
  // Confirm, which also replaces the slider with the outfit picker under the same button id.
  ASSERT_TRUE(Press("Button_ConfirmSelection"));
  EXPECT_FLOAT_EQ(data().skinColor, 0.5f);
  EXPECT_EQ(Ids(), (std::vector<std::string>{"Button_ConfirmSelection", "OutfitPicker"}));
  EXPECT_TRUE(ScreenWidgets::instance->SetValue("OutfitPicker", 0.f));
  ASSERT_TRUE(Press("Button_ConfirmSelection"));
  // The list sets a single number on the picker, its first coordinate. The second is expected at
  // 0.5, hence ColorAt(0, 0.5).
  EXPECT_EQ(data().outfitColor, platform::ColorPicker::ColorAt(0, 0.5f));
  EXPECT_TRUE(ui().Active(panel::upgrades));
}

TEST_F(ScreenWidgetsTest, PickingThroughTheListPicksAsATapDoesAndOnlyOnce) {
  ASSERT_TRUE(Press("Male_HP"));
  // The first pick closes the choice at once, before the 0.6 seconds have run, for the same
  // gymnast and for the other one.
  EXPECT_FALSE(Press("Male_HP"));
  EXPECT_FALSE(Press("Female_HP"));
  Run(0.6);
  EXPECT_EQ(data().player, 1);
}

TEST_F(ScreenWidgetsTest, TheMainScreenSaysEachMoveTabAndPriceInTheGamesWords) {
  StartPlaying();
  EXPECT_EQ(Widget("Button_Upgrades").Spoken(), "Upgrades tab, selected");
  EXPECT_EQ(Widget("Button_Boosts").Spoken(), "Boosts tab");
  EXPECT_EQ(Widget("Button_Upgrade_1").Spoken(), "Handstand, level 1 of 500, buy 1 for 1 energy");
  // Two different reasons for a lock: move 2 waits for a level of the move before it, while move 3
  // cannot be considered until move 2 is unlocked.
  EXPECT_EQ(Widget("Button_Upgrade_2").Spoken(), "Handstand Roll, locked, needs Handstand Level 10");
  EXPECT_EQ(Widget("Button_Upgrade_3").refused, "locked, unlock the previous move first");
  EXPECT_EQ(Widget("Button_Settings").name, "Settings");

  // Refused purchases say why, and a press still answers as a tap would (the refusal).
  data().currentEnergy = 0;
  // Both purses are emptied because the rows differ in what they cost: row 1 is refused for energy
  // and row 0 for gems.
  data().currency = 0;
  EXPECT_EQ(Widget("Button_Upgrade_1").Spoken(), "Handstand, level 1 of 500, buy 1 for 1 energy, not enough energy");
  EXPECT_EQ(Widget("Button_Upgrade_0").refused, "not enough gems");
  EXPECT_TRUE(Press("Button_Upgrade_1"));
  EXPECT_EQ(data().handstandLevel, 1);

  // The buy amount's words come from the price tag: the levels and their total.
  data().currentEnergy = 1000;
  ASSERT_TRUE(Press("Button_BuyAmount"));
  EXPECT_EQ(Widget("Button_BuyAmount").name, "Buy \u00D710");
  // Only the beginning is compared, so the test does not depend on the total price of ten levels.
  const std::string tenLevels = Widget("Button_Upgrade_1").name;
  EXPECT_TRUE(tenLevels.starts_with("Handstand, level 1 of 500, buy 10 for ")) << tenLevels;

  // Another tab: its rows replace the move rows.
  ASSERT_TRUE(Press("Button_Boosts"));
  EXPECT_EQ(Widget("Button_Boosts").checked, 1);
  EXPECT_EQ(Widget("Button_Upgrades").checked, 0);
  // Asks the list directly, because Widget would report the absence expected here as a failure.
  EXPECT_EQ(List().Find("Button_Upgrade_1"), nullptr);
  // The gems are still at 0 from above, so even a boost priced at 1 gem is refused.
  EXPECT_EQ(Widget("Button_Boost_1").refused, "not enough gems");
  EXPECT_EQ(Widget("Button_Boost_1").name, "Drink, +10% Energy, Lasts 30 sec, 1 gem");
}

TEST_F(ScreenWidgetsTest, EveryReachableWidgetInSightIsWhatATapAtItsCentreReaches) {
  StartPlaying();
  auto check = [&](const char* where) {
    int inSight = 0;
    for (const ScreenWidget& w : List().widgets()) {
      // Only buttons that can be pressed now are compared. With the settings open this leaves out
      // the main screen's buttons, which the panel covers.
      if (!w.reachable || w.role == WidgetRole::dialog || !w.object->GetComponent<platform::Button>()) continue;
      const platform::Vec2 c = w.rect.centre();
      if (OutOfItsList(w)) continue;
      platform::GameObject* hit = platform::PointerRouter::ClickableAt(scene(), c);
      // Counted so that the check cannot pass by skipping everything: more than five buttons must
      // really have been compared.
      ++inSight;
      EXPECT_EQ(hit, w.object) << where << ": " << w.id << " hits " << hit->name;
    }
    EXPECT_GT(inSight, 5) << where;
  };
  check("main screen");
  ASSERT_TRUE(Press("Button_Settings"));
  check("settings");
}

TEST_F(ScreenWidgetsTest, WithADialogOpenOnlyItsWidgetsCanBePressed) {
  StartPlaying();
  ASSERT_TRUE(Press("Button_Settings"));
  const ScreenWidget& dialog = Widget("Panel_Settings");
  EXPECT_EQ(dialog.role, WidgetRole::dialog);
  EXPECT_EQ(dialog.name, "Settings");
  int inDialog = 0;
  for (const ScreenWidget& w : List().widgets()) {
    if (w.role == WidgetRole::dialog) continue;
    // Holds in both directions: widgets of the panel must be reachable, and all others must not
    // be.
    EXPECT_EQ(w.reachable, w.dialog == "Panel_Settings") << w.id;
    inDialog += w.dialog == "Panel_Settings";
  }
  EXPECT_GT(inDialog, 10);
  // Returns false, unlike a purchase that is refused for its price: behind a dialog the press is
  // not delivered at all.
  EXPECT_FALSE(Press("Button_Upgrade_1"));
  EXPECT_EQ(data().handstandLevel, 1);

  // The settings' controls with their roles and states.
  EXPECT_EQ(Widget("Button_Setting_Vibration").Spoken(), "Vibration switch, on");
  ASSERT_TRUE(Press("Button_Setting_Vibration"));
  EXPECT_EQ(Widget("Button_Setting_Vibration").Spoken(), "Vibration switch, off");
  EXPECT_EQ(Widget("Button_Setting_SoundUp").role, WidgetRole::stepper);
  // The volume starts at 100%, so the step up has nowhere to go and its words say so.
  EXPECT_EQ(Widget("Button_Setting_SoundUp").Spoken(), "Sound volume up, 100%, at the highest");
  EXPECT_EQ(Widget("Button_NumberStyle_Standard").Spoken(), "Number style: Standard, selected");
  ASSERT_TRUE(Press("Button_Setting_TextSize"));
  EXPECT_EQ(Widget("Button_Setting_TextSize").Spoken(), "Text size: 125%");
  EXPECT_EQ(Widget("Button_SettingsTab_Settings").Spoken(), "Settings tab, selected");

  ASSERT_TRUE(Press("Button_Settings_Close"));
  EXPECT_EQ(List().Find("Panel_Settings"), nullptr);
  EXPECT_TRUE(Widget("Button_Upgrade_1").reachable);
}

// The Achievements page: its tab, and each look's button with whether it is worn and, while locked,
// what earns it.
TEST_F(ScreenWidgetsTest, TheLooksSayWhichIsWornAndWhatEarnsALockedOne) {
  StartPlaying();
  ASSERT_TRUE(Press("Button_Settings"));
  ASSERT_TRUE(Press("Button_SettingsTab_Achievements"));
  EXPECT_EQ(Widget("Button_SettingsTab_Achievements").Spoken(), "Achievements tab, selected");
  EXPECT_EQ(Widget("Button_SettingsTab_Save").Spoken(), "Save tab");
  EXPECT_EQ(Widget("Button_Look_Own").Spoken(), "Your colour outfit, selected");
  EXPECT_EQ(Widget("Button_Look_Sky").Spoken(), "Sky outfit, locked: win the level 1 tournament");
  // The look is earned by having passed level 1, so setting the level stands for the win. The game
  // then gets a little over a second to notice it before the look is pressed.
  data().currentLevel = 2;  // the level 1 tournament won
  Run(1.1);
  ASSERT_TRUE(Press("Button_Look_Sky"));
  // Unlocking alone does not put a look on; the press does, and it takes the selected state away
  // from the look worn before.
  EXPECT_EQ(Widget("Button_Look_Sky").Spoken(), "Sky outfit, selected");
  EXPECT_EQ(Widget("Button_Look_Own").Spoken(), "Your colour outfit");
}

TEST_F(ScreenWidgetsTest, TheGenerationGrowsOnlyWhenTheListSaysSomethingElse) {
  StartPlaying();
  const uint64_t start = List().generation();
  // Movement changes how widgets are drawn but not what the list says about them, so half a second
  // of it must leave the number alone.
  Run(0.5);  // the video button pulses, the gymnast performs
  EXPECT_EQ(List().generation(), start);
  // Asked twice in a row, because refreshing must not count as a change either.
  EXPECT_EQ(List().generation(), start);
  ASSERT_TRUE(Press("Button_Upgrade_1"));  // a new level, a new name
  const uint64_t bought = List().generation();
  // One purchase changes several words of the row, such as its level, but the number grows by
  // exactly one.
  EXPECT_EQ(bought, start + 1);
  // The first 23 characters end inside "500", which is enough to show level 2 without fixing the
  // new price.
  EXPECT_EQ(Widget("Button_Upgrade_1").name.substr(0, 23), "Handstand, level 2 of 5");
  EXPECT_EQ(List().generation(), bought);
}

}  // namespace
