// The button dispatcher: its three stages under pause and panel states, the tabs, and the
// commands of the general stage.
#include <gtest/gtest.h>

#include "economy/currency_manager.h"
#include "economy/xp_manager.h"
#include "interface/buttons.h"
#include "platform/stores.h"
#include "services/local_services.h"
#include "services/plugins_manager.h"
#include "support/game_fixture.h"

namespace {

// Clicks buttons by object name and checks which commands get through, depending on the shown
// panel, the time scale and the price. A name is looked up in the command table for upgrades,
// skills and boosts; tabs and dialogs have names of their own. Upgrade and skill commands need
// their panel shown and the game running. A pause is a time scale of 0.0001, not 0, and the tests
// that set it by hand put it back to 1. Panel visibility is read through Shown for the tabs and
// through Active for dialogs.
const platform::Color kSelectedTab{0.14901961f, 0.1764706f, 0.25490198f, 1};
const platform::Color kUnselectedTab{0.16078432f, 0.21176471f, 0.34509805f, 1};

class DispatcherTest : public ChosenGymnastFixture {
 protected:
  // 1000 energy pays for several early handstand levels but for exactly one level of strength.
  void SetUp() override {
    ChosenGymnastFixture::SetUp();
    data().currentEnergy = 1000;
  }
  // The running total of haptics; tests compare it before and after a click.
  size_t Haptics() { return host().local().hapticsPlayed().size(); }
  // Relies on the marker being the first child of the tab button.
  bool MarkerShown(int tab) { return ui().menuButtons[tab]->transform().GetChild(0)->gameObject->activeSelf(); }
};

// Needs no running game, since the table can be searched on its own.
TEST(ButtonCommandTable, NamesResolveExactlyToTheirRows) {
  using Kind = ButtonCommand::Kind;
  struct Case {
    const char* name;
    Kind kind;
    int number;
  };
  for (const Case& c : {Case{"Button_Upgrade_0", Kind::upgrade, 0}, Case{"Button_Upgrade_17", Kind::upgrade, 17},
                        Case{"Button_Skill_Focus", Kind::skill, 5}, Case{"Button_Boost_6", Kind::boost, 6}}) {
    const ButtonCommand* command = FindButtonCommand(c.name);
    ASSERT_NE(command, nullptr) << c.name;
    EXPECT_EQ(command->kind, c.kind) << c.name;
    EXPECT_EQ(command->number, c.number) << c.name;
  }
  // Matching is exact: a different case, a trailing space, a missing number or a number out of
  // range finds no row.
  for (const char* near : {"button_upgrade_1", "Button_Upgrade_1 ", "Button_Upgrade_18", "Button_Upgrade_",
                           "Button_Skill_focus", "Button_Boost_0"})
    EXPECT_EQ(FindButtonCommand(near), nullptr) << near;
}

TEST_F(DispatcherTest, UpgradeClicksActOnlyWithTheUpgradesPanelShownAndTheGameRunning) {
  struct Case {
    float upgradesAlpha;
    float timeScale;
    bool upgrades;  // whether the click buys and gives a haptic
  };
  // All four combinations of panel and pause are tried, and only the first, shown and running, may
  // buy.
  const Case cases[] = {{1, 1, true}, {0, 1, false}, {1, 0.0001f, false}, {0, 0.0001f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "alpha " << c.upgradesAlpha << " scale " << c.timeScale);
    ui().SetAlpha(panel::upgrades, c.upgradesAlpha);
    scene().time.timeScale = c.timeScale;
    const int level = data().handstandLevel;
    // Read again for each case, because the first one raises both the level and the haptic count.
    const size_t haptics = Haptics();
    ClickAnyway("Button_Upgrade_1");
    EXPECT_EQ(data().handstandLevel, level + (c.upgrades ? 1 : 0));
    EXPECT_EQ(Haptics(), haptics + (c.upgrades ? 1 : 0));
  }
  scene().time.timeScale = 1;
}

TEST_F(DispatcherTest, AnyClickOnTheShownUpgradesPanelGivesASelectionHaptic) {
  ui().SetAlpha(panel::upgrades, 1);
  const size_t haptics = Haptics();
  // This button buys nothing, so the one haptic comes from clicking while the upgrades panel is
  // shown. Opening the boosts then hides that panel and moves the tab colour and marker.
  Click("Button_Boosts");
  EXPECT_EQ(Haptics(), haptics + 1);
  EXPECT_TRUE(ui().Shown(panel::boosts));
  EXPECT_FALSE(ui().Shown(panel::upgrades));
  EXPECT_EQ(ui().menuButtons[menu_button::boosts]->color, kSelectedTab);
  EXPECT_TRUE(MarkerShown(menu_button::boosts));
  EXPECT_EQ(ui().menuButtons[menu_button::upgrades]->color, kUnselectedTab);
}

TEST_F(DispatcherTest, SkillClicksActOnlyWithTheSkillsPanelShown) {
  // The skills panel is still closed, so strength stays at 1 although the energy would suffice.
  ClickAnyway("Button_Skill_Strength");
  EXPECT_EQ(data().strength, 1);
  Click("Button_Skills");
  EXPECT_TRUE(ui().Shown(panel::skills));
  EXPECT_TRUE(MarkerShown(menu_button::skills));
  ClickAnyway("Button_Skill_Strength");
  EXPECT_EQ(data().strength, 2);
  scene().time.timeScale = 0.0001f;
  // Level 2 costs 2000, so with this balance only the pause can hold the purchase back.
  data().currentEnergy = 100000;
  ClickAnyway("Button_Skill_Strength");
  EXPECT_EQ(data().strength, 2);
  scene().time.timeScale = 1;
}

TEST_F(DispatcherTest, TheSkillsTabIsDebouncedAndBlockedByTheOfflineMessageAndTheTournament) {
  Click("Button_Skills");
  EXPECT_TRUE(ui().Shown(panel::skills));
  ClickAnyway("Button_Skills");  // within 0.25 s
  EXPECT_TRUE(ui().Shown(panel::skills));
  // 0.3 s is past the 0.25 s window, so the next click counts and closes the panel.
  Run(0.3);
  Click("Button_Skills");
  EXPECT_FALSE(ui().Shown(panel::skills));
  // Lets the window pass again; otherwise the debounce, not the offline message, could explain the
  // ignored click.
  Run(0.3);
  ui().SetActive(panel::offlineEarnings, true);
  ClickAnyway("Button_Skills");
  EXPECT_FALSE(ui().Shown(panel::skills));
  ui().SetActive(panel::offlineEarnings, false);
  // The offline message is gone by now, so the tournament alone blocks the tabs.
  ui().SetActive(panel::tournament, true);
  ClickAnyway("Button_Skills");
  ClickAnyway("Button_Upgrades");
  ClickAnyway("Button_Boosts");
  EXPECT_FALSE(ui().Shown(panel::skills));
  EXPECT_FALSE(ui().Shown(panel::boosts));
  ui().SetActive(panel::tournament, false);
}

TEST_F(DispatcherTest, TheUpgradesTabTogglesAndShowsTheFirstUpgradeHintAtHandstandLevelOne) {
  // Starts hidden, so that the first click on the toggle opens the panel.
  ui().SetAlpha(panel::upgrades, 0);
  Click("Button_Upgrades");
  EXPECT_TRUE(ui().Shown(panel::upgrades));
  EXPECT_TRUE(ui().tutorialAssets[tutorial_asset::firstUpgrade]->activeSelf());
  EXPECT_EQ(ui().menuButtons[menu_button::upgrades]->color, kSelectedTab);
  Click("Button_Upgrade_1");  // the first upgrade records the tutorial step
  EXPECT_TRUE(scene().services.prefs->HasKey("Tutorial_1"));
  EXPECT_FALSE(ui().tutorialAssets[tutorial_asset::firstUpgrade]->activeSelf());
  // The same button closes the panel again, with no Run in between, unlike the skills tab.
  Click("Button_Upgrades");
  EXPECT_FALSE(ui().Shown(panel::upgrades));
  EXPECT_EQ(ui().menuButtons[menu_button::upgrades]->color, kUnselectedTab);
}

TEST_F(DispatcherTest, BoostButtonsNeedTheirPrice) {
  ui().SetAlpha(panel::upgrades, 0);  // no selection haptic of the upgrades panel
  // Boost 6 costs 10 gems: 9 buys nothing and 10 leaves exactly 0.
  data().currency = 9;
  ClickAnyway("Button_Boost_6");
  EXPECT_FALSE(XPManager::instance->boost6Active);
  data().currency = 10;
  const size_t haptics = Haptics();
  ClickAnyway("Button_Boost_6");
  EXPECT_TRUE(XPManager::instance->boost6Active);
  EXPECT_EQ(data().currency, 0);
  EXPECT_EQ(Haptics(), haptics + 1);
}

TEST_F(DispatcherTest, PrestigeButtonsUnderThePrestigeDialogsPause) {
  ui().prestigeButtons[prestige_button::mainScreen]->SetActive(true);
  // While the game is paused, the button that opens the dialog is ignored.
  scene().time.timeScale = 0.0001f;
  ClickAnyway("Button_Prestige");
  EXPECT_FALSE(ui().Active(panel::prestige));
  scene().time.timeScale = 1;
  Click("Button_Prestige");
  EXPECT_TRUE(ui().Active(panel::prestige));
  EXPECT_FLOAT_EQ(scene().time.timeScale, 0.0001f);
  // The dialog has paused the game itself, yet its own buttons must still work, or the player
  // could never leave it. Declining restores the time scale to 1.
  Click("Button_Prestige_No");
  EXPECT_FALSE(ui().Active(panel::prestige));
  EXPECT_EQ(scene().time.timeScale, 1.f);
  EXPECT_TRUE(ui().prestigeButtons[prestige_button::mainScreen]->activeSelf());
}

TEST_F(DispatcherTest, TheRatePromptOpensTheStoreLinkAndStaysOpenUntilNo) {
  ui().SetActive(panel::ratePrompt, true);
  Click("Button_Yes_Notify");
  ASSERT_FALSE(host().app().openedUrls.empty());
  EXPECT_EQ(host().app().openedUrls.back(), "market://details?id=" TUMBLE_PACKAGE_ID);
  // Only the No button closes the prompt, even after the link was opened.
  EXPECT_TRUE(ui().Active(panel::ratePrompt));
  Click("Button_No_Notify");
  EXPECT_FALSE(ui().Active(panel::ratePrompt));
}

TEST_F(DispatcherTest, CollectingTheGemRewardOpensTheBoostsPanelOrTogglesItShut) {
  data().currency = 3;
  // Showing the reward pauses the game and adds nothing yet; the gems arrive on collecting, 3 + 5
  // = 8.
  ui().DisplayReward("Here", 5);
  EXPECT_FLOAT_EQ(scene().time.timeScale, 0.0001f);
  EXPECT_EQ(ui().rewardLabels[reward_label::amount]->text, "x 5");
  Click("Button_CollectReward");
  EXPECT_EQ(data().currency, 8);
  EXPECT_EQ(scene().time.timeScale, 1.f);
  EXPECT_TRUE(ui().Shown(panel::boosts));
  EXPECT_FALSE(ui().Active(panel::gemReward));
  ui().DisplayReward("Again", 1);
  // Collecting toggles the boosts panel, so with the panel still open from the first reward the
  // second one closes it.
  Click("Button_CollectReward");
  EXPECT_FALSE(ui().Shown(panel::boosts));
}

TEST_F(DispatcherTest, AnUnknownNameDoesNothing) {
  platform::GameObject* stray = scene().CreateObject("Button_upgrade_1");  // wrong case
  stray->AddComponent<platform::Button>();
  stray->AddComponent<Buttons>();
  // With the upgrades panel shown and the game running, the name is the only thing that can stop a
  // purchase.
  ui().SetAlpha(panel::upgrades, 1);
  const int level = data().handstandLevel;
  platform::Scene::Click(stray);
  EXPECT_EQ(data().handstandLevel, level);
}

}  // namespace
