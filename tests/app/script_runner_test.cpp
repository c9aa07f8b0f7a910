// The script runner driven frame by frame, as a window backend drives it: which frames each
// command asks for, the input they carry, the background, quitting and restarting, and the pick
// of a character model through the interface camera.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app_support.h"
#include "backends/headless/script.h"
#include "platform/components.h"
#include "platform/datetime.h"
#include "platform/scene.h"

namespace {

struct SeenFrame {
  float dt;
  bool down, up, held;
  int touches;
  std::vector<std::string> keys;
  platform::Vec2 position;
};

class ScriptRunnerTest : public ::testing::Test {
 protected:
  ScriptRunnerTest() {
    options_.dataDir = dir_.path();
    options_.culture = "en-US";
    options_.clockTicks = platform::ManualClock::kDefaultStart;
    options_.utcOffsetTicks = 0;
  }

  // Runs `script` frame by frame, recording each frame's input before the host runs it.
  void RunScript(const std::string& script, float fps = 60) {
    ParsedScript parsed = ParseScript(script);
    ASSERT_FALSE(parsed.error) << parsed.error->message;
    if (!session_) session_ = std::make_unique<GameSession>(options_);
    ScriptRunner runner(*session_, std::move(parsed.commands), out_, err_, fps);
    float dt;
    while (runner.Step(dt)) {
      const platform::Input& in = session_->host().scene().input;
      frames_.push_back({dt, in.pointerDown, in.pointerUp, in.pointerHeld, in.touchesBegan,
                         std::vector<std::string>(in.keysDown.begin(), in.keysDown.end()), in.pointerPosition});
      session_->host().Frame(dt);
    }
    runner.Finish();
    exitCode_ = runner.exitCode();
  }

  int64_t ClockTicks() { return session_->host().manualClock()->NowLocalTicks(); }

