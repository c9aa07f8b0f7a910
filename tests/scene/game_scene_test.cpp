// The built scene before it runs: every object the game names, every index the managers use,
// the references between them, and the layout rules the interface depends on.
#include "scene/game_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "economy/currency_manager.h"
#include "economy/offline_management.h"
#include "economy/xp_manager.h"
#include "interface/achievement_tracker.h"
#include "interface/announcer.h"
#include "interface/challenge_manager.h"
#include "interface/buttons.h"
#include "interface/effects.h"
#include "interface/game_settings.h"
#include "interface/keyboard_focus.h"
#include "interface/screen_widgets.h"
#include "interface/settings_panel.h"
#include "interface/skill.h"
#include "interface/sound_cues.h"
#include "interface/ui_manager.h"
#include "interface/ui_move.h"
#include "performance/animation_events.h"
#include "performance/animation_manager.h"
#include "performance/camera_follow_player.h"
#include "performance/clip_table.h"
#include "performance/game_scene_manager.h"
#include "performance/power_manager.h"
#include "performance/progress_bar_tournament.h"
#include "platform/scene.h"
#include "platform/scroll_view.h"
#include "record/catalogue.h"
#include "record/palette.h"
#include "record/save_manager.h"
#include "record/side_store.h"
#include "record/statistics.h"
#include "scene/scene_components.h"
#include "services/plugins_manager.h"

namespace {

using platform::GameObject;
using platform::Scene;
using platform::Vec2;
using platform::Vec3;

// The walk begins at the object's own transform, so an object counts as under itself; tests that
// ask whether a button is under its panel would also accept the panel itself. The object must not
// be null, because its transform is read before any check.
bool IsUnder(const GameObject* obj, const GameObject* ancestor) {
  // Climbing by parent links reaches an ancestor at any depth, and a root's null parent ends the
  // loop.
  for (const platform::Transform* t = &obj->transform; t; t = t->parent())
    if (t->gameObject == ancestor) return true;
  return false;
}

// Compares the whole string, so "10" does not match a label that reads "+10% Energy". With several
// equal labels the first one collected is returned, and null means there is none, which lets
// callers test the result directly.
const platform::Text* FindText(const GameObject* root, const std::string& text) {
  std::vector<platform::Text*> texts;
  root->GetComponentsInChildren<platform::Text>(texts);
  for (const platform::Text* t : texts)
    if (t->text == text) return t;
  return nullptr;
}

// A built scene that has not been loaded: no component has run yet.
class BuiltScene : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture for each test, so every test gets its own freshly built scene
  // and may not rely on changes made by another. The true passed in SceneOptions comes out as the
  // save manager's deleteSave, which the first test checks along with the opposite setting.
  BuiltScene() : scene(platform::Services{}) { BuildGameScene(scene, SceneOptions{true}); }

  // A missing object is recorded as a failure under its name, but the helper still returns null
  // and the test goes on. A caller that goes on to dereference the result relies on the object
  // being there.
  GameObject* Get(const std::string& name) {
    GameObject* o = scene.Find(std::string(name));
    EXPECT_NE(o, nullptr) << name;
    return o;
  }
  // Looks up the shared "Managers" object at each call and picks the component by type. That
  // object must exist, and a component that is not on it yields a null pointer, as the null checks
  // on dynamic_cast results do in the order test.
  template <typename T>
  T* Manager() {
    return scene.Find("Managers")->GetComponent<T>();
  }
  // Dereferences without a check, so a scene with no UIManager stops the tests here instead of
  // failing an expectation.
  UIManager& ui() { return *Manager<UIManager>(); }

  Scene scene;
};

