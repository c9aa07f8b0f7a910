// Moving a record between data folders as a save code, and replacing the record of a running game
// (an import or a reset): what is written, what is kept, and what a bad code leaves alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app_support.h"
#include "platform/file_stores.h"
#include "record/record_codec.h"
#include "record/save_code.h"
#include "record/statistics.h"
#include "support/game_fixture.h"
#include "support/record_print.h"

namespace {

namespace fs = std::filesystem;

// The files of `dir` whose names start with `prefix`.
std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
  // Names come in the unspecified order of the directory iterator. An empty prefix matches every
  // entry, which is how a whole folder is listed for comparison.
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().starts_with(prefix)) found.push_back(e.path().string());
  return found;
}

// The check is an EXPECT because ASSERT macros need a function that returns void. After a failed
// decode the caller still goes on with whatever `r` then holds.
SaveGameData Decoded(const std::string& path) {
  const std::string text = app_test::ReadFile(path);
  SaveGameData r(0);
  RecordError error;
  EXPECT_TRUE(DecodeRecord(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 0, r, error))
      << path << ": " << error.ToString();
  return r;
}

class ReplaceRecordTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Start();
    ChooseGymnast();
    // These two values are set only in the running game's memory. The tests look for them in the
    // kept file, which shows that a replacement first stores the progress of the moment and not an
    // older save.
    data().currentEnergy = 12345;
    data().currentLevel = 2;
  }
};

TEST_F(ReplaceRecordTest, AnImportedRecordIsWhatTheGameStartsFromAndTheOldOneIsKept) {
  // 600,000,000 ticks of 100 nanoseconds are 60 seconds, so the imported record is dated a minute
  // before the host's clock. The fields below all differ from the running game's, so the two
  // records cannot be mistaken for each other.
  SaveGameData imported(options_.clockTicks.value() - 600'000'000);
  imported.player = 2;
  imported.currentLevel = 4;
  imported.prestige = 3;
  imported.currentEnergy = 98'765'432'100;
  std::vector<uint8_t> bytes;
  EncodeRecord(imported, 0, bytes);
  Tap();
  // This copy is taken before the import, as the last check of the test compares the tap count
  // after the restart with it.
  const PlayStatistics stats = Statistics::instance->values();

  // An empty string means success; anything else would be the reason for a refusal. The second
  // argument becomes part of the kept file's name, after "Data." and before a further suffix.
  ASSERT_EQ(SaveManager::ReplaceRecord(bytes, "before-import"), "");
  EXPECT_TRUE(host().app().restartRequested);
  // Until the restart, play saves nothing over the imported record, not even the quit.
  data().currentEnergy = 1;
  // Three occasions to save are tried in turn: a direct call, two seconds of play and the quit.
  // With the energy set to 1 just before, any of them that reached the file would show in the byte
  // comparison.
  SaveManager::SaveGameData();
  Run(2);
  host().Quit();
  EXPECT_EQ(app_test::ReadFile(options_.dataDir + "/Data"), std::string(bytes.begin(), bytes.end()));

  Start();
  // The whole record is compared, so loading it and starting the game may not alter a single
  // compared field.
  EXPECT_EQ(data(), imported);
  EXPECT_FALSE(host().app().restartRequested);
  // The progress it replaced, up to the moment of the import, is kept under its own name.
  const auto kept = FilesStartingWith(options_.dataDir, "Data.before-import-");
  ASSERT_EQ(kept.size(), 1u);
  const SaveGameData old = Decoded(kept[0]);
  EXPECT_EQ(old.currentEnergy, 12345);
  EXPECT_EQ(old.currentLevel, 2);
  // The statistics are the device's own: an import keeps them.
  EXPECT_EQ(Statistics::instance->values().taps, stats.taps);
}

