// The gear panel's Save and Statistics pages as a player uses them: a code copied on one device
// and imported on another, a bad code, the two-step reset, and the counts on show.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "interface/save_page.h"
#include "record/statistics.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"

namespace {

// The tests work the pages only through named buttons, read the answers from the texts in the
// scene, and check the data folder for what reached the disk.
class SavePageTest : public ChosenGymnastFixture {
 protected:
  // The gear opens and closes the panel in turn, so call this only while the panel is closed, as
  // it is after each Start.
  void OpenPage(const std::string& tab) {
    Click("Button_Settings");
    Click("Button_SettingsTab_" + tab);
  }
  // A missing object is recorded as a failure and read as empty text, so the test goes on instead
  // of following a null pointer.
  std::string Text(const std::string& name) {
    platform::GameObject* o = scene().Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? o->GetComponent<platform::Text>()->text : "";
  }
  std::vector<uint8_t> StoredRecord() { return ReadBytes(options_.dataDir + "/Data"); }
  bool Shown(const std::string& name) { return scene().Find(name)->activeInHierarchy(); }
  // Counts files by the start of their name, since a backup's name goes on after the prefix. Each
  // comparison adds 0 or 1.
  int Kept(const std::string& prefix) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(options_.dataDir))
      n += e.path().filename().string().starts_with(prefix);
    return n;
  }
};

TEST_F(SavePageTest, ACodeCopiedOnOneDeviceCarriesTheProgressToAnother) {
  data().currentEnergy = 777'777;
  data().prestige = 2;
  data().currentLevel = 3;
  OpenPage("Save");
  EXPECT_TRUE(Text("Save_Code").starts_with("TUMBLE2."));
  Click("Button_Save_Copy");
  // Kept in the test itself, because the second device's clipboard is filled from it by hand
  // further down.
  const std::string code = host().clipboard().text;
  EXPECT_EQ(code, SavePage::CurrentCode());
  EXPECT_NE(Text("Save_Status").find("copied"), std::string::npos);

  // Another device: a new player in a folder of its own.
  TempFolder other;
  // Set before Start, so that the next game opens on the empty folder and not on the first
  // device's record.
  options_.dataDir = other.path();
  Start();
  ChooseGymnast();
  OpenPage("Save");
  host().clipboard().text = code;
  Click("Button_Save_Paste");
  ASSERT_TRUE(Shown("Save_Confirm"));
  // The question describes the code, not the new player's own progress. The energy goes through
  // the short number format: 777,777 is 777.777 thousand, rounded to 777.78K.
  EXPECT_EQ(Text("Save_Question"),
            "This code holds level 3, prestige 2, 777.78K energy and the male gymnast. Play on from it? Your progress "
            "now is kept as a backup.");
  // Pasting a good code only asks. The restart is requested by the confirmation and by nothing
  // before it.
  EXPECT_FALSE(host().app().restartRequested);
  Click("Button_Save_Confirm");
  EXPECT_TRUE(host().app().restartRequested);
  // The app only raises a flag, so the test does the restart itself. The values checked next
  // therefore come from the stored record, not from memory.
  Start();
  EXPECT_EQ(data().prestige, 2);
  EXPECT_EQ(data().currentLevel, 3);
  EXPECT_EQ(data().currentEnergy, 777'777);
  // The one backup holds what the second device had before the import.
  EXPECT_EQ(Kept("Data.before-import-"), 1);
}

TEST_F(SavePageTest, ABadCodeSaysWhatIsWrongAndChangesNothing) {
  Frame();
  host().Pause();  // the record on the device
  host().Resume();
  const std::vector<uint8_t> before = StoredRecord();
  OpenPage("Save");
  // The prefix differs from the TUMBLE2. of a freshly copied code, yet the answer complains about
  // the length and not about the prefix.
  host().clipboard().text = "TUMBLE1.nonsense";
  Click("Button_Save_Paste");
  EXPECT_FALSE(Shown("Save_Confirm"));
  EXPECT_EQ(Text("Save_Status"), "This code can't be imported: the code is cut short. Nothing was changed.");
  EXPECT_FALSE(host().app().restartRequested);
  EXPECT_EQ(StoredRecord(), before);
  // This shorter prefix matches backups of an import and of a reset alike, so neither kind may
  // have been made.
  EXPECT_EQ(Kept("Data.before-"), 0);
}

TEST_F(SavePageTest, AResetAsksTwiceThenStartsOverAndKeepsTheOldRecord) {
  data().currentEnergy = 4242;
  OpenPage("Save");
  Click("Button_Reset");
  ASSERT_TRUE(Shown("Save_Confirm"));
  EXPECT_EQ(Text("Save_Question"), "Reset all progress and start again from the very beginning?");
  // Cancelling drops the whole request: the next press of Reset starts again at the first
  // question.
  Click("Button_Save_Cancel");
  EXPECT_FALSE(Shown("Save_Confirm"));
  Click("Button_Reset");
  Click("Button_Save_Confirm");
  // The same button answers both questions, so only the changed text shows that the second step
  // has been reached.
  EXPECT_TRUE(Text("Save_Question").starts_with("Are you sure?"));
  EXPECT_FALSE(host().app().restartRequested);  // one confirmation is not enough
  Click("Button_Save_Confirm");
  EXPECT_TRUE(host().app().restartRequested);
  Start();
  // Player 0 means that no gymnast is chosen, which is why the game opens on the selection again.
  EXPECT_EQ(data().player, 0);
  EXPECT_TRUE(ui().Active(panel::characterSelection));
  EXPECT_EQ(Kept("Data.before-reset-"), 1);
}

TEST_F(SavePageTest, TheStatisticsPageShowsTheCounts) {
  Tap();
  Tap();
  Tap();
  OpenPage("Statistics");
  EXPECT_EQ(Text("Statistic_Name_2"), "Total taps");
  // The label is held against the counter and the counter against the three taps made above, so a
  // mistake in either one shows.
  EXPECT_EQ(Text("Statistic_Value_2"), std::to_string(Statistics::instance->values().taps));
  EXPECT_EQ(Statistics::instance->values().taps, 3);
  EXPECT_EQ(Text("Statistic_Name_13"), "Days since first start");
  EXPECT_EQ(Text("Statistic_Value_13"), "0");
}

// An unset value means the answer is not known, and the page then says nothing rather than
// guessing.
TEST_F(SavePageTest, SaysWhetherTheDeviceKeepsTheProgressForGood) {
  struct Case {
    std::optional<bool> kept;
    const char* says;
  };
  OpenPage("Statistics");
  for (const Case c : {Case{std::nullopt, ""}, Case{true, "This browser keeps your progress for good."},
                       Case{false, "This browser may clear your progress when short of space: copy your code to keep "
                                   "it safe."}}) {
    host().app().storageKeptForGood = c.kept;
    // Each round ends on the Statistics tab, so this press is a real change of page and the text
    // must follow the value just set.
    Click("Button_SettingsTab_Save");
    EXPECT_EQ(Text("Save_Kept"), c.says);
    Click("Button_SettingsTab_Statistics");
  }
}

}  // namespace