// Pins both the place of the managers' object in the scene and the order of the components on it.
// Adding, removing or moving one manager shifts the indices after it, so the size and the lines
// below have to change together with the scene builder.
TEST_F(BuiltScene, ManagersAreCreatedFirstInWakingOrder) {
  ASSERT_FALSE(scene.objects().empty());
  GameObject* managers = scene.objects().front().get();
  EXPECT_EQ(managers->name, "Managers");
  const auto& c = managers->components();
  // This has to be an ASSERT: the checks below index up to 18 and would read past the end of a
  // shorter list.
  ASSERT_EQ(c.size(), 19u);
  // dynamic_cast gives null when the component at that index has another type, so a non-null
  // result proves the position as well as the presence of the manager.
  EXPECT_NE(dynamic_cast<SaveManager*>(c[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<Statistics*>(c[1].get()), nullptr);
  EXPECT_NE(dynamic_cast<SideStore*>(c[2].get()), nullptr);  // saves after the statistics counted at a pause
  EXPECT_NE(dynamic_cast<GameSettings*>(c[3].get()), nullptr);  // read once the record may have erased them
  EXPECT_NE(dynamic_cast<XPManager*>(c[4].get()), nullptr);
  EXPECT_NE(dynamic_cast<CurrencyManager*>(c[5].get()), nullptr);
  EXPECT_NE(dynamic_cast<UIManager*>(c[6].get()), nullptr);
  EXPECT_NE(dynamic_cast<AnimationManager*>(c[7].get()), nullptr);
  EXPECT_NE(dynamic_cast<PowerManager*>(c[8].get()), nullptr);
  EXPECT_NE(dynamic_cast<GameSceneManager*>(c[9].get()), nullptr);
  EXPECT_NE(dynamic_cast<OfflineManagement*>(c[10].get()), nullptr);
  EXPECT_NE(dynamic_cast<PluginsManager*>(c[11].get()), nullptr);
  EXPECT_NE(dynamic_cast<SoundCues*>(c[12].get()), nullptr);
  EXPECT_NE(dynamic_cast<SettingsPanel*>(c[13].get()), nullptr);
  EXPECT_NE(dynamic_cast<ScreenWidgets*>(c[14].get()), nullptr);
  EXPECT_NE(dynamic_cast<Announcer*>(c[15].get()), nullptr);
  EXPECT_NE(dynamic_cast<KeyboardFocus*>(c[16].get()), nullptr);
  EXPECT_NE(dynamic_cast<AchievementTracker*>(c[17].get()), nullptr);  // reads the side store each frame
  EXPECT_NE(dynamic_cast<ChallengeManager*>(c[18].get()), nullptr);
  EXPECT_TRUE(Manager<SaveManager>()->deleteSave);

  // A second scene built with the option off shows that deleteSave follows the option; with the
  // fixture's scene alone, a value fixed at true would pass too.
  Scene keep(platform::Services{});
  BuildGameScene(keep, SceneOptions{false});
  EXPECT_FALSE(keep.Find("Managers")->GetComponent<SaveManager>()->deleteSave);
}

TEST_F(BuiltScene, EveryCommandButtonIsAUniqueClickableControl) {
  // Counts scene objects by name, so that two objects sharing one button name are noticed; a
  // lookup by name alone returns a single object and would hide the duplicate. The rfind call with
  // position 0 is a test for the prefix, since it can match only at the start.
  std::map<std::string, int> count;
  for (const auto& o : scene.objects())
    if (o->name.rfind("Button_", 0) == 0) ++count[o->name];
  for (const auto& [name, command] : ButtonCommands()) {
    SCOPED_TRACE(name);
    // Indexing the map enters a zero for a name that was not counted, so a missing button shows up
    // as 0 against 1. The lookup below then ends the test before the null object is used.
    EXPECT_EQ(count[std::string(name)], 1);
    GameObject* o = scene.Find(std::string(name));
    ASSERT_NE(o, nullptr);
    EXPECT_NE(o->GetComponent<platform::Button>(), nullptr);
    EXPECT_NE(o->GetComponent<platform::Collider>(), nullptr);
    EXPECT_NE(o->GetComponent<Buttons>(), nullptr);
    EXPECT_NE(o->GetComponent<platform::Sprite>(), nullptr);
    EXPECT_TRUE(IsUnder(o, scene.Find("Canvas")));
  }
  // Nothing else goes by a command's prefix.
  EXPECT_EQ(count.size(), ButtonCommands().size());
}

TEST_F(BuiltScene, PanelsFillTheirSlots) {
  // The slot numbers are written out here instead of using the panel constants, so renumbering a
  // constant without moving its panel is caught. A slot below the count that is absent from this
  // map must hold null.
  const std::map<int, std::string> names = {
      {0, "Panel_TopBar"},        {1, "Panel_MainControls"},       {2, "Panel_Upgrades"},
      {3, "Panel_Skills"},        {4, "Panel_Boosts"},             {5, "Panel_StartHint"},
      {6, "Panel_OfflineEarnings"}, {7, "Panel_CharacterSelect"},  {8, "Panel_Prestige"},
      {9, "Panel_Tournament"},    {10, "Panel_GemReward"},         {11, "Panel_RewardNotification"},
      {12, "Panel_NewMove"},      {13, "Panel_Settings"},          {14, "Panel_Challenges"},
      {15, "Panel_RatePrompt"},
  };
  GameObject* canvas = Get("Canvas");
  for (int i = 0; i < panel::count; ++i) {
    SCOPED_TRACE(i);
    platform::Panel* p = ui().panels[i];
    auto it = names.find(i);
    // An unlisted slot is checked for null and then skipped, since there is no panel whose name or
    // parent could be compared.
    if (it == names.end()) {
      EXPECT_EQ(p, nullptr);
      continue;
    }
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->gameObject->name, it->second);
    EXPECT_TRUE(IsUnder(p->gameObject, canvas));
  }
  // Tab panels start at their shown or hidden alpha; the start hint goes with the main screen.
  EXPECT_EQ(ui().panels[panel::upgrades]->alpha, 1);
  EXPECT_EQ(ui().panels[panel::skills]->alpha, 0);
  EXPECT_EQ(ui().panels[panel::boosts]->alpha, 0);
  EXPECT_TRUE(IsUnder(ui().panels[panel::startHint]->gameObject, ui().panels[panel::controls]->gameObject));
  // Dialogs are drawn over the main screen.
  auto order = [&](int slot) {
    // The position among the canvas's direct children stands for the drawing order: a later child
    // is drawn over an earlier one.
    const auto& ch = canvas->transform.children();
    for (size_t i = 0; i < ch.size(); ++i)
      if (ch[i]->gameObject == ui().panels[slot]->gameObject) return static_cast<int>(i);
    // A panel that is not a direct child of the canvas has no position of its own here, and a
    // dialog in that state fails the comparisons below because -1 is greater than no index.
    return -1;
  };
  // Each dialog is compared with each screen, so no dialog may stand between two screens in the
  // child order.
  for (int dialog : {panel::offlineEarnings, panel::prestige, panel::gemReward, panel::rewardNotification,
                     panel::ratePrompt})
    for (int screen : {panel::topBar, panel::controls, panel::upgrades, panel::skills, panel::boosts,
                       panel::characterSelection, panel::tournament, panel::newMove})
      EXPECT_GT(order(dialog), order(screen)) << dialog << " " << screen;
  EXPECT_GT(order(panel::challenges), order(panel::settings));  // the list opens from the gear's panel
}

TEST_F(BuiltScene, UpgradeRowsFollowTheMoveTable) {
  UIManager& u = ui();
  // The lists have different lengths because they start at different moves: buttons, prices and
  // skill labels at move 0, names and levels at move 1, pointers and requirement rows at move 2.
  // Move 17 is therefore index 17, 16 and 15 respectively. The sizes are asserted first because
  // the loop indexes all of them.
  ASSERT_EQ(u.upgradeButtons.size(), 18u);
  ASSERT_EQ(u.upgradeLabels.size(), 18u);
  ASSERT_EQ(u.skillLabels.size(), 18u);
  ASSERT_EQ(u.skillNameLabels.size(), 17u);
  ASSERT_EQ(u.moveLevelLabels.size(), 17u);
  ASSERT_EQ(u.skillPointers.size(), 16u);
  ASSERT_EQ(u.moves.size(), 16u);
  for (int m = 0; m <= 17; ++m) {
    SCOPED_TRACE(m);
    ASSERT_NE(u.upgradeButtons[m], nullptr);
    ASSERT_NE(u.upgradeLabels[m], nullptr);
    ASSERT_NE(u.skillLabels[m], nullptr);
    GameObject* button = u.upgradeButtons[m]->gameObject;
    EXPECT_EQ(button->name, FindMove(m)->button);
    // The price label sits on its button, whose hit shape the tab panels switch off.
    EXPECT_EQ(u.upgradeLabels[m]->transform().parent(), &button->transform);
    EXPECT_NE(button->GetComponent<platform::Collider>(), nullptr);
    // Move 0 is left out: only from move 1 on is a button expected to carry a lock and the row a
    // name and level label.
    if (m >= 1) {
      ASSERT_GE(button->transform.childCount(), 2);
      // The lock is found by its position as the second child, so the order in which a button's
      // children are created matters.
      auto* lock = button->transform.GetChild(1)->gameObject->GetComponent<platform::Sprite>();
      ASSERT_NE(lock, nullptr);
      EXPECT_EQ(lock->shape, "lock");
      // Move 1 has a lock sprite that starts switched off, while moves 2 to 17 start with theirs
      // showing.
      EXPECT_EQ(lock->enabled(), m >= 2);
      ASSERT_NE(u.skillNameLabels[m - 1], nullptr);
      ASSERT_NE(u.moveLevelLabels[m - 1], nullptr);
    }
    if (m >= 2) {
      ASSERT_NE(u.skillPointers[m - 2], nullptr);
      EXPECT_EQ(u.skillPointers[m - 2]->shape, "pointer");
      ASSERT_NE(u.moves[m - 2], nullptr);
    }
  }
  EXPECT_EQ(u.upgradeLabels[0]->text, "1");
  EXPECT_EQ(u.upgradeButtons[0]->color, (platform::Color{1, 1, 1, 1}));
  // The colour is compared exactly, component by component, so the builder has to use these same
  // float values, not rounded ones.
  EXPECT_EQ(u.upgradeButtons[5]->color, (platform::Color{0.3333333f, 0.6039216f, 0.3490272f, 1}));
  // Name and level labels begin at move 1, so index 4 belongs to move 5 and index 16 to move 17.
  EXPECT_EQ(u.skillNameLabels[4]->text, "BACK HANDSPRING");
  EXPECT_EQ(u.moveLevelLabels[16]->text, "Level 1/500");
}

TEST_F(BuiltScene, RequirementLinesStateTheUnlockConditions) {
  struct Row {
    int moveNum;
    std::vector<std::string> lines;
  };
  // A sample of the table: one requirement, two requirements, and the last move, whose single line
  // names no particular move or level.
  const Row rows[] = {
      {2, {"Handstand Level 10"}},
      {3, {"Handstand Level 50", "Handstand Roll Level 20"}},
      {5, {"Roundoff Level 50", "Strength Level 10"}},
      {11, {"Double Back Tuck Level 200", "Balance Level 100"}},
      {16, {"Arabian Front Level 400", "Dedication Level 100"}},
      {17, {"All moves and skills Maxed"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.moveNum);
    // Requirement rows begin at move 2, so move 2 is index 0 and move 17 is index 15.
    UI_Move* row = ui().moves[r.moveNum - 2];
    // Asserting the count first keeps the loop below from indexing past a row that has fewer
    // labels than expected.
    ASSERT_EQ(row->requirements.size(), r.lines.size());
    for (size_t i = 0; i < r.lines.size(); ++i) {
      EXPECT_EQ(row->requirements[i]->text, r.lines[i]);
      EXPECT_EQ(row->requirements[i]->color, palette::kRequirement);
    }
  }
  // Every row has its placeholder and both icons.
  for (UI_Move* row : ui().moves) {
    ASSERT_NE(row->hiddenRequirement, nullptr);
    EXPECT_EQ(row->hiddenRequirement->text, "Unlock the previous move first");
    EXPECT_NE(row->energySprite, nullptr);
    EXPECT_NE(row->hiddenSprite, nullptr);
    EXPECT_GE(row->requirements.size(), 1u);
    EXPECT_LE(row->requirements.size(), 2u);
  }
}

TEST_F(BuiltScene, SkillButtonsAndBoostButtons) {
  ASSERT_EQ(ui().skills.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    Skill* s = ui().skills[i];
    ASSERT_NE(s, nullptr);
    // The skills list must stand in the same order as the Skills() table, because button name and
    // type are matched by index.
    EXPECT_EQ(s->gameObject->name, Skills()[i].button);
    EXPECT_EQ(s->skillType, Skills()[i].type);
    EXPECT_EQ(s->buttonSprite, s->gameObject->GetComponent<platform::Sprite>());
    ASSERT_NE(s->buttonLabel_Cost, nullptr);
    ASSERT_NE(s->label_Value, nullptr);
    // Each of the seven skills has exactly two requirement labels, unlike the move rows, which may
    // have one or two.
    ASSERT_EQ(s->requirements.size(), 2u);
    EXPECT_NE(s->requirements[0], nullptr);
    EXPECT_NE(s->requirements[1], nullptr);
    ASSERT_NE(s->buttonLock, nullptr);
    EXPECT_TRUE(IsUnder(s->gameObject, ui().panels[panel::skills]->gameObject));
  }
  ASSERT_EQ(ui().boostButtons.size(), 6u);
  // Boost names count from 1 and the list from 0, so "Button_Boost_6" is index 5; the card texts
  // below use the list's index.
  for (int b = 1; b <= 6; ++b) {
    platform::Sprite* button = ui().boostButtons[b - 1];
    EXPECT_EQ(button->gameObject->name, "Button_Boost_" + std::to_string(b));
    EXPECT_NE(button->gameObject->GetComponent<platform::Collider>(), nullptr);
    EXPECT_TRUE(IsUnder(button->gameObject, ui().panels[panel::boosts]->gameObject));
  }
  // The card states what the boost costs and does.
  EXPECT_NE(FindText(ui().boostButtons[5]->gameObject, "10"), nullptr);
  EXPECT_NE(FindText(ui().boostButtons[5]->gameObject, "+500% Energy"), nullptr);
  EXPECT_NE(FindText(ui().boostButtons[0]->gameObject, "+10% Energy"), nullptr);
  EXPECT_NE(FindText(ui().boostButtons[4]->gameObject, "Lasts 60 sec"), nullptr);
}

TEST_F(BuiltScene, TabsStartWithTheUpgradesSelected) {
  ASSERT_EQ(ui().menuButtons.size(), 3u);
  const char* names[] = {"Button_Upgrades", "Button_Skills", "Button_Boosts"};
  for (int i = 0; i < 3; ++i) {
    platform::Sprite* tab = ui().menuButtons[i];
    EXPECT_EQ(tab->gameObject->name, names[i]);
    ASSERT_GE(tab->transform().childCount(), 1);
    // A tab's first child is active just for the selected tab, so whatever is added to a tab later
    // must not take the place of child 0.
    EXPECT_EQ(tab->transform().GetChild(0)->gameObject->activeSelf(), i == 0);
    EXPECT_EQ(tab->color, i == 0 ? (platform::Color{0.14901961f, 0.1764706f, 0.25490198f, 1})
                                 : (platform::Color{0.16078432f, 0.21176471f, 0.34509805f, 1}));
  }
}

TEST_F(BuiltScene, ScreenReferencesAndTexts) {
  UIManager& u = ui();
  for (platform::Text* t : {u.sceneTitleLabel, u.awayText, u.rewardText, u.prestigeLabel, u.mainVideoRewardLabel,
                            u.cashOverTimeLabel})
    EXPECT_NE(t, nullptr);
  EXPECT_EQ(u.mainVideoRewardLabel->text, "1");
  EXPECT_EQ(u.cashOverTimeLabel->text, "0 Per Second");

  ASSERT_EQ(u.prestigeButtons.size(), 3u);
  EXPECT_EQ(u.prestigeButtons[prestige_button::yes]->name, "Button_Prestige_Yes");
  EXPECT_EQ(u.prestigeButtons[prestige_button::no]->name, "Button_Prestige_No");
  EXPECT_EQ(u.prestigeButtons[prestige_button::mainScreen]->name, "Button_Prestige");
  // The dialog moves its buttons by local x: they stand at +150 and -150 of a centred card.
  EXPECT_EQ(u.prestigeButtons[prestige_button::yes]->transform.localPosition.x, 150);
  EXPECT_EQ(u.prestigeButtons[prestige_button::no]->transform.localPosition.x, -150);
  // The card's centre has to lie at x 0 on the canvas; only then do the local positions of 150 and
  // -150 put the two buttons at equal distances from the middle of the screen.
  EXPECT_EQ(Scene::CanvasPosition(u.prestigeButtons[prestige_button::yes]->transform.parent()->gameObject).x, 0);

  ASSERT_EQ(u.activeTournamentUI.size(), 4u);
  EXPECT_NE(FindText(u.activeTournamentUI[tournament_ui::running], "Tap to start!"), nullptr);
  EXPECT_EQ(u.activeTournamentUI[tournament_ui::bonusButton]->name, "Button_Bonus");
  EXPECT_EQ(u.activeTournamentUI[tournament_ui::skipBonus]->name, "Button_SkipBonus");
  // The four objects sit inside the tournament panel, so showing or hiding that panel covers them
  // as well.
  for (GameObject* o : u.activeTournamentUI) EXPECT_TRUE(IsUnder(o, u.panels[panel::tournament]->gameObject));
  ASSERT_NE(u.tournamentProgressBar, nullptr);
  EXPECT_NE(u.tournamentProgressBar->gameObject->GetComponent<platform::ProgressBar>(), nullptr);
  EXPECT_TRUE(IsUnder(u.tournamentProgressBar->gameObject, u.panels[panel::tournament]->gameObject));

  ASSERT_EQ(u.rewardLabels.size(), 2u);
  EXPECT_TRUE(IsUnder(u.rewardLabels[reward_label::message]->gameObject, u.panels[panel::gemReward]->gameObject));
  ASSERT_EQ(u.skillUnlockText.size(), 2u);
  EXPECT_EQ(u.skillUnlockText[skill_unlock_text::heading]->text, "New Move Unlocked!");
  EXPECT_TRUE(
      IsUnder(u.skillUnlockText[skill_unlock_text::moveName]->gameObject, u.panels[panel::newMove]->gameObject));
  EXPECT_NE(FindText(u.panels[panel::rewardNotification]->gameObject,
                     "No video is available right now. Please try again later."), nullptr);
  EXPECT_TRUE(IsUnder(scene.Find("Button_Yes_Notify"), u.panels[panel::ratePrompt]->gameObject));
  EXPECT_TRUE(IsUnder(scene.Find("Button_CollectOfflineXP"), u.panels[panel::offlineEarnings]->gameObject));
  EXPECT_TRUE(IsUnder(u.awayText->gameObject, u.panels[panel::offlineEarnings]->gameObject));
  EXPECT_TRUE(IsUnder(u.prestigeLabel->gameObject, u.panels[panel::prestige]->gameObject));

  ASSERT_EQ(u.tutorialAssets.size(), 2u);
  EXPECT_NE(FindText(u.tutorialAssets[tutorial_asset::startHint], "Tap and hold to perform!"), nullptr);
  EXPECT_TRUE(IsUnder(u.tutorialAssets[tutorial_asset::startHint], u.panels[panel::startHint]->gameObject));
  EXPECT_NE(u.tutorialAssets[tutorial_asset::firstUpgrade]->GetComponent<AnimateButton>(), nullptr);
  // The hint for the first upgrade belongs to the row of move 1, which is reached as the parent of
  // that move's button, so it moves with the row when the list scrolls.
  EXPECT_TRUE(
      IsUnder(u.tutorialAssets[tutorial_asset::firstUpgrade], u.upgradeButtons[1]->transform().parent()->gameObject));

  ASSERT_EQ(u.upgradeArrows.size(), 3u);
  for (GameObject* arrow : u.upgradeArrows) EXPECT_NE(arrow->GetComponent<Blink>(), nullptr);
}

TEST_F(BuiltScene, EconomyAndMeterReferences) {
  XPManager* xp = Manager<XPManager>();
  EXPECT_NE(xp->xpLabel, nullptr);
  EXPECT_NE(xp->xpProgressBar, nullptr);

  CurrencyManager* c = Manager<CurrencyManager>();
  EXPECT_NE(c->currencyLabel, nullptr);
  EXPECT_NE(c->tournamentCurrencyLabel, nullptr);
  EXPECT_TRUE(IsUnder(c->tournamentCurrencyLabel->gameObject, ui().panels[panel::tournament]->gameObject));
  EXPECT_NE(c->currencySpawnPoint, nullptr);
  ASSERT_NE(c->confettiFX, nullptr);
  // The effect starts inactive, yet its renderers must still be found by the search below.
  EXPECT_FALSE(c->confettiFX->activeSelf());
  std::vector<platform::Renderer*> confetti;
  c->confettiFX->GetComponentsInChildren<platform::Renderer>(confetti);
  // Without this check an effect with no renderers would pass the loop below without testing
  // anything.
  ASSERT_FALSE(confetti.empty());
  for (auto* r : confetti) EXPECT_EQ(r->mesh, "confetti");
  // The gems are built in advance and start inactive, each with its own lifetime component. Ten is
  // a lower bound, so more may be added without changing the test.
  ASSERT_GE(c->tournamentCurrency.size(), 10u);
  for (platform::Rigidbody* gem : c->tournamentCurrency) {
    EXPECT_FALSE(gem->gameObject->activeSelf());
    auto* lifetime = gem->gameObject->GetComponent<DestroyOverTime>();
    ASSERT_NE(lifetime, nullptr);
    EXPECT_EQ(lifetime->destroyTime, 2.5f);
    EXPECT_FALSE(lifetime->destroy);
    ASSERT_NE(gem->gameObject->GetComponent<platform::Renderer>(), nullptr);
    EXPECT_EQ(gem->gameObject->GetComponent<platform::Renderer>()->mesh, "gem");
  }

  PowerManager* power = Manager<PowerManager>();
  ASSERT_NE(power->needle, nullptr);
  ASSERT_NE(power->powerMeter, nullptr);
  EXPECT_NE(power->countdownDisplay, nullptr);
  EXPECT_NE(power->countdownText, nullptr);
  // The needle and the meter share a parent; the body covers the needle's travel -75..675.
  platform::Transform& needle = power->needle->transform();
  // The checks below compare local positions of the needle and the meter, which means something
  // only while both have the same parent.
  EXPECT_EQ(needle.parent(), power->powerMeter->transform.parent());
  EXPECT_EQ(needle.localPosition.y, -75);
  EXPECT_EQ(needle.localPosition.x, power->powerMeter->transform.localPosition.x);
  auto* body = power->powerMeter->GetComponent<platform::Sprite>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->shape, "meter");
  EXPECT_EQ(needle.gameObject->GetComponent<platform::Sprite>()->shape, "needle");
  // The sprite is centred on its position, so its edges are half its height away. A body 800 high
  // centred at y 300 would give exactly -100 and 700, and each edge may be 30 off.
  const float bottom = power->powerMeter->transform.localPosition.y - body->size.y / 2;
  const float top = power->powerMeter->transform.localPosition.y + body->size.y / 2;
  EXPECT_NEAR(bottom, -100, 30);
  EXPECT_NEAR(top, 700, 30);
}

TEST_F(BuiltScene, TheThreeDimensionalSet) {
  GameSceneManager* stage = Manager<GameSceneManager>();
  ASSERT_EQ(stage->backdrops.size(), 5u);
  // Mesh names count from 1, so index 0 must be "backdrop_1" and index 4 "backdrop_5".
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(stage->backdrops[i]->GetComponent<platform::Renderer>()->mesh, "backdrop_" + std::to_string(i + 1));
  ASSERT_NE(stage->equipment, nullptr);
  ASSERT_NE(stage->tournamentAssets, nullptr);
  std::vector<platform::Renderer*> apparatus;
  stage->equipment->GetComponentsInChildren<platform::Renderer>(apparatus);
  std::vector<std::string> meshes;
  for (auto* r : apparatus) meshes.push_back(r->mesh);
  for (const char* m : {"beam", "vault", "bars"}) EXPECT_NE(std::find(meshes.begin(), meshes.end(), m), meshes.end()) << m;

  int figures = 0;
  // Goes through direct children only and counts those with an animator; other objects of the
  // tournament set are passed over.
  for (platform::Transform* child : stage->tournamentAssets->transform.children()) {
    if (auto* a = child->gameObject->GetComponent<platform::Animator>()) {
      // Compares addresses, so every figure has to point at the one shared controller and not at a
      // copy of it. The gymnasts below are held to the same rule with their own controller.
      EXPECT_EQ(a->controller, &FigureController());
      EXPECT_EQ(child->gameObject->GetComponent<platform::Renderer>()->mesh, "figure");
      ++figures;
    }
  }
  EXPECT_GE(figures, 3);
  ASSERT_NE(ui().floor, nullptr);
  EXPECT_FALSE(IsUnder(ui().floor, stage->equipment));  // the floor stays for the tournament
  // Centre height plus half the vertical scale gives the floor's top, 0.05, the same height at
  // which both gymnasts are expected to stand. Changing the floor's thickness means moving its
  // centre too.
  EXPECT_NEAR(ui().floor->transform.position().y + ui().floor->transform.localScale.y / 2, 0.05f, 1e-6f);

  AnimationManager* anim = Manager<AnimationManager>();
  ASSERT_EQ(anim->anims.size(), 2u);
  // Index 0 is male and index 1 female, in step with the animators' list; the check that renderer
  // and animator share an object catches a swapped pair.
  platform::Renderer* rends[2] = {anim->playerRend_Male, anim->playerRend_Female};
  const char* meshNames[2] = {"gymnast_male", "gymnast_female"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    platform::Animator* a = anim->anims[i];
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->controller, &GymnastController());
    EXPECT_NE(a->gameObject->GetComponent<AnimationEvents>(), nullptr);
    ASSERT_NE(rends[i], nullptr);
    EXPECT_EQ(rends[i]->gameObject, a->gameObject);
    EXPECT_EQ(rends[i]->mesh, meshNames[i]);
    EXPECT_EQ(rends[i]->materials.size(), 2u);
    EXPECT_NEAR(a->transform().position().x, -0.25f, 1e-6f);
    EXPECT_NEAR(a->transform().position().y, 0.05f, 1e-6f);
  }

  ASSERT_NE(scene.mainCamera, nullptr);
  EXPECT_NE(scene.mainCamera->gameObject->GetComponent<CameraFollowPlayer>(), nullptr);
  EXPECT_EQ(scene.mainCamera->fieldOfView, 60);
  EXPECT_NEAR(scene.mainCamera->transform().position().y, 0.4f, 1e-6f);
  EXPECT_NEAR(scene.mainCamera->transform().position().z, -1.5f, 1e-6f);
  // A forward z of 1 means the camera looks straight along the positive z axis, with no tilt, from
  // its place at z -1.5.
  EXPECT_NEAR(scene.mainCamera->transform().forward().z, 1, 1e-6f);
}

