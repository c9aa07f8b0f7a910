#include "interface/effects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene.h"

namespace {

using platform::Color;
using platform::GameObject;
using platform::Vec3;

// Draws a fixed value.
class FixedRandom : public platform::IRandom {
 public:
  int value = 0;
  int Range(int lo, int hi) override {
    lastLo = lo;
    lastHi = hi;
    return value;
  }
  int lastLo = 0, lastHi = 0;
};

class FakeApp : public platform::IApplication {
 public:
  std::string PackageIdentifier() override { return "test"; }
  std::string PersistentDataPath() override { return "."; }
  void OpenURL(const std::string&) override {}
  void SetQualityLevel(int) override {}
  void SetTargetFrameRate(int) override {}
  void CaptureScreenshot(const std::string& fileName) override { shots.push_back(fileName); }
  std::vector<std::string> shots;
};

// A scene with the services the effects use; frames of 1/8 s (exact in binary).
class EffectsTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.125f;

  EffectsTest() : scene(MakeServices()) {}

  platform::Services MakeServices() {
    platform::Services s;
    s.random = &random;
    s.app = &app;
    return s;
  }
  // Runs frames for `seconds` of real time.
  void Run(float seconds) {
    const int frames = static_cast<int>(seconds / kDt + 0.5f);
    for (int i = 0; i < frames; ++i) scene.Tick(kDt);
  }

  FixedRandom random;
  FakeApp app;
  platform::Scene scene;
};

TEST_F(EffectsTest, StarHoldsItsColourForASecondThenFadesFasterThanLinearWhileRising) {
  random.value = 1;
  GameObject* obj = scene.CreateObject("Star");
  auto* sprite = obj->AddComponent<platform::Sprite>();
  obj->AddComponent<Star>();
  scene.Load();

  const Color gold(1.f, 0.8862745f, 0.46666667f, 1.f);
  EXPECT_EQ(sprite->color, gold);
  EXPECT_EQ(sprite->size, platform::Vec2(100, 100));
  EXPECT_EQ(random.lastLo, 0);
  EXPECT_EQ(random.lastHi, 2);

  Run(1);
  EXPECT_EQ(sprite->color, gold);  // the first fade step blends at t = 0
  Run(1);
  const float alphaAt2 = sprite->color.a;
  EXPECT_LT(alphaAt2, 0.5f);  // each step blends from the last: faster than linear
  EXPECT_GT(alphaAt2, 0.f);
  Run(1);
  EXPECT_NEAR(sprite->color.a, 0.f, 1e-3f);
  EXPECT_NEAR(obj->transform.localPosition.y, 0.75f, 1e-4f);
  EXPECT_TRUE(obj->activeSelf());  // neither hidden nor removed
  EXPECT_EQ(scene.runningCoroutines(), 0u);
}

TEST_F(EffectsTest, SmallStarWhenTheDrawIsZeroAndMovesAlongItsOwnUp) {
  random.value = 0;
  GameObject* obj = scene.CreateObject("Star");
  obj->transform.SetLocalEulerAngles(Vec3(0, 0, 90));  // its up axis points to world -x
  auto* sprite = obj->AddComponent<platform::Sprite>();
  obj->AddComponent<Star>();
  scene.Load();
  EXPECT_EQ(sprite->size, platform::Vec2(50, 50));
  Run(2);
  EXPECT_NEAR(obj->transform.localPosition.x, -0.5f, 1e-4f);
  EXPECT_NEAR(obj->transform.localPosition.y, 0.f, 1e-4f);
}

TEST_F(EffectsTest, XPTextRisesOneUnitInFiveSecondsOfGameTime) {
  GameObject* obj = scene.CreateObject("Text");
  obj->AddComponent<XPText>();
  scene.Load();
  Run(5);
  EXPECT_NEAR(obj->transform.localPosition.y, 1.f, 1e-5f);

  // Under a dialog's time scale it nearly stands still.
  scene.time.timeScale = 0.0001f;
  Run(5);
  EXPECT_NEAR(obj->transform.localPosition.y, 1.f, 1e-3f);
}

TEST_F(EffectsTest, BlinkShowsOneSecondInEveryOneAndAHalfAndRestartsVisible) {
  GameObject* obj = scene.CreateObject("Arrow");
  auto* sprite = obj->AddComponent<platform::Sprite>();
  obj->AddComponent<Blink>();
  scene.Load();

  EXPECT_TRUE(sprite->enabled());
  Run(0.875f);
  EXPECT_TRUE(sprite->enabled());
  Run(0.125f);  // t = 1
  EXPECT_FALSE(sprite->enabled());
  Run(0.5f);  // t = 1.5: the next cycle
  EXPECT_TRUE(sprite->enabled());

  // Hidden during its visible second: no more cycles while inactive.
  Run(0.5f);
  obj->SetActive(false);
  sprite->SetEnabled(false);
  Run(3);
  EXPECT_FALSE(sprite->enabled());
  EXPECT_EQ(scene.runningCoroutines(), 0u);

  obj->SetActive(true);
  EXPECT_TRUE(sprite->enabled());
  Run(1);
  EXPECT_FALSE(sprite->enabled());
}

