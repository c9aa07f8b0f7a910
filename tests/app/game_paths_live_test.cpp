// The path resolver on the running game: every field of every manager's table reads, the
// game-wide values read, and set changes what the game then does.
#include <gtest/gtest.h>

#include "app_support.h"
#include "backends/headless/game_paths.h"
#include "backends/headless/script.h"
#include "economy/xp_manager.h"
#include "interface/ui_manager.h"
#include "platform/scroll_view.h"
#include "platform/components.h"
#include "platform/datetime.h"
#include "platform/scene.h"
#include "record/save_manager.h"

namespace {

using inspect::Json;

// Starts a real GameSession in a fresh folder and sends script paths through the resolver to it.
// Culture, start time and UTC offset are fixed, so label texts and times can be compared
// literally. Read, ReadError and Write parse a path, then hand it to the inspect functions, which
// answer with a message that is empty on success. gtest builds the fixture anew for each test, and
// the tests then drive the session by writing values and drawing frames.
class InspectGame : public ::testing::Test {
 protected:
  InspectGame() {
    HostOptions o;
    o.dataDir = dir_.path();
    o.culture = "de-DE";
    o.clockTicks = platform::ManualClock::kDefaultStart;
    o.utcOffsetTicks = 0;
    session_ = std::make_unique<GameSession>(o);
    // One frame is drawn before a test starts, which is why the clock test reads 1/60 s past
    // midnight rather than midnight itself.
    host().Frame(1.f / 60);
  }
  GameHost& host() { return session_->host(); }

  // A failure here is recorded but does not stop the test: the caller gets a null Json, so its own
  // comparison usually fails as well.
  Json Read(const std::string& text) {
    inspect::Path p;
    EXPECT_EQ(inspect::ParsePath(text, p), "") << text;
    Json out;
    EXPECT_EQ(inspect::Read(host(), p, out), "") << text;
    return out;
  }
  std::string ReadError(const std::string& text) {
    inspect::Path p;
    EXPECT_EQ(inspect::ParsePath(text, p), "") << text;
    Json out;
    return inspect::Read(host(), p, out);
  }
  std::string Write(const std::string& text, const Json& v) {
    inspect::Path p;
    EXPECT_EQ(inspect::ParsePath(text, p), "") << text;
    return inspect::Write(host(), p, v);
  }