// The point of the screen (reference units, origin bottom left) where a camera sees `world`.
Vec2 ScreenPoint(const platform::Camera& cam, Vec3 world) {
  const glm::vec4 clip = cam.ProjectionMatrix() * cam.ViewMatrix() * glm::vec4(world, 1);
  // The division by w applies the perspective. The point must lie in front of the camera: behind
  // it w is negative and the result is mirrored.
  const Vec3 ndc = Vec3(clip) / clip.w;
  // Maps -1..1 to the reference screen of 1080 by 1920: an x of 0 becomes 540, and 1 becomes 1080.
  return {(ndc.x + 1) * 0.5f * 1080, (ndc.y + 1) * 0.5f * 1920};
}

TEST_F(BuiltScene, TheModelsCanBePickedThroughThePickCamera) {
  ASSERT_NE(ui().uiCam, nullptr);
  ASSERT_EQ(ui().charSelectCharacters.size(), 2u);
  const char* names[] = {"Male_HP", "Female_HP"};
  float screenX[2];
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(names[i]);
    GameObject* model = ui().charSelectCharacters[i];
    EXPECT_EQ(model->name, names[i]);
    // The layer number must agree with the ray masks below, where 1 << 5 selects just this layer.
    EXPECT_EQ(model->layer, 5);
    EXPECT_FALSE(IsUnder(model, scene.Find("Canvas")));
    auto* r = model->GetComponentInChildren<platform::Renderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_GE(r->materials.size(), 2u);

    // A tap on the model's middle hits its own hit shape, on the pick layer only.
    const Vec2 p = ScreenPoint(*ui().uiCam, model->transform.position() + Vec3(0, 0.5f, 0));
    // Kept until after the loop, where the two models are compared with the middle of the screen,
    // 540.
    screenX[i] = p.x;
    EXPECT_GT(p.x, 0);
    EXPECT_LT(p.x, 1080);
    EXPECT_GT(p.y, 0);
    EXPECT_LT(p.y, 1920);
    platform::RaycastHit hit;
    // The length of 1e30 leaves the ray practically unlimited, so only the mask and the hit shapes
    // decide what is struck.
    ASSERT_TRUE(scene.Raycast(ui().uiCam->ScreenPointToRay(p), 1e30f, 1 << 5, &hit));
    EXPECT_EQ(hit.collider->gameObject, model);
    // The inverted mask takes in every layer except 5. Nothing may be hit there, or a tap meant
    // for a model could find another object.
    EXPECT_FALSE(scene.Raycast(ui().uiCam->ScreenPointToRay(p), 1e30f, ~(1 << 5), nullptr));
  }
  // Side by side: male on the left.
  EXPECT_LT(screenX[0], 540);
  EXPECT_GT(screenX[1], 540);
  // Only the title shows before the pick; the stage leaves with the panel.
  const auto& assets = ui().characterSelectAssets;
  ASSERT_EQ(assets.size(), 5u);
  EXPECT_NE(assets[1]->GetComponent<platform::Slider>(), nullptr);
  ASSERT_NE(assets[2]->GetComponent<platform::Text>(), nullptr);
  EXPECT_EQ(assets[2]->GetComponent<platform::Text>()->text, "Choose Your Gymnast");
  EXPECT_NE(assets[3]->GetComponent<platform::ColorPicker>(), nullptr);
  EXPECT_TRUE(IsUnder(scene.Find("Button_ConfirmSelection"), assets[0]));
  // Index 2, the title, is left out because it is the one asset that is not expected to start
  // inactive.
  for (int i : {0, 1, 3, 4}) EXPECT_FALSE(assets[i]->activeSelf()) << i;
  auto* link = ui().panels[panel::characterSelection]->gameObject->GetComponent<CompanionObject>();
  ASSERT_NE(link, nullptr);
  // The models are outside the canvas, so hiding the panel cannot reach them through the
  // hierarchy; the link names the separate object that holds them.
  EXPECT_TRUE(IsUnder(ui().charSelectCharacters[0], link->companion));
}

