/*
 * Builds a performance scene by hand for each test and drives it frame by frame. SetUp creates the
 * objects and wires their references without loading the scene, so a test can still change the
 * record; Begin then loads it and runs the first frame. The input helpers set the pointer state
 * and go through Frame, which ticks the scene and lets Watch note in played a clip the gymnast has
 * entered. Three static references point into the stage during a test, set in SetUp and cleared in
 * TearDown.
 */
#pragma once
// A small stage for the gymnast's performance: the director, the clip events, the meter, the
// scenery and the camera on real components, with the screen and energy managers standing in
// as bare objects that hold only the references these components use.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "economy/currency_manager.h"
#include "economy/xp_manager.h"
#include "interface/ui_manager.h"
#include "performance/animation_events.h"
#include "performance/animation_manager.h"
#include "performance/camera_follow_player.h"
#include "performance/clip_table.h"
#include "performance/game_scene_manager.h"
#include "performance/power_manager.h"
#include "performance/progress_bar_tournament.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/stores.h"
#include "platform/ui.h"
#include "record/catalogue.h"
#include "record/save_manager.h"

namespace perf_test {

// Keeps preferences in a map that lives and dies with the fixture, so no test sees values another
// one stored.
class MemoryPrefs : public platform::IPreferenceStore {
 public:
  std::map<std::string, int32_t> values;
  bool HasKey(const std::string& key) override { return values.count(key) > 0; }
  int32_t GetInt(const std::string& key, int32_t fallback) override {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
  }
  void SetInt(const std::string& key, int32_t value) override { values[key] = value; }
  void DeleteAll() override { values.clear(); }
};

// One clip the gymnast entered: its state and the game time it started at.
struct Played {
  int state;
  double at;
};

class Stage : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.f / 60.f;
  // One interface unit of the meter in world units: a full rise (-75 to 675) takes 7.5 s.
  static constexpr float kMeterScale = 0.001f;
  static constexpr int kGemPool = 4;

  // The fixed seed makes the draws repeat from run to run. This member and prefs must stay
  // declared before scene, whose initialiser hands out their addresses; members are destroyed in
  // reverse, so both also outlive it.
  platform::SeededRandom random{11};
  MemoryPrefs prefs;
  SaveGameData record{0};
  platform::Scene scene{Services()};

  AnimationManager* director = nullptr;
  PowerManager* power = nullptr;
  PowerNeedle* needle = nullptr;
  GameSceneManager* game = nullptr;
  CameraFollowPlayer* follow = nullptr;
  UIManager* ui = nullptr;
  XPManager* xp = nullptr;
  CurrencyManager* gems = nullptr;
  platform::Animator* male = nullptr;
  platform::Animator* female = nullptr;
  std::vector<platform::Animator*> figures;
  platform::ProgressBar* levelBar = nullptr;

  platform::Services Services() {
    platform::Services s;
    s.random = &random;
    s.prefs = &prefs;
    return s;
  }

  platform::GameObject* Obj(const std::string& name, platform::GameObject* parent = nullptr) {
    return scene.CreateObject(name, parent);
  }
  platform::Panel* PanelObj(const std::string& name, platform::GameObject* parent) {
    return Obj(name, parent)->AddComponent<platform::Panel>();
  }
  // Puts the animator and its AnimationEvents on one object, where a test finds the events through
  // GetComponent. The overload without arguments returns the current gymnast instead.
  platform::Animator* Gymnast(const std::string& name) {
    platform::GameObject* g = Obj(name);
    auto* a = g->AddComponent<platform::Animator>();
    a->controller = &GymnastController();
    g->AddComponent<AnimationEvents>();
    return a;
  }

