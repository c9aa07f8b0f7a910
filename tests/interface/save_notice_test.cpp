// The notice that tells the player their progress is not being stored, driven by real write
// failures of the data folder.
#include "interface/save_notice.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <variant>

#include "platform/ui.h"
#include "record/record_codec.h"
#include "support/game_fixture.h"
#include "support/write_faults.h"

namespace {

class SaveNoticeTest : public GameFixture {
 protected:
  // Each save is written before the frame goes on, so the outcome is known at once.
  void SetUp() override {
    GameFixture::SetUp();
    options_.immediateSaves = true;
  }
  platform::GameObject* Strip() { return scene().Find("SaveNotice_Strip"); }
  bool Shown() { return Strip() && Strip()->activeInHierarchy(); }
  std::string Text() { return Strip()->GetComponentInChildren<platform::Text>()->text; }
  std::string Log() {
    std::ifstream in(host().options().dataDir + "/tumble.log");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(SaveNoticeTest, ShowsWhileSavesFailAndGoesOnceOneSucceeds) {
  struct Case {
    const char* name;
    const char* says;
  };
  for (const Case c : {Case{"full disk", "Progress can't be saved: the disk is full"},
                       Case{"read-only folder", "Progress can't be saved: the folder is read-only"}}) {
    SCOPED_TRACE(c.name);
    Start();
    if (data().player == 0) {
      StartPlaying();
    } else {
      Tap();
    }
    Run(2);
    ASSERT_NE(Strip(), nullptr);
    EXPECT_FALSE(Shown());
    const int64_t stored = data().currentEnergy;
    {
      std::unique_ptr<FileSizeLimit> full;
      std::unique_ptr<ReadOnlyFolder> readOnly;
      if (std::string(c.name) == "full disk") {
        full = std::make_unique<FileSizeLimit>(EncodedRecordSize() - 1);
      } else {
        readOnly = std::make_unique<ReadOnlyFolder>(host().options().dataDir);
        if (!readOnly->ok()) GTEST_SKIP() << "this user can make no folder read-only";
      }
      Run(3);  // three income saves fail
      EXPECT_TRUE(Shown());
      EXPECT_EQ(Text(), c.says);
      EXPECT_GT(data().currentEnergy, stored);  // the game goes on
    }
    Run(2);  // the next save point succeeds
    EXPECT_FALSE(Shown());
    host().Quit();
  }
  // One line for each kind of failure and one for each recovery, not one per failed save.
  const std::string log = Log();
  EXPECT_EQ(log.find("cannot write"), log.rfind("cannot write")) << log;
  EXPECT_EQ(log.find("cannot create"), log.rfind("cannot create")) << log;
  EXPECT_NE(log.find("works again"), log.rfind("works again")) << log;
}

}  // namespace