TEST_F(BuiltScene, CanvasAndEffects) {
  GameObject* canvas = Get("Canvas");
  EXPECT_EQ(canvas->transform.parent(), nullptr);
  EXPECT_NE(canvas->GetComponent<platform::Canvas>(), nullptr);
  EXPECT_NE(canvas->GetComponent<TakeSS>(), nullptr);
  // At this scale the 1080 by 1920 screen measures 2.16 by 3.84 world units.
  EXPECT_FLOAT_EQ(canvas->transform.localScale.x, 0.002f);
  EXPECT_GT(glm::length(canvas->transform.position()), 100);
  ASSERT_GE(canvas->transform.childCount(), 1);
  // The interface camera is read as child 0, so it has to be created on the canvas before any
  // panel.
  auto* uiCamera = canvas->transform.GetChild(0)->gameObject->GetComponent<platform::Camera>();
  ASSERT_NE(uiCamera, nullptr);
  EXPECT_FLOAT_EQ(uiCamera->aspect, 1080.f / 1920.f);

  EXPECT_NE(Get("Button_Video")->GetComponent<AnimateButton>(), nullptr);
  EXPECT_NE(Get("Button_Prestige")->GetComponent<Tween_Button>(), nullptr);
  std::vector<ScaleUI*> widened;
  ui().panels[panel::topBar]->gameObject->GetComponentsInChildren<ScaleUI>(widened);
  ASSERT_EQ(widened.size(), 1u);
  // The stretched sprite is centred, so its new width stays on the screen.
  EXPECT_EQ(Scene::CanvasPosition(widened[0]->gameObject).x, 0);
}