  void SetUp() override {
    record.player = 1;
    SaveManager::data = &record;

    // Stand-ins: never awoken, reached through their instance references only.
    platform::GameObject* standIns = Obj("StandIns");
    // Switched off before the components are added, so they do not awake; the instance references
    // below are therefore set by hand.
    standIns->SetActive(false);
    ui = standIns->AddComponent<UIManager>();
    xp = standIns->AddComponent<XPManager>();
    UIManager::instance = ui;
    XPManager::instance = xp;

    platform::GameObject* canvas = Obj("Canvas");
    canvas->AddComponent<platform::Canvas>();
    for (int i : {panel::topBar, panel::controls, panel::upgrades, panel::skills, panel::boosts,
                  panel::characterSelection, panel::prestige, panel::tournament})
      ui->panels[i] = PanelObj("Panel_" + std::to_string(i), canvas);
    // Skills and boosts are hidden by alpha, prestige and tournament by deactivation. The upgrades
    // panel is left as created, so a test that needs a clear screen hides it itself.
    ui->SetAlpha(panel::skills, 0);
    ui->SetAlpha(panel::boosts, 0);
    ui->SetActive(panel::prestige, false);
    ui->SetActive(panel::tournament, false);
    ui->floor = Obj("Floor");
    ui->floor->transform.localScale = platform::Vec3(4, 1, 6);
    for (int i = 0; i < 5; ++i) ui->characterSelectAssets.push_back(Obj("Select_" + std::to_string(i), canvas));
    for (int i = 0; i < 2; ++i) ui->tutorialAssets.push_back(Obj("Tutorial_" + std::to_string(i), canvas));
    for (int i = 0; i < 4; ++i) {
      ui->activeTournamentUI.push_back(
          Obj("TournamentUI_" + std::to_string(i), ui->panels[panel::tournament]->gameObject));
      ui->activeTournamentUI.back()->SetActive(i == 0);
    }
    platform::GameObject* countdown = Obj("TournamentBar", ui->panels[panel::tournament]->gameObject);
    countdown->AddComponent<platform::ProgressBar>();
    ui->tournamentProgressBar = countdown->AddComponent<ProgressBar_Tournament>();
    ui->prestigeLabel = Obj("PrestigeLabel", ui->panels[panel::prestige]->gameObject)->AddComponent<platform::Text>();
    // The list is indexed by the prestige_button constants, so the order of these pushes, with the
    // main screen button last, decides which object each constant names.
    for (const char* n : {"Button_Prestige_Yes", "Button_Prestige_No"}) {
      ui->prestigeButtons.push_back(Obj(n, ui->panels[panel::prestige]->gameObject));
      // The x of 40 and z of 5 differ from the places tests expect, such as (150, -300, 0), so
      // they can tell that the dialog moved the buttons.
      ui->prestigeButtons.back()->transform.localPosition = platform::Vec3(40, -300, 5);
    }
    ui->prestigeButtons.push_back(Obj("Button_Prestige", canvas));
    levelBar = Obj("LevelBar", canvas)->AddComponent<platform::ProgressBar>();
    xp->xpProgressBar = levelBar;
    ui->upgradeLabels.push_back(Obj("HoldPowerPrice", canvas)->AddComponent<platform::Text>());

    // The performance itself, with the gem manager that counts the tournament's taps.
    platform::GameObject* managers = Obj("Managers");
    gems = managers->AddComponent<CurrencyManager>();
    gems->currencyLabel = Obj("Gems", canvas)->AddComponent<platform::Text>();
    gems->tournamentCurrencyLabel =
        Obj("TournamentGems", ui->panels[panel::tournament]->gameObject)->AddComponent<platform::Text>();
    gems->confettiFX = Obj("Confetti");
    gems->confettiFX->SetActive(false);
    gems->currencySpawnPoint = Obj("GemSpawn");
    gems->currencySpawnPoint->transform.localPosition = platform::Vec3(0.5f, 1.f, 2.f);
    // Gems start inactive, which marks them as free to throw; a tap that finds none free is not
    // counted.
    for (int i = 0; i < kGemPool; ++i) {
      platform::GameObject* gem = Obj("Gem_" + std::to_string(i));
      gems->tournamentCurrency.push_back(gem->AddComponent<platform::Rigidbody>());
      gem->SetActive(false);
    }
    game = managers->AddComponent<GameSceneManager>();
    for (int i = 0; i < 5; ++i) game->backdrops.push_back(Obj("Backdrop_" + std::to_string(i + 1)));
    game->equipment = Obj("Equipment");
    game->tournamentAssets = Obj("TournamentAssets");
    for (int i = 0; i < 3; ++i) {
      platform::GameObject* judge = Obj("Judge_" + std::to_string(i), game->tournamentAssets);
      auto* a = judge->AddComponent<platform::Animator>();
      a->controller = &FigureController();
      figures.push_back(a);
    }

    director = managers->AddComponent<AnimationManager>();
    male = Gymnast("Male_HP");
    female = Gymnast("Female_HP");
    director->anims = {male, female};
    const std::vector<platform::Material> looks{platform::Material{}, platform::Material{}};
    director->playerRend_Male = male->gameObject->AddComponent<platform::Renderer>("gymnast_male", looks);
    director->playerRend_Female = female->gameObject->AddComponent<platform::Renderer>("gymnast_female", looks);

    // The meter manager is created before its needle, so each frame it reads the band before
    // the needle moves.
    power = managers->AddComponent<PowerManager>();
    platform::GameObject* meterRoot = Obj("MeterRoot", canvas);
    meterRoot->transform.localScale = platform::Vec3(kMeterScale);
    power->powerMeter = Obj("PowerMeter", meterRoot);
    power->powerMeter->transform.localPosition = platform::Vec3(420, 0, 0);
    power->powerMeter->AddComponent<platform::Sprite>()->color = platform::Color(0.9f, 0.3f, 0.2f, 1);
    platform::GameObject* needleObj = Obj("Needle", meterRoot);
    needleObj->AddComponent<platform::Sprite>()->color = platform::Color(1, 1, 1, 1);
    needle = needleObj->AddComponent<PowerNeedle>();
    power->needle = needle;
    power->countdownDisplay = Obj("Countdown", canvas);
    power->countdownText = Obj("CountdownText", power->countdownDisplay)->AddComponent<platform::Text>();

    platform::GameObject* cam = Obj("MainCamera");
    cam->transform.localPosition = platform::Vec3(0, 1, -5);
    scene.mainCamera = cam->AddComponent<platform::Camera>();
    follow = cam->AddComponent<CameraFollowPlayer>();
  }