TEST_F(EffectsTest, AnimateButtonPulsesOncePerSecondAndRestartsFromOne) {
  GameObject* obj = scene.CreateObject("Button");
  obj->AddComponent<AnimateButton>();
  scene.Load();

  EXPECT_EQ(obj->transform.localScale, Vec3(1.f));
  Run(0.25f);
  EXPECT_NEAR(obj->transform.localScale.x, 1.1f, 1e-6f);
  EXPECT_FLOAT_EQ(obj->transform.localScale.y, obj->transform.localScale.x);
  Run(0.25f);  // t reached 0.5: the peak, then the way back starts at 1.2
  EXPECT_FLOAT_EQ(obj->transform.localScale.x, 1.2f);
  Run(0.25f);
  EXPECT_NEAR(obj->transform.localScale.x, 1.1f, 1e-6f);
  Run(0.25f);  // one pulse per second: back to exactly 1 and a new pulse
  EXPECT_EQ(obj->transform.localScale, Vec3(1.f));

  // Hidden mid-pulse it keeps its scale; shown again it jumps to 1.
  Run(0.375f);
  const float mid = obj->transform.localScale.x;
  EXPECT_GT(mid, 1.1f);
  obj->SetActive(false);
  Run(1);
  EXPECT_FLOAT_EQ(obj->transform.localScale.x, mid);
  obj->SetActive(true);
  EXPECT_EQ(obj->transform.localScale, Vec3(1.f));
  Run(0.25f);
  EXPECT_NEAR(obj->transform.localScale.x, 1.1f, 1e-6f);
}

TEST_F(EffectsTest, TweenButtonPunchesAfterEachDelay) {
  GameObject* obj = scene.CreateObject("Button");
  auto* tb = obj->AddComponent<Tween_Button>();
  EXPECT_EQ(tb->delay, 3.f);
  tb->delay = 2;
  scene.Load();

  Run(1.875f);
  EXPECT_EQ(scene.tweens.running(), 0u);
  EXPECT_EQ(obj->transform.localScale, Vec3(1.f));
  Run(0.125f);  // t = 2: the punch starts
  EXPECT_EQ(scene.tweens.running(), 1u);
  Run(0.25f);
  EXPECT_NE(obj->transform.localScale, Vec3(1.f));
  Run(0.25f);  // the 0.5 s punch is over, back at rest
  EXPECT_EQ(scene.tweens.running(), 0u);
  EXPECT_NEAR(obj->transform.localScale.x, 1.f, 1e-6f);
  Run(1.375f);
  EXPECT_EQ(scene.tweens.running(), 0u);
  Run(0.125f);  // t = 4: the next cycle started at once after the first punch
  EXPECT_EQ(scene.tweens.running(), 1u);
}

TEST_F(EffectsTest, HandBeyondTheRightEndTurnsWithoutMovingThenTravelsToTheLeftEnd) {
  GameObject* obj = scene.CreateObject("Hand");
  obj->transform.localPosition = Vec3(250, 0, 0);
  auto* hand = obj->AddComponent<HandSlide>();
  scene.Load();
  EXPECT_EQ(hand->direction(), 1);

  scene.Tick(kDt);
  EXPECT_EQ(hand->direction(), 0);
  EXPECT_FLOAT_EQ(obj->transform.localPosition.x, 250.f);
  scene.Tick(kDt);
  EXPECT_FLOAT_EQ(obj->transform.localPosition.x, 250.f - 0.0625f);

  // 0.5 units per second: travel to the left end in big frames.
  int frames = 0;
  while (hand->direction() == 0 && frames < 100000) {
    scene.Tick(8);
    ++frames;
  }
  ASSERT_EQ(hand->direction(), 1);
  // 4 units a frame from 249.9375: it passed -200 at -202.0625, turned and moved right at once.
  EXPECT_FLOAT_EQ(obj->transform.localPosition.x, -198.0625f);

  // Hidden and shown again, it keeps its direction.
  obj->SetActive(false);
  obj->SetActive(true);
  EXPECT_EQ(hand->direction(), 1);
}