// Every drawn widget lies on the screen, the scrolled lists' rows within the screen's width.
TEST_F(BuiltScene, WidgetsStayOnTheScreen) {
  // Rows in these lists may lie above or below the screen until they are scrolled into view, so
  // their contents are excused from the height check but not from the width check.
  GameObject* lists[] = {Get("UpgradeList"), Get("SkillList"), Get("Achievements_List")};
  int checked = 0;
  for (const auto& o : scene.objects()) {
    const platform::Graphic* g = o->GetComponent<platform::Graphic>();
    if (!g) continue;
    SCOPED_TRACE(o->name);
    const Vec2 c = Scene::CanvasPosition(o.get());
    // Canvas positions are measured from the screen's centre, so the distance to the outer edge is
    // the centre's offset plus half the width. A widget 280 wide at x 400 reaches exactly 540; 2
    // units of slack are allowed.
    EXPECT_LE(std::fabs(c.x) + g->size.x / 2, 540 + 2);
    if (std::none_of(std::begin(lists), std::end(lists), [&](GameObject* l) { return IsUnder(o.get(), l); })) {
      EXPECT_LE(std::fabs(c.y) + g->size.y / 2, 960 + 2);
    }
    ++checked;
  }
  // Guards against a loop that passes because it found few or no graphics to test.
  EXPECT_GT(checked, 200);
}