  // Declared before session_, so the folder exists when the session starts and is destroyed after
  // it.
  app_test::Folder dir_;
  std::unique_ptr<GameSession> session_;
};

TEST_F(InspectGame, EveryFieldOfEveryManagerReads) {
  for (const std::string& manager : inspect::ManagerNames()) {
    for (const std::string& field : inspect::ManagerFields(manager)) {
      const std::string path = manager + "." + field;
      inspect::Path p;
      std::string e = inspect::ParsePath(path, p);
      // The retry with [0] needs every list to hold at least one element, since an index past the
      // end is an error.
      if (!e.empty()) {  // a list: read its first element
        ASSERT_EQ(inspect::ParsePath(path + "[0]", p), "") << path;
      }
      Json out;
      EXPECT_EQ(inspect::Read(host(), p, out), "") << p.text;
    }
  }
}

TEST_F(InspectGame, ReadsShowWhatThePlayerSees) {
  EXPECT_EQ(Read("ui.sceneTitleLabel"), "Level 1");
  // Matches the energy read below: 2147483647 is 2.147 billion, rounded to two decimals and
  // written with the German comma.
  EXPECT_EQ(Read("xp.xpLabel"), "2,15B");  // in the culture of the run
  EXPECT_EQ(Read("format 1234"), "1,23K");
  EXPECT_EQ(Read("ui.panels[7]"), Json::parse(R"({"active":true,"alpha":1})"));
  EXPECT_EQ(Read("ui.panels[6]")["active"], false);
  EXPECT_EQ(Read("ui.upgradeButtons[0]"), Json::parse(R"({"r":1,"g":1,"b":1,"a":1})"));  // gems to spend
  EXPECT_EQ(Read("ui.moveLevelLabels[16]"), "Level 1/500");
  // The next move to unlock shows its requirements; the ones after it are covered.
  EXPECT_EQ(Read("ui.moves[0]")["hiddenRequirement"]["enabled"], false);
  EXPECT_EQ(Read("ui.moves[1]")["hiddenRequirement"]["enabled"], true);
  EXPECT_EQ(Read("scene.gameState"), "idle");
  EXPECT_EQ(Read("scene.targetFrameRate"), 60);
  EXPECT_EQ(Read("record.currentEnergy"), 2147483647);
  // 1/60 s rounded to ticks of 100 ns is 166667 ticks, hence .0166667.
  EXPECT_EQ(Read("clock"), "2024-01-01T00:00:00.0166667");
  EXPECT_EQ(Read("ads")["showing"], false);
  EXPECT_TRUE(Read("events").is_array());
  EXPECT_TRUE(Read("haptics").is_array());
  EXPECT_EQ(Read("file Nothing"), Json::parse(R"({"exists":false,"size":0})"));
}

TEST_F(InspectGame, OutOfRangeIndicesAreErrors) {
  // With 16 entries the last valid index is 15, so 16 tests the exact edge.
  EXPECT_EQ(ReadError("ui.panels[16]"), "index 16 of ui.panels is out of range (size 16)");
  EXPECT_EQ(ReadError("ui.moves[16]"), "index 16 of ui.moves is out of range (size 16)");
  EXPECT_NE(ReadError("ui.panels[7].nothing").find("no property \"nothing\""), std::string::npos);
}

TEST_F(InspectGame, SetChangesWhatTheGameDoes) {
  EXPECT_EQ(Write("scene.gameState", "playing"), "");
  EXPECT_EQ(Write("xp.boost1Active", true), "");
  // Leaves 0.1 s of the boost. The ten frames below last about 0.167 s and carry the timer past
  // 30, so the rates have to be read before them.
  EXPECT_EQ(Write("xp.boost1Timer", 29.9), "");
  EXPECT_EQ(Read("xp.energyPerSecond"), 1);  // 1.1 x 1, truncated
  EXPECT_EQ(Write("record.handstandLevel", 10), "");
  // 1.1 x 10 gives 11, which shows the boost still counts after the level changes.
  EXPECT_EQ(Read("xp.energyPerSecond"), 11);
  for (int i = 0; i < 10; ++i) host().Frame(1.f / 60);
  EXPECT_EQ(Read("xp.boost1Active"), false);  // its 30 seconds were up
  EXPECT_EQ(Write("timeScale", 0.0001), "");
  EXPECT_EQ(host().scene().time.timeScale, 0.0001f);

  EXPECT_EQ(Write("record.currentLevel", 3), "");
  EXPECT_EQ(SaveManager::data->currentLevel, 3);
  EXPECT_EQ(Write("offline.oldDateTime", "2024-01-01T10:00:00"), "");
  EXPECT_EQ(Read("offline.oldDateTime"), "2024-01-01T10:00:00.0000000");
  EXPECT_EQ(Write("plugins.gemsToAward", 4), "");
  EXPECT_EQ(Read("plugins.gemsToAward"), 4);
}

TEST_F(InspectGame, SetMovesSlidersColourPickersAndListsAsAPlayerWould) {
  // The skin slider previews on the model it belongs to, through its own listener.
  ASSERT_EQ(Write("ui.characterSelectAssets[1].value", 0.9), "");
  EXPECT_EQ(Read("ui.characterSelectAssets[1].value"), 0.9);
  const auto* model = UIManager::instance->charSelectCharacters[0]->GetComponentInChildren<platform::Renderer>();
  ASSERT_NE(model, nullptr);
  // The slider itself keeps 0.9; the limit applies to what its listener passes to the material.
  EXPECT_EQ(model->materials[0].GetFloat("_Metallic"), 0.7f);  // the preview keeps to the skin range
  // Components may be left out: b and a are not given and the write still succeeds.
  EXPECT_EQ(Write("ui.characterSelectAssets[3].color", Json::parse(R"({"r":0.1,"g":0.2})")), "");
  const Json colour = Read("ui.characterSelectAssets[3].color");
  EXPECT_EQ(colour["r"], 0.1);
  EXPECT_EQ(colour["g"], 0.2);

  // A list scrolls as a drag would, stopping at its ends.
  const platform::Transform& rows = UIManager::instance->upgradeList->content->transform;
  const float top = rows.localPosition.y;
  ASSERT_EQ(Write("ui.upgradeList.scroll", 500), "");
  EXPECT_EQ(Read("ui.upgradeList.scroll"), 500);
  EXPECT_EQ(rows.localPosition.y, top + 500);
  // Going past an end is no error: the write succeeds and the position is clamped.
  ASSERT_EQ(Write("ui.upgradeList.scroll", 1e9), "");
  EXPECT_EQ(Read("ui.upgradeList.scroll"), Read("ui.upgradeList.maxScroll"));
  ASSERT_EQ(Write("ui.upgradeList.scroll", -5), "");
  EXPECT_EQ(Read("ui.upgradeList.scroll"), 0);

  // The path parses, as Write expects; the refusal comes once the live object turns out to be of
  // another kind.
  EXPECT_EQ(Write("ui.panels[2].value", 1), "ui.panels[2] is not a slider");
  EXPECT_EQ(Write("ui.panels[2].scroll", 1), "ui.panels[2] is not a list");
  EXPECT_EQ(Write("ui.characterSelectAssets[1].color", Json::object()), "ui.characterSelectAssets[1] is not a colour picker");
  EXPECT_NE(Write("ui.characterSelectAssets[3].color", Json::parse(R"({"q":1})")).find("no component \"q\""),
            std::string::npos);
}

}  // namespace