  app_test::Folder dir_;
  HostOptions options_;
  std::unique_ptr<GameSession> session_;
  std::ostringstream out_, err_;
  std::vector<SeenFrame> frames_;
  int exitCode_ = -1;
};

TEST_F(ScriptRunnerTest, WaitAndFrameRunFramesOfTheirLength) {
  RunScript("wait 0.5\nframe\nframe 0.25\nwait 0\nwait 0.001\n", 30);
  ASSERT_EQ(frames_.size(), 15u + 1 + 1 + 0 + 1);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(frames_[i].dt, 1.f / 30) << i;
  EXPECT_FLOAT_EQ(frames_[16].dt, 0.25f);
  EXPECT_FLOAT_EQ(frames_[17].dt, 1.f / 30);  // a part of a frame still takes a whole frame
  EXPECT_EQ(exitCode_, 0);
  for (const SeenFrame& f : frames_) EXPECT_FALSE(f.down || f.up || f.held || f.touches);
}

TEST_F(ScriptRunnerTest, PointerCommandsCarryTheirInputInTheirOwnFrames) {
  RunScript("down\nwait 0.05\nup\nframe\ntap\ntouches 4\nkey Escape\n");
  ASSERT_EQ(frames_.size(), 1u + 3 + 1 + 1 + 2 + 1 + 1);
  // down: pressed and held, one touch begins
  EXPECT_TRUE(frames_[0].down && frames_[0].held && !frames_[0].up);
  EXPECT_EQ(frames_[0].touches, 1);
  // held while waiting, with nothing new beginning
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(frames_[i].held && !frames_[i].down && frames_[i].touches == 0) << i;
  // up, then released
  EXPECT_TRUE(frames_[4].up && !frames_[4].held);
  EXPECT_FALSE(frames_[5].held || frames_[5].up);
  // tap: down in one frame, up in the next
  EXPECT_TRUE(frames_[6].down && frames_[6].held && frames_[6].touches == 1);
  EXPECT_TRUE(frames_[7].up && !frames_[7].held && !frames_[7].down);
  // touches without the primary pointer
  EXPECT_EQ(frames_[8].touches, 4);
  EXPECT_FALSE(frames_[8].down);
  EXPECT_EQ(frames_[9].keys, std::vector<std::string>{"Escape"});
  EXPECT_EQ(exitCode_, 0);
}

TEST_F(ScriptRunnerTest, InTheBackgroundOnlyTheClockMoves) {
  RunScript("frame\npause\nwait 3600\nframe 10\nclock -60\nresume\nframe\n");
  ASSERT_EQ(frames_.size(), 2u);
  const int64_t frameTicks = 166667;  // the tick nearest the single-precision 1/60 s
  EXPECT_EQ(ClockTicks(), platform::ManualClock::kDefaultStart + 2 * frameTicks + (3600 + 10 - 60) * platform::kTicksPerSecond);
  EXPECT_EQ(exitCode_, 0);
}

TEST_F(ScriptRunnerTest, InputWhileInTheBackgroundStopsTheScript) {
  RunScript("frame\npause\ntap\nframe\n");
  EXPECT_EQ(exitCode_, 2);
  EXPECT_NE(err_.str().find("line 3: the game is in the background"), std::string::npos) << err_.str();
  EXPECT_EQ(frames_.size(), 1u);
  EXPECT_TRUE(session_->host().quit());  // still closed as a player would
}

TEST_F(ScriptRunnerTest, AnErrorStopsTheScriptAndTheEndQuitsTheGame) {
  RunScript("frame\nprint ui.moveLevelLabels[17]\nframe\n");
  EXPECT_EQ(exitCode_, 2);
  EXPECT_NE(err_.str().find("line 2: index 17 of ui.moveLevelLabels is out of range (size 17)"), std::string::npos)
      << err_.str();
  EXPECT_EQ(frames_.size(), 1u);
  EXPECT_TRUE(session_->host().quit());
}

TEST_F(ScriptRunnerTest, RestartStartsANewGameOnTheSameFolderWithTheClockGoingOn) {
  RunScript("frame\nset record.player 1\nset record.currency 42\nclock +100\n");
  const int64_t before = ClockTicks();
  std::vector<GameHost*> restarted;
  session_->onRestart = [&](GameHost& h) { restarted.push_back(&h); };
  RunScript("restart\nprint record.currency\nprint record.player\n");
  ASSERT_EQ(restarted.size(), 1u);
  EXPECT_NE(restarted[0], nullptr);
  EXPECT_EQ(restarted[0], &session_->host());
  EXPECT_EQ(ClockTicks(), before);
  EXPECT_NE(out_.str().find("record.currency 42\nrecord.player 1\n"), std::string::npos) << out_.str();
}

TEST_F(ScriptRunnerTest, PickTapsTheModelWhereTheInterfaceCameraSeesIt) {
  RunScript("frame\npick Female_HP\nwait 1\nprint record.player\nprint ui.charSelectCharacters[0].active\n");
  ASSERT_EQ(exitCode_, 0) << err_.str();
  ASSERT_GE(frames_.size(), 3u);
  EXPECT_TRUE(frames_[1].down);
  EXPECT_TRUE(frames_[2].up);
  // The game's own ray cast through that point found the female model: she is the one chosen.
  EXPECT_NE(out_.str().find("record.player 2\n"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("ui.charSelectCharacters[0].active false\n"), std::string::npos) << out_.str();
}

TEST_F(ScriptRunnerTest, APickOfAModelThatIsNotShownIsReported) {
  RunScript("frame\npick Female_HP\nwait 1\npick Male_HP\npick Nobody\nprint record.player\n");
  ASSERT_EQ(exitCode_, 0) << err_.str();
  EXPECT_NE(out_.str().find("# not pickable: Male_HP\n# not pickable: Nobody\nrecord.player 2\n"), std::string::npos)
      << out_.str();
}

TEST(WorldToScreenPoint, AgreesWithTheCamerasRayThroughThePoint) {
  platform::Scene scene{platform::Services{}};
  platform::GameObject* o = scene.CreateObject("Camera");
  auto* cam = o->AddComponent<platform::Camera>();
  o->transform.localPosition = {1, 2, -5};
  o->transform.SetLocalEulerAngles({10, 20, 0});
  const platform::Vec3 target{1.5f, 1.2f, 3};
  const std::optional<platform::Vec2> p = cam->WorldToScreenPoint(target);
  ASSERT_TRUE(p);
  const platform::Ray ray = cam->ScreenPointToRay(*p);
  const platform::Vec3 toTarget = glm::normalize(target - ray.origin);
  EXPECT_NEAR(glm::dot(toTarget, ray.direction), 1.f, 1e-6f);
  // A point behind the camera has no place on the screen.
  EXPECT_FALSE(cam->WorldToScreenPoint(o->transform.position() - o->transform.forward()));
}

}  // namespace