TEST_F(BuiltScene, TheUpgradeListStartsAtItsTop) {
  auto* view = Get("UpgradeViewport")->GetComponent<platform::ScrollView>();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->content, Get("UpgradeList"));
  EXPECT_TRUE(IsUnder(view->gameObject, ui().panels[panel::upgrades]->gameObject));
  // Row 0 inside the viewport, the last row below it, and the list long enough to reach it.
  const float centre = Scene::CanvasPosition(view->gameObject).y;
  // The viewport is centred on its object and y grows upwards, so the top edge is the larger
  // value.
  const float top = centre + view->viewport.y / 2, bottom = centre - view->viewport.y / 2;
  auto rowY = [&](int m) { return Scene::CanvasPosition(ui().upgradeButtons[m]->gameObject).y; };
  // The list's origin is its top edge and its rows run downwards from it, so the two tops coincide
  // while nothing has been scrolled.
  EXPECT_FLOAT_EQ(Scene::CanvasPosition(view->content).y, top);
  EXPECT_LT(rowY(0), top);
  EXPECT_GT(rowY(0), bottom);
  EXPECT_LT(rowY(17), bottom);
  // Half of a row's height, needed because rowY gives the centre of a button and the list must
  // reach the lower edge of the last row.
  const float rowHalf = 75;
  // The content must reach the last row's bottom, with at most 40 units to spare. If that row's
  // centre were 2700 below the top, a height from 2775 to 2815 would pass; less would cut the row
  // off, more would scroll into empty space.
  EXPECT_GE(view->contentHeight, top - rowY(17) + rowHalf);
  EXPECT_LE(view->contentHeight, top - rowY(17) + rowHalf + 40);
  // The rows fill the viewport's width.
  EXPECT_LE(ui().upgradeButtons[1]->transform().parent()->gameObject->GetComponentInChildren<platform::Sprite>()->size.x,
            view->viewport.x);
}

}  // namespace