TEST_F(EffectsTest, HandTurningAtTheLeftEndMovesRightInTheSameFrame) {
  GameObject* obj = scene.CreateObject("Hand");
  obj->transform.localPosition = Vec3(250, 0, 0);
  auto* hand = obj->AddComponent<HandSlide>();
  scene.Load();
  scene.Tick(kDt);  // turns to the left at the right end
  ASSERT_EQ(hand->direction(), 0);
  obj->transform.localPosition.x = -200;
  scene.Tick(1);
  EXPECT_EQ(hand->direction(), 1);
  EXPECT_FLOAT_EQ(obj->transform.localPosition.x, -199.5f);
}

TEST_F(EffectsTest, ScaleUIWidensTheSpriteFromTheInterfaceCamera) {
  struct Case {
    float aspect;
    float width;
  };
  const Case cases[] = {
      {1080.f / 1920.f, 1083},  // 3 + 1080
      {0.5f, 963},
      {1440.f / 2960.f, 937},  // 3 + 934.05...
      {141.f / 256.f, 1060},   // 3 + 1057.5: halves go to the even neighbour
      {143.f / 256.f, 1076},   // 3 + 1072.5
  };
  for (const Case& c : cases) {
    platform::Scene s(MakeServices());
    GameObject* canvas = s.CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
    auto* cam = s.CreateObject("UICamera", canvas)->AddComponent<platform::Camera>();
    cam->aspect = c.aspect;
    GameObject* panel = s.CreateObject("Panel", canvas);
    GameObject* bg = s.CreateObject("Background", panel);
    auto* sprite = bg->AddComponent<platform::Sprite>();
    sprite->size = {10, 777};
    bg->AddComponent<ScaleUI>();
    s.Load();
    EXPECT_EQ(sprite->size.x, c.width) << c.aspect;
    EXPECT_EQ(sprite->size.y, 777.f);
  }
}

TEST_F(EffectsTest, DestroyOverTimeDeactivatesAfterItsDelayEachTimeItIsShown) {
  GameObject* obj = scene.CreateObject("Popup");
  auto* d = obj->AddComponent<DestroyOverTime>();
  d->destroyTime = 2;
  d->destroy = false;
  scene.Load();

  Run(1.875f);
  EXPECT_TRUE(obj->activeSelf());
  Run(0.125f);
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_EQ(scene.Find("Popup"), obj);

  obj->SetActive(true);
  Run(1.875f);
  EXPECT_TRUE(obj->activeSelf());
  Run(0.125f);
  EXPECT_FALSE(obj->activeSelf());
}

TEST_F(EffectsTest, DestroyOverTimeRemovesTheObjectWhenAsked) {
  GameObject* obj = scene.CreateObject("Popup");
  scene.CreateObject("Child", obj);
  auto* d = obj->AddComponent<DestroyOverTime>();
  d->destroyTime = 0.5f;
  d->destroy = true;
  scene.Load();
  Run(0.375f);
  EXPECT_NE(scene.Find("Popup"), nullptr);
  Run(0.125f);
  EXPECT_EQ(scene.Find("Popup"), nullptr);
  EXPECT_EQ(scene.Find("Child"), nullptr);
  EXPECT_EQ(scene.objects().size(), 0u);
}

TEST_F(EffectsTest, ScreenshotKeysCaptureOnceASecondPerLoopWithSharedNumbering) {
  GameObject* obj = scene.CreateObject("Screenshots");
  auto* ss = obj->AddComponent<TakeSS>();
  scene.Load();

  scene.input.keysDown.insert("I");
  scene.Tick(kDt);
  scene.input.EndFrame();
  EXPECT_EQ(app.shots, (std::vector<std::string>{"SS_1"}));
  Run(3.375f);  // O 3.5 s after I
  scene.input.keysDown.insert("O");
  scene.Tick(kDt);
  scene.input.EndFrame();
  EXPECT_EQ(app.shots, (std::vector<std::string>{"SS_1", "SS_2", "SS_3", "SS_4"}));
  Run(3);
  EXPECT_EQ(app.shots.size(), 4u);

  // Two presses run two loops: two pictures a second, one count.
  scene.input.keysDown.insert("I");
  scene.Tick(kDt);
  scene.input.EndFrame();
  Run(0.5f);
  scene.input.keysDown.insert("I");
  scene.Tick(kDt);
  scene.input.EndFrame();
  Run(1);
  EXPECT_EQ(app.shots, (std::vector<std::string>{"SS_1", "SS_2", "SS_3", "SS_4", "SS_5", "SS_6", "SS_7", "SS_8"}));
  EXPECT_EQ(ss->shots(), 8);

  // The count survives hiding the object.
  scene.input.keysDown.insert("O");
  scene.Tick(kDt);
  scene.input.EndFrame();
  obj->SetActive(false);
  obj->SetActive(true);
  scene.input.keysDown.insert("I");
  scene.Tick(kDt);
  scene.input.EndFrame();
  EXPECT_EQ(app.shots.back(), "SS_9");
}

}  // namespace
