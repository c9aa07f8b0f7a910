// The built scene running in the headless host: the character pick through the real pointer, the
// previews wired to the slider and picker, taps landing on the controls of each screen, dialogs
// blocking what is under them, and a tournament played through.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "economy/currency_manager.h"
#include "economy/xp_manager.h"
#include "interface/ui_manager.h"
#include "performance/animation_manager.h"
#include "platform/datetime.h"
#include "platform/scene.h"
#include "platform/scroll_view.h"
#include "support/game_fixture.h"

namespace {

using platform::GameObject;
using platform::Scene;
using platform::Vec2;
using platform::Vec3;

Vec2 ScreenPoint(const platform::Camera& cam, Vec3 world) {
  const glm::vec4 clip = cam.ProjectionMatrix() * cam.ViewMatrix() * glm::vec4(world, 1);
  const Vec3 ndc = Vec3(clip) / clip.w;
  return {(ndc.x + 1) * 0.5f * 1080, (ndc.y + 1) * 0.5f * 1920};
}

class ScenePlay : public GameFixture {
 protected:
  // What a tap at the centre of the named control would reach (input coordinates: bottom left).
  GameObject* HitAtCentreOf(const std::string& name) {
    GameObject* o = scene().Find(name);
    EXPECT_NE(o, nullptr) << name;
    if (!o) return nullptr;
    return scene().HitTestUI(Scene::CanvasPosition(o) + Vec2(540, 960));
  }
  void ExpectReachable(const std::vector<std::string>& names) {
    for (const std::string& n : names) {
      GameObject* hit = HitAtCentreOf(n);
      EXPECT_EQ(hit ? hit->name : std::string("nothing"), n);
    }
  }
  // Nothing answers a tap on the control: a dialog's backdrop swallows it.
  void ExpectBlocked(const std::vector<std::string>& names) {
    for (const std::string& n : names) EXPECT_EQ(HitAtCentreOf(n), nullptr) << n;
  }
  // The tap reaches something other than the control (or nothing).
  void ExpectCovered(const std::vector<std::string>& names) {
    for (const std::string& n : names) {
      GameObject* hit = HitAtCentreOf(n);
      EXPECT_TRUE(hit == nullptr || hit->name != n) << n;
    }
  }
  // A real finger on a point of the screen for one frame.
  void TapAt(Vec2 p) {
    scene().input.pointerPosition = p;
    Press();
    Release();
  }
  GameObject* Stage() { return scene().Find("CharacterSelectStage"); }
};

TEST_F(ScenePlay, ANewPlayerPicksAndDressesAGymnast) {
  Start();
  Run(0.2);
  ASSERT_TRUE(ui().Active(panel::characterSelection));
  EXPECT_TRUE(Stage()->activeInHierarchy());
  for (int p : {panel::topBar, panel::controls, panel::upgrades}) EXPECT_FALSE(ui().Active(p)) << p;
  for (platform::Animator* a : AnimationManager::instance->anims) EXPECT_FALSE(a->gameObject->activeInHierarchy());

  GameObject* hint = scene().Find("CharacterSelect_PickHint");
  EXPECT_TRUE(hint->activeInHierarchy());

  // A tap on the female model, through the pick camera.
  GameObject* female = scene().Find("Female_HP");
  TapAt(ScreenPoint(*ui().uiCam, female->transform.position() + Vec3(0, 0.5f, 0)));
  Run(0.6);
  EXPECT_FALSE(hint->activeInHierarchy());
  EXPECT_EQ(data().player, 2);
  EXPECT_FALSE(scene().Find("Male_HP")->activeInHierarchy());
  EXPECT_NEAR(female->transform.localPosition.x, 0, 1e-4f);
  const auto& assets = ui().characterSelectAssets;
  EXPECT_TRUE(assets[0]->activeInHierarchy());
  EXPECT_TRUE(assets[1]->activeInHierarchy());
  EXPECT_TRUE(assets[4]->activeInHierarchy());
  EXPECT_EQ(assets[2]->GetComponent<platform::Text>()->text, "Select Skin Color");
  ExpectReachable({"Button_ConfirmSelection"});

  // The slider and the picker preview on the shown model.
  platform::Renderer* model = female->GetComponentInChildren<platform::Renderer>();
  assets[1]->GetComponent<platform::Slider>()->SetValue(0.5f);
  EXPECT_FLOAT_EQ(model->materials[0].GetFloat("_Metallic"), 0.5f);
  Click("Button_ConfirmSelection");
  EXPECT_FLOAT_EQ(data().skinColor, 0.5f);
  ASSERT_TRUE(assets[3]->activeInHierarchy());
  EXPECT_FALSE(assets[1]->activeInHierarchy());
  const platform::Color teal{0.1f, 0.7f, 0.6f, 1};
  assets[3]->GetComponent<platform::ColorPicker>()->SetColor(teal);
  EXPECT_EQ(model->materials[1].color, teal);
  EXPECT_FLOAT_EQ(model->materials[0].GetFloat("_Metallic"), 0.5f);

  // Confirming leaves the selection and its models, and shows the performing gymnast.
  Click("Button_ConfirmSelection");
  EXPECT_FALSE(ui().Active(panel::characterSelection));
  EXPECT_FALSE(Stage()->activeInHierarchy());
  EXPECT_TRUE(AnimationManager::instance->anims[1]->gameObject->activeInHierarchy());
  EXPECT_FALSE(AnimationManager::instance->anims[0]->gameObject->activeInHierarchy());
  EXPECT_EQ(data().outfitColor, teal);
  for (int p : {panel::topBar, panel::controls, panel::upgrades}) EXPECT_TRUE(ui().Active(p)) << p;
}

TEST_F(ScenePlay, TapsReachTheControlsOfEachTab) {
  Start();
  ChooseGymnast();
  Run(0.5);
  ExpectReachable({"Button_Upgrades", "Button_Skills", "Button_Boosts", "Button_Video", "Button_Upgrade_0",
                   "Button_Upgrade_1", "Button_Upgrade_2"});
  // Rows below the viewport come into it as the list scrolls, and the scroll stops at the end.
  auto* view = scene().Find("UpgradeViewport")->GetComponent<platform::ScrollView>();
  ASSERT_NE(view, nullptr);
  auto inView = [&](const std::string& name) {
    const Vec2 c = Scene::CanvasPosition(view->gameObject), p = Scene::CanvasPosition(scene().Find(name));
    return std::fabs(p.y - c.y) + 52 <= view->viewport.y / 2;  // the whole button
  };
  EXPECT_TRUE(inView("Button_Upgrade_0"));
  EXPECT_FALSE(inView("Button_Upgrade_17"));
  view->ScrollBy(1e6f);
  EXPECT_EQ(view->scroll, view->MaxScroll());
  EXPECT_TRUE(inView("Button_Upgrade_17"));
  EXPECT_FALSE(inView("Button_Upgrade_0"));
  ExpectReachable({"Button_Upgrade_17"});
  for (int m = 0; m <= 17; ++m) {  // every row can be brought fully into view
    const std::string name = "Button_Upgrade_" + std::to_string(m);
    bool seen = false;
    for (float s = 0; s <= view->MaxScroll() + 1 && !seen; s += 40) {
      view->scroll = 0;
      view->ScrollBy(s);
      seen = inView(name);
    }
    EXPECT_TRUE(seen) << name;
  }
  view->ScrollBy(-1e6f);
  EXPECT_EQ(view->scroll, 0);

  Click("Button_Skills");
  Run(0.3);
  ASSERT_TRUE(ui().Shown(panel::skills));
  ExpectReachable({"Button_Skill_Strength", "Button_Skill_Flexibility", "Button_Skill_Balance", "Button_Skill_Power"});
  // The skills scroll as the upgrades do: at the end of the list the last rows are in reach.
  auto* skills = scene().Find("SkillViewport")->GetComponent<platform::ScrollView>();
  ASSERT_NE(skills, nullptr);
  skills->ScrollBy(1e6f);
  ExpectReachable({"Button_Skill_Power", "Button_Skill_Focus", "Button_Skill_Discipline", "Button_Skill_Dedication"});
  skills->ScrollBy(-1e6f);
  ExpectCovered({"Button_Upgrade_0", "Button_Upgrade_1", "Button_Upgrade_2"});

  Click("Button_Boosts");
  ASSERT_TRUE(ui().Shown(panel::boosts));
  ExpectReachable({"Button_Boost_1", "Button_Boost_2", "Button_Boost_3", "Button_Boost_4", "Button_Boost_5",
                   "Button_Boost_6"});
  Click("Button_Boost_1");
  EXPECT_TRUE(XPManager::instance->boost1Active);
  ExpectCovered({"Button_Boost_1"});  // a running boost can't be bought again
  ExpectCovered({"Button_Upgrade_0", "Button_Upgrade_1", "Button_Upgrade_2"});

  Click("Button_Upgrades");
  ASSERT_TRUE(ui().Shown(panel::upgrades));
  ExpectReachable({"Button_Upgrade_1"});
  Click("Button_Upgrade_1");
  EXPECT_EQ(data().handstandLevel, 2);
}

TEST_F(ScenePlay, DialogsSwallowTheTapsBeneathThem) {
  Start();
  ChooseGymnast();
  Run(0.5);
  struct Dialog {
    int panel;
    std::vector<std::string> buttons;
  };
  const Dialog dialogs[] = {
      {panel::offlineEarnings, {"Button_CollectOfflineXP"}},
      {panel::prestige, {"Button_Prestige_Yes", "Button_Prestige_No"}},
      {panel::gemReward, {"Button_CollectReward"}},
      {panel::rewardNotification, {"Button_CloseRewardNotification"}},
      {panel::ratePrompt, {"Button_Yes_Notify", "Button_No_Notify"}},
  };
  for (const Dialog& d : dialogs) {
    SCOPED_TRACE(d.panel);
    ui().SetActive(d.panel, true);
    ExpectReachable(d.buttons);
    ExpectBlocked({"Button_Upgrades", "Button_Video", "Button_Upgrade_1"});
    ui().SetActive(d.panel, false);
  }
  // The new-move banner blocks nothing.
  ui().DisplaySkillUnlockNotification(2);
  Frame();
  ASSERT_TRUE(ui().Active(panel::newMove));
  ExpectReachable({"Button_Upgrades", "Button_Upgrade_1"});

  // The gem gift from start to collection.
  ui().DisplayReward("You're doing great! Here's a few gems to help boost your skills!", 5);
  Frame();
  EXPECT_FALSE(ui().Active(panel::newMove));
  Click("Button_CollectReward");
  EXPECT_FALSE(ui().Active(panel::gemReward));
  EXPECT_EQ(scene().time.timeScale, 1);
}

TEST_F(ScenePlay, ATournamentPlaysThroughTheScenery) {
  Start();
  StartPlaying();
  Run(1);
  ui().DisplayPrestige(true, true);
  Frame();
  ASSERT_TRUE(ui().Active(panel::tournament));
  EXPECT_TRUE(ui().activeTournamentUI[tournament_ui::running]->activeInHierarchy());
  EXPECT_TRUE(scene().Find("TournamentAssets")->activeInHierarchy());
  EXPECT_FALSE(scene().Find("Equipment")->activeInHierarchy());
  EXPECT_TRUE(scene().Find("Floor")->activeInHierarchy());
  // The running display asks for the start tap, then for fast taps while the routine runs.
  EXPECT_TRUE(scene().Find("Tournament_TapHint")->activeInHierarchy());
  EXPECT_FALSE(scene().Find("Tournament_TapPrompt")->activeInHierarchy());
  Tap();
  ASSERT_TRUE(AnimationManager::instance->tournamentActive);
  EXPECT_FALSE(scene().Find("Tournament_TapHint")->activeInHierarchy());
  EXPECT_TRUE(scene().Find("Tournament_TapPrompt")->activeInHierarchy());

  // Tap through the routine; thrown gems show and hide again.
  bool sawGem = false;
  for (int i = 0; i < 200 && !ui().activeTournamentUI[tournament_ui::skipBonus]->activeInHierarchy(); ++i) {
    Tap();
    Run(0.1);
    for (platform::Rigidbody* gem : CurrencyManager::instance->tournamentCurrency)
      sawGem = sawGem || gem->gameObject->activeInHierarchy();
  }
  EXPECT_TRUE(sawGem);
  EXPECT_GT(CurrencyManager::instance->currentCurrency, 0);
  ASSERT_TRUE(ui().activeTournamentUI[tournament_ui::skipBonus]->activeInHierarchy());
  EXPECT_TRUE(CurrencyManager::instance->confettiFX->activeInHierarchy());
  ExpectReachable({"Button_Bonus", "Button_SkipBonus"});

  Click("Button_SkipBonus");
  Run(3);
  EXPECT_EQ(data().currentLevel, 2);
  EXPECT_FALSE(ui().Active(panel::tournament));
  EXPECT_TRUE(scene().Find("Equipment")->activeInHierarchy());
  EXPECT_FALSE(CurrencyManager::instance->confettiFX->activeInHierarchy());  // it leaves with the scenery
  for (platform::Rigidbody* gem : CurrencyManager::instance->tournamentCurrency)
    EXPECT_FALSE(gem->gameObject->activeInHierarchy());
}

TEST_F(ScenePlay, AReturningPlayerNeverSeesTheSelectionModels) {
  Start();
  ChooseGymnast();
  Run(1);
  // Ten minutes away, then the game starts again on the same data.
  host().Quit();
  options_.clockTicks = scene().services.clock->NowLocalTicks() + 600 * platform::kTicksPerSecond;
  Start();
  EXPECT_FALSE(ui().Active(panel::characterSelection));
  EXPECT_FALSE(Stage()->activeInHierarchy());
  EXPECT_TRUE(AnimationManager::instance->anims[0]->gameObject->activeInHierarchy());
  ASSERT_TRUE(ui().Active(panel::offlineEarnings));
  ExpectReachable({"Button_CollectOfflineXP"});
  ExpectCovered({"Button_Upgrades", "Button_Video"});
  Click("Button_CollectOfflineXP");
  EXPECT_TRUE(ui().Active(panel::upgrades));
  ExpectReachable({"Button_Upgrade_1", "Button_Upgrades"});
}

}  // namespace
