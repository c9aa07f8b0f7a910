// The game state, backdrops, scenery, quality and the camera's two framings.
#include <gtest/gtest.h>

#include "stage.h"

namespace {

using namespace perf_test;

// Each test here starts with the stage loaded and one frame already run, so the start steps are
// done and follow->target can be read. The camera's expected aim is then worked out from the
// gymnast's position.
class SceneryCameraTest : public Stage {
 protected:
  void SetUp() override {
    Stage::SetUp();
    Begin();
  }
  platform::Vec3 CameraAt() const { return follow->transform().position(); }
  void ExpectNear(platform::Vec3 a, platform::Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
  }
  // The gymnast's position at the end of this frame is where the camera aims from.
  platform::Vec3 Target() const { return follow->target->position(); }
};

TEST_F(SceneryCameraTest, StartStepSetsIdleTheLevelsBackdropTheTrainingFloorAndTheQuality) {
  EXPECT_EQ(game->gameState, GameState::idle);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(game->backdrops[i]->activeSelf(), i == 0) << i;
  EXPECT_TRUE(game->equipment->activeSelf());
  EXPECT_FALSE(game->tournamentAssets->activeSelf());
  EXPECT_EQ(scene.qualityLevel, 0);
  EXPECT_EQ(scene.targetFrameRate, 60);
}

TEST_F(SceneryCameraTest, OnlyTheCurrentLevelsBackdropIsShownAndNoneOutsideTheTable) {
  // Backdrop i belongs to level i + 1, so level 3 shows index 2, while 0 and 6 match no index and
  // must leave all five hidden.
  for (int level : {3, 5, 0, 6}) {
    record.currentLevel = level;
    game->EnableBackdrop();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(game->backdrops[i]->activeSelf(), i + 1 == level) << level << " " << i;
  }
}

TEST_F(SceneryCameraTest, AnySceneryOtherThanZeroIsTheCompetitionWithItsFiguresAtRest) {
  for (int type : {1, 2}) {
    // Going back to the training scenery makes the second type start from the same state as the
    // first, not from the competition left behind.
    game->SetScenery(0);
    EXPECT_TRUE(game->equipment->activeSelf());
    EXPECT_FALSE(game->tournamentAssets->activeSelf());
    // A non-zero state beforehand makes the later check for 0 prove that SetScenery reset the
    // figures.
    for (platform::Animator* f : figures) f->SetInteger("State", 1);
    game->SetScenery(type);
    EXPECT_FALSE(game->equipment->activeSelf());
    EXPECT_TRUE(game->tournamentAssets->activeSelf());
    for (platform::Animator* f : figures) EXPECT_EQ(f->GetInteger("State"), 0);
  }
}

TEST_F(SceneryCameraTest, TheCameraTrailsCloseWhileNothingCoversTheScreenAndGlidesBackUnderAPanel) {
  ui->SetAlpha(panel::upgrades, 0);
  const platform::Vec3 from = CameraAt();
  Frame();
  const platform::Vec3 play(Target().x, 0.4f, Target().z - 1.5f);
  // One frame covers dt * 8 of the remaining way: 8 / 60, about 0.13 of it.
  ExpectNear(CameraAt(), from + (play - from) * (kFrame * 8));
  Run(3);
  ExpectNear(CameraAt(), play);

  // The upgrades panel fades in: farther back and lower, at the slower rate.
  ui->SetAlpha(panel::upgrades, 0.3f);
  Frame();
  const platform::Vec3 panel(Target().x, 0.2f, Target().z - 3.f);
  ExpectNear(CameraAt(), play + (panel - play) * (kFrame * 4));
  Run(4);
  ExpectNear(CameraAt(), panel);
  // Closing it brings the camera closer again.
  ui->SetAlpha(panel::upgrades, 0);
  Run(3);
  ExpectNear(CameraAt(), play);
  // The skills or boosts panel, or the tournament panel, frame it the same way.
  for (int p : {3, 4, 9}) {
    // The tournament panel is opened by activating its object, the other two by their alpha.
    if (p == 9) ui->SetActive(panel::tournament, true); else ui->SetAlpha(p, 1);
    Run(4);
    ExpectNear(CameraAt(), panel);
    if (p == 9) ui->SetActive(panel::tournament, false); else ui->SetAlpha(p, 0);
    Run(3);
    ExpectNear(CameraAt(), play);
  }
}

TEST_F(SceneryCameraTest, ALongFrameMovesTheCameraStraightToItsAim) {
  struct Case {
    bool panel;
    float dt;
    bool arrives;
  };
  // The step is dt times the rate, 4 under a panel and 8 without, and stops at the aim: 0.26 * 4
  // and 0.13 * 8 give 1.04 and arrive, 0.2 * 4 and 0.1 * 8 give 0.8 and leave a fifth of the way.
  for (const Case& c : {Case{true, 0.26f, true}, Case{true, 0.2f, false}, Case{false, 0.13f, true},
                        Case{false, 0.1f, false}}) {
    ui->SetAlpha(panel::upgrades, c.panel ? 1.f : 0.f);
    // From this far off, the fifth left over is more than 0.5 in height alone, well above the 0.1
    // checked below.
    follow->transform().SetPosition(platform::Vec3(3, 3, 3));
    Frame(c.dt);
    const platform::Vec3 aim(Target().x, c.panel ? 0.2f : 0.4f, Target().z - (c.panel ? 3.f : 1.5f));
    if (c.arrives) {
      ExpectNear(CameraAt(), aim);
    } else {
      EXPECT_GT(glm::length(CameraAt() - aim), 0.1f) << c.dt;
    }
  }
}

TEST_F(SceneryCameraTest, WithoutATargetTheCameraStays) {
  follow->target = nullptr;
  follow->transform().SetPosition(platform::Vec3(1, 2, 3));
  // A turned camera lets the test notice a changed rotation as well as a changed position.
  const platform::Quat turned = platform::EulerDegrees(platform::Vec3(10, 20, 0));
  follow->transform().SetRotation(turned);
  Run(1);
  EXPECT_EQ(CameraAt(), platform::Vec3(1, 2, 3));
  EXPECT_EQ(follow->transform().rotation(), turned);
}

}  // namespace