  void TearDown() override {
    // The fixture's members are destroyed after TearDown, so references left set would dangle into
    // the next test.
    UIManager::instance = nullptr;
    XPManager::instance = nullptr;
    SaveManager::data = nullptr;
  }

  // Loads the scene and runs its first frame (the start steps).
  void Begin() {
    // The record must be ready before this call, because the start steps read it, for example to
    // choose the level's backdrop.
    scene.Load();
    Frame();
  }
  void Frame(float dt = kFrame) {
    // Watch runs after the tick to see this frame's clip; EndFrame comes last so that input set
    // before the call lasts through the tick.
    scene.Tick(dt);
    Watch();
    scene.input.EndFrame();
  }
  void Run(double seconds, float dt = kFrame) {
    // Rounds to the nearest frame. As a float, kFrame is slightly above 1/60, so 2.5 / kFrame
    // comes out just below 150, and without the 0.5 the cast would give 149 frames.
    const int n = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  void Press() {
    scene.input.pointerDown = scene.input.pointerHeld = true;
    scene.input.touchesBegan = 1;
    Frame();
  }
  void Hold(double seconds) {
    const int n = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < n; ++i) {
      // Set again before each frame, without pointerDown or touchesBegan, so the hold does not
      // look like a new press.
      scene.input.pointerHeld = true;
      Frame();
    }
  }
  void Release() {
    scene.input.pointerHeld = false;
    Frame();
  }
  // Takes two frames, one for each helper, so ten taps move the stage on by 20 frames.
  void Tap() {
    Press();
    Release();
  }

  platform::Animator& Gymnast() { return *director->PlayerAnimator(); }
  // A local position, so in interface units, before the meter's scale applies.
  float NeedleY() const { return needle->transform().localPosition.y; }
  void SetNeedleY(float y) { needle->transform().localPosition.y = y; }

  // Unlocks the first `count` moves after the Handstand (0 to 16), in chain order.
  void Unlock(int count) {
    // Writes both ways: with a count of 4, moves numbered 2 to 5 are unlocked and higher ones are
    // locked again. Moves without a flag are skipped.
    for (const MoveInfo& m : Moves())
      if (m.unlockFlag) record.*m.unlockFlag = m.moveNum - 1 <= count;
  }

  // Every clip the gymnast has entered, in order (a restarted clip counts again).
  std::vector<Played> played;

 private:
  // Notes a clip when the state differs from the last frame's, or when its time has run backwards,
  // as from 0.9 to 0.02 in the same state. It samples once a frame, so a clip entered and left
  // within one tick is missed.
  void Watch() {
    platform::Animator* a = director ? director->PlayerAnimator() : nullptr;
    if (!a || !a->gameObject->activeInHierarchy()) {
      // Forgetting the last state makes the clip count as entered again once the gymnast is back,
      // even if it is the same one.
      lastState_ = -1;
      return;
    }
    const int s = a->currentState();
    const float t = a->stateTime();
    if (s != lastState_ || t < lastTime_) played.push_back({s, scene.time.time});
    lastState_ = s;
    lastTime_ = t;
  }
  int lastState_ = -1;
  float lastTime_ = 0;
};

}  // namespace perf_test