TEST_F(ReplaceRecordTest, AResetStartsANewPlayerAndKeepsTheOldRecord) {
  ASSERT_EQ(SaveManager::ReplaceRecord(SaveManager::NewRecordBytes(), "before-reset"), "");
  Start();
  EXPECT_EQ(data().player, 0);
  EXPECT_EQ(data().currentEnergy, 2147483647);
  EXPECT_TRUE(ui().Active(panel::characterSelection));
  const auto kept = FilesStartingWith(options_.dataDir, "Data.before-reset-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(Decoded(kept[0]).currentEnergy, 12345);
  // A start after quitting before a gymnast is chosen is a first start still, not the old record.
  Start();
  EXPECT_EQ(data().player, 0);
}

// A game started over a damaged record plays on from the sound backup; an import or a reset on
// the Save tab keeps that progress.
TEST_F(ReplaceRecordTest, AfterARecoveryTheProgressKeptIsTheBackupsNotTheDamage) {
  host().Quit();
  const std::string record = options_.dataDir + "/Data";
  ASSERT_EQ(Decoded(record + ".bak").currentEnergy, 12345);
  fs::resize_file(record, fs::file_size(record) / 2);
  Start();
  ASSERT_EQ(data().currentEnergy, 12345);
  ASSERT_EQ(SaveManager::ReplaceRecord(SaveManager::NewRecordBytes(), "before-reset"), "");
  const auto kept = FilesStartingWith(options_.dataDir, "Data.before-reset-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(Decoded(kept[0]).currentEnergy, 12345);
}

#ifdef TUMBLE_BINARY

using app_test::Folder;
using app_test::Result;
using platform::FileSaveStore;

Result Tumble(const std::string& args) { return app_test::Run(args); }

// A data folder with a player who has chosen a gymnast and bought a few levels.
void PlayALittle(const std::string& dir) {
  // The script ends without a quit command; the end of a script quits the game, and that stores
  // the record. A failing ASSERT below leaves only this helper, so the calling test would carry
  // on.
  const Result r = app_test::Sim(
      "pick Female_HP\nwait 0.6\nclick Button_ConfirmSelection\nclick Button_ConfirmSelection\ntap\n"
      "set record.currentEnergy 5000000\nset record.prestige 2\nclick Button_Upgrade_1\nclick Button_Upgrade_1\nwait 2\n",
      "--data " + app_test::Quote(dir) + " --utc-offset +00:00");
  ASSERT_EQ(r.code, 0) << r.err;
}

TEST(RecordCommands, ExportThenImportMovesTheRecordToAnotherFolder) {
  Folder from, to;
  PlayALittle(from.path());
  const Result exported = Tumble("record export " + app_test::Quote(from / "Data"));
  ASSERT_EQ(exported.code, 0) << exported.err;
  // The code must be the only line of output, so that it can be copied or passed on as it is.
  ASSERT_EQ(exported.lines.size(), 1u);
  const std::string code = exported.lines[0];
  EXPECT_TRUE(code.starts_with("TUMBLE1."));

  const std::string target = to / "new";  // created by the import
  const Result imported = Tumble("record import " + app_test::Quote(code) + " --data " + app_test::Quote(target));
  ASSERT_EQ(imported.code, 0) << imported.err;
  const SaveGameData r = Decoded(from / "Data");
  // The energy is read back from the source record because the upgrades and the two seconds of
  // play change the 5,000,000 set by the script. The script never sets the level, which is still
  // the 1 of a new record.
  EXPECT_EQ(imported.lines.at(0), "imported: level 1, prestige 2, energy " + std::to_string(r.currentEnergy) +
                                      ", female gymnast");
  EXPECT_EQ(app_test::ReadFile(target + "/Data"), app_test::ReadFile(from / "Data"));

  // A second import keeps the record it replaces.
  const Result again = Tumble("record import " + app_test::Quote(code) + " --data " + app_test::Quote(target));
  ASSERT_EQ(again.code, 0) << again.err;
  // One kept file after two imports: the first found an empty place and had nothing to keep, the
  // second replaced the record of the first.
  EXPECT_EQ(FilesStartingWith(target, "Data.before-import-").size(), 1u);
  EXPECT_NE(again.out.find("the record it replaced is kept as " + target + "/Data.before-import-"), std::string::npos);

  // The game plays on from it.
  const Result shown = app_test::Sim("print record.prestige\n", "--data " + app_test::Quote(target));
  EXPECT_EQ(shown.Value("record.prestige"), "2");
}

// `export --data` carries the folder's statistics and achievements too; an import into a folder
// that has its own keeps the larger of each count and every achievement of either side.
TEST(RecordCommands, AFoldersCodeCarriesItsSideStoreAndAnImportJoinsIt) {
  Folder from, to;
  PlayALittle(from.path());  // two move levels bought: the first purchase is unlocked
  const Result exported = Tumble("record export --data " + app_test::Quote(from.path()));
  ASSERT_EQ(exported.code, 0) << exported.err;
  ASSERT_EQ(exported.lines.size(), 1u);
  const std::string code = exported.lines[0];
  EXPECT_TRUE(code.starts_with("TUMBLE2."));
  EXPECT_EQ(Tumble("record export " + app_test::Quote(from / "Data")).lines.at(0).substr(0, 8), "TUMBLE1.")
      << "a plain record file makes the code it made before";

  // The other folder's player has tapped more and burnt the meter out, and bought nothing.
  const Result other = app_test::Sim(
      "pick Male_HP\nwait 0.6\nclick Button_ConfirmSelection\nclick Button_ConfirmSelection\n"
      "tap\ntap\ntap\ntap\ntap\ndown\nwait 20\nup\nwait 1\nprint achievements.burnout.unlocked\n",
      "--data " + app_test::Quote(to.path()));
  ASSERT_EQ(other.code, 0) << other.err;
  ASSERT_EQ(other.Value("achievements.burnout.unlocked"), "true");
  const Result imported = Tumble("record import " + app_test::Quote(code) + " --data " + app_test::Quote(to.path()));
  ASSERT_EQ(imported.code, 0) << imported.err;
  EXPECT_NE(imported.out.find("its statistics and achievements are joined"), std::string::npos);

  const Result shown = app_test::Sim(
      "print stats.taps\nprint stats.movesBought\nprint achievements.burnout.unlocked\n"
      "print achievements.firstPurchase.unlocked\nprint record.prestige\n",
      "--data " + app_test::Quote(to.path()));
  ASSERT_EQ(shown.code, 0) << shown.err;
  EXPECT_EQ(shown.Value("stats.taps"), "6") << "the folder's own, the larger";
  EXPECT_EQ(shown.Value("stats.movesBought"), "2") << "the code's, the larger";
  EXPECT_EQ(shown.Value("achievements.burnout.unlocked"), "true");
  EXPECT_EQ(shown.Value("achievements.firstPurchase.unlocked"), "true");
  EXPECT_EQ(shown.Value("record.prestige"), "2");
}

TEST(RecordCommands, ABadCodeExitsWithTwoAndWritesNothing) {
  Folder from, to;
  PlayALittle(from.path());
  const std::string code = Tumble("record export " + app_test::Quote(from / "Data")).lines.at(0);
  PlayALittle(to.path());
  const std::string before = app_test::ReadFile(to / "Data");
  const auto filesBefore = FilesStartingWith(to.path(), "");
  std::string flipped = code;
  // The replacement always differs from what was there: an 'A' becomes a 'B' and any other
  // character an 'A'. Both are ordinary letters of a code, so the damage is found by the checksum
  // and not by the prefix or the length.
  flipped[100] = flipped[100] == 'A' ? 'B' : 'A';
  struct Case {
    std::string code;
    const char* message;
  };
  // The prefix "TUMBLE1." is 8 characters long, so the first case keeps the rest of a good code
  // behind a foreign prefix. The last one drops the final three characters.
  const Case cases[] = {
      {"HELLO." + code.substr(8), "this is not a save code"},
      {flipped, "the code's checksum does not match"},
      {code.substr(0, code.size() - 3), "the code is cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Each bad code is tried on a folder that holds a record, which must stay as it is, and on one
    // that does not exist, which must not be created.
    for (const std::string& dir : {to / "", std::string(from / "never-made")}) {
      const Result r = Tumble("record import " + app_test::Quote(c.code) + " --data " + app_test::Quote(dir));
      EXPECT_EQ(r.code, 2);
      EXPECT_NE(r.err.find(std::string("tumble: cannot import: ") + c.message), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("nothing was changed"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(from / "never-made"));
    EXPECT_EQ(app_test::ReadFile(to / "Data"), before);
    EXPECT_EQ(FilesStartingWith(to.path(), ""), filesBefore);
  }
}

// Over a record cut short or gone, an import keeps the progress a start would have recovered
// (the newest sound backup), not the damage, and that copy outlives the backups' rotation.
TEST(RecordCommands, AnImportOverADamagedOrMissingRecordKeepsTheSoundBackup) {
  SaveGameData imported(0);
  imported.player = 2;
  imported.prestige = 7;
  std::vector<uint8_t> bytes;
  EncodeRecord(imported, 0, bytes);
  const std::string code = MakeSaveCode(bytes);
  struct Case {
    const char* name;
    void (*damage)(const std::string& data);
    size_t keptAside;  // damaged copies kept as at a start
  };
  const Case cases[] = {
      {"cut short", [](const std::string& data) { fs::resize_file(data, fs::file_size(data) / 2); }, 1},
      {"missing", [](const std::string& data) { fs::remove(data); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder dir;
    PlayALittle(dir.path());
    ASSERT_EQ(Decoded(dir / "Data.bak").prestige, 2);
    c.damage(dir / "Data");
    const Result r = Tumble("record import " + app_test::Quote(code) + " --data " + app_test::Quote(dir.path()));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("loaded Data.bak"), std::string::npos) << r.out;
    EXPECT_EQ(FilesStartingWith(dir.path(), "Data.damaged-").size(), c.keptAside);
    for (int session = 0; session < FileSaveStore::kBackups + 1; ++session)
      ASSERT_EQ(app_test::Sim("wait 1\n", "--data " + app_test::Quote(dir.path())).code, 0);
    EXPECT_EQ(Decoded(dir / "Data.bak.2").prestige, 7);  // the backups hold only the import now
    const auto kept = FilesStartingWith(dir.path(), "Data.before-import-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Decoded(kept[0]).prestige, 2);
  }
}

TEST(RecordCommands, ExportRefusesWhatIsNoSoundRecord) {
  Folder dir;
  // The exit codes tell the causes apart: 2 for a file that is no record and for wrong usage, 1
  // for a file that cannot be read. A damaged record also prints nothing to standard output, so no
  // partial code can be taken for a real one.
  app_test::WriteFile(dir / "Data", "not a record");
  const Result damaged = Tumble("record export " + app_test::Quote(dir / "Data"));
  EXPECT_EQ(damaged.code, 2);
  EXPECT_NE(damaged.err.find("damaged record at byte "), std::string::npos) << damaged.err;
  EXPECT_TRUE(damaged.out.empty());
  const Result missing = Tumble("record export " + app_test::Quote(dir / "Nothing"));
  EXPECT_EQ(missing.code, 1);
  const Result usage = Tumble("record import");
  EXPECT_EQ(usage.code, 2);
  EXPECT_NE(usage.err.find("record import takes: CODE --data DIR"), std::string::npos) << usage.err;
}

TEST(RecordCommands, AScriptThatResetsThroughThePanelPlaysOnInTheGameStartedAgain) {
  Folder dir;
  // The commands after the confirmation run in the same script but against the newly started game,
  // so the player and prestige printed are a new record's zeros. Panel 7 is the character
  // selection, shown again because no gymnast is chosen.
  const Result r = app_test::Sim(
      "pick Male_HP\nwait 0.6\nclick Button_ConfirmSelection\nclick Button_ConfirmSelection\nset record.prestige 3\n"
      "click Button_Settings\nclick Button_SettingsTab_Save\nclick Button_Reset\nclick Button_Save_Confirm\n"
      "click Button_Save_Confirm\nframe\nprint record.player\nprint record.prestige\nprint ui.panels[7]\n",
      "--data " + app_test::Quote(dir.path()));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.Value("record.player"), "0");
  EXPECT_EQ(r.Value("record.prestige"), "0");
  EXPECT_EQ(r.Value("ui.panels[7]"), "{\"active\":true,\"alpha\":1.0}");
  // The prestige of 3 was set in the running game just before the reset, so finding it here shows
  // that the kept file holds the latest progress.
  EXPECT_EQ(Decoded(FilesStartingWith(dir.path(), "Data.before-reset-").at(0)).prestige, 3);
}

#endif

}  // namespace
