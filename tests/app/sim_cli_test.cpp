// `tumble sim` and `tumble record show` as a player, support or a test would use them: the built
// program on short scripts and real data folders.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "app_support.h"
#include "backends/headless/script.h"
#include "platform/file_stores.h"

#ifdef TUMBLE_BINARY

namespace {

using app_test::Folder;
using app_test::ReadFile;
using app_test::Result;
using app_test::Sim;

// Runs the built program on small scripts and judges it from outside, by its exit code, its two
// output streams and the files it leaves. Tests that need an existing game call StoreRecord first,
// note the stored bytes or the folder's entries, run a script and then compare. This fixed clock,
// offset and culture make printed times and numbers the same on any machine. Exit code 0 is a
// finished run, 2 a wrong script, option or damaged record, 1 a file or folder that failed, and 3
// a folder already in use.
const std::string kClock = "--clock \"2024-05-01 12:00:00\" --utc-offset +00:00 --culture en-US";

// Leaves a stored record in `dir`: a gymnast chosen and a known balance, saved by quitting.
void StoreRecord(const Folder& dir, int64_t energy) {
  // The player must be set, because a record without a chosen gymnast is not stored and the folder
  // would get no Data file.
  const Result r = Sim("frame\nset record.player 1\nset record.currentEnergy " + std::to_string(energy) + "\nquit\n",
                       kClock + " --data " + app_test::Quote(dir.path()));
  // An ASSERT in a helper leaves only the helper. The calling test goes on, and its own checks
  // then fail on the absent record.
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_TRUE(std::filesystem::exists(dir / "Data"));
}

TEST(SimCli, PrintsANewRecordsValues) {
  const Result r = Sim(
      "# a first start\n"
      "frame\n"
      "print record.currentEnergy\n"
      "print record.currency\n"
      "print record.player\n"
      "print record.currentLevel\n"
      "print record.outfitColor\n"
      "print ui.sceneTitleLabel\n"
      "print xp.xpLabel\n"
      "print format 2147483647\n"
      "print record\n"
      "print file Data\n",
      kClock);
  ASSERT_EQ(r.code, 0) << r.err;
  // The starting balance is 2147483647, the largest signed 32-bit value. Other tests build on it,
  // such as the one that adds offline gains.
  EXPECT_EQ(r.Value("record.currentEnergy"), "2147483647");
  EXPECT_EQ(r.Value("record.currency"), "2147483647");
  EXPECT_EQ(r.Value("record.player"), "0");
  EXPECT_EQ(r.Value("record.currentLevel"), "1");
  // Both sides are parsed before comparing, so the order of the keys and a 1 written as 1.0 make
  // no difference.
  EXPECT_EQ(nlohmann::json::parse(r.Value("record.outfitColor")), nlohmann::json::parse(R"({"r":1,"g":1,"b":1,"a":1})"));
  // Strings are printed as JSON, so the quotes are part of the expected text.
  EXPECT_EQ(r.Value("ui.sceneTitleLabel"), "\"Level 1\"");
  // 2147483647 is about 2.147 thousand million, which the label rounds to 2.15B.
  EXPECT_EQ(r.Value("xp.xpLabel"), "\"2.15B\"");
  EXPECT_EQ(r.Value("format 2147483647"), "\"2.15B\"");
  const nlohmann::json record = nlohmann::json::parse(r.Value("record"));
  EXPECT_EQ(record["holdPowerLevel"], 0);
  EXPECT_EQ(record["prestige"], 0);
  EXPECT_EQ(record["anim_HandstandRoll"], false);
  // The time is the one given by --clock, written with seven decimals, one per 100-nanosecond
  // tick. The frame that has run does not show in it.
  EXPECT_EQ(record["dateTime"], "2024-05-01T12:00:00.0000000");
  // Nothing is stored while no gymnast has been chosen.
  EXPECT_EQ(r.Value("file Data"), R"({"exists":false,"size":0})");
}

TEST(SimCli, AClickOnWhatCannotBeClickedIsReportedAndTheScriptGoesOn) {
  const Result r = Sim(
      "frame\n"
      "click Button_Nowhere\n"
      "click Button_Upgrade_1\n"  // under the upgrades panel, which a new player does not see
      "print record.handstandLevel\n",
      kClock);
  // A refused click is not a script error: the run still ends with 0, the fact goes to standard
  // output as a line starting with a hash, and the explanation goes to standard error.
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.lines, (std::vector<std::string>{"# not clickable: Button_Nowhere", "# not clickable: Button_Upgrade_1",
                                               "record.handstandLevel 1"}));
  EXPECT_NE(r.err.find("line 2: note: no object is named \"Button_Nowhere\""), std::string::npos) << r.err;
  // The name is checked against the dispatcher's own table.
  EXPECT_NE(r.err.find("\"Button_Nowhere\", and no button command goes by that name"), std::string::npos) << r.err;
}

TEST(SimCli, AClickFindsItsWidgetOnTheListOfWhatCanBePressed) {
  // The same upgrade button is clicked twice. While the settings dialog covers it the click is
  // refused and the level stays 1; after the dialog is closed the click works and the level
  // becomes 2.
  const Result r = Sim(
      "frame\n"
      "print widgets[1].spoken\n"
      "click Female_HP\n"  // a gymnast is on the list, and a click picks her
      "wait 1\n"
      "click Button_ConfirmSelection\n"
      "click Button_ConfirmSelection\n"
      "click Button_Settings\n"
      "click Button_Upgrade_1\n"  // behind the settings' dialog
      "print record.handstandLevel\n"
      "click Button_Settings_Close\n"
      "click Button_Upgrade_1\n"
      "print record.player\n"
      "print record.handstandLevel\n",
      kClock);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.lines, (std::vector<std::string>{"widgets[1].spoken \"Female gymnast\"", "# not clickable: Button_Upgrade_1",
                                               "record.handstandLevel 1", "record.player 2", "record.handstandLevel 2"}));
  EXPECT_EQ(r.err.find("note:"), std::string::npos) << r.err;  // the button exists
}

TEST(SimCli, AnUnknownCommandStopsBeforeTheGameStartsAndTouchesNothing) {
  Folder dir;
  StoreRecord(dir, 12345);
  const std::string before = ReadFile(dir / "Data");
  // The first two lines are good and would print the balance if they ran. Empty output therefore
  // shows that the whole script was parsed before anything was executed.
  const Result r = Sim("frame\nprint record.currentEnergy\njump 3\n", "--data " + app_test::Quote(dir.path()));
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("line 3: unknown command \"jump\""), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;
  EXPECT_EQ(ReadFile(dir / "Data"), before);
}

TEST(SimCli, AnErrorWhileRunningStopsAtItsLineWithoutSaving) {
  Folder dir;
  StoreRecord(dir, 12345);
  // The index is well formed, so parsing accepts it; only the running game knows that the list has
  // 16 entries. By then the balance has already been set to 777 in memory, which is what makes the
  // check of the stored record below worthwhile.
  const Result r = Sim(
      "frame\n"
      "set record.currentEnergy 777\n"
      "print ui.panels[99]\n"
      "print record.currentEnergy\n",
      kClock + " --data " + app_test::Quote(dir.path()));
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("line 3: index 99 of ui.panels is out of range (size 16)"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;  // line 4 never ran
  // The stopped script's changes are not stored: the record is the one it started from.
  const Result shown = app_test::Run("record show " + app_test::Quote(dir / "Data"));
  ASSERT_EQ(shown.code, 0) << shown.err;
  const nlohmann::json record = nlohmann::json::parse(shown.out);
  // The balance is still 12345 and not 777, so stopping on an error closes the game without the
  // save that a normal end makes.
  EXPECT_EQ(record["currentEnergy"], 12345);
  EXPECT_EQ(record["player"], 1);
}

TEST(SimCli, WrongValuesForSetStopTheScript) {
  struct Case {
    const char* line;
    const char* says;
  };
  // These lines name real fields but give a value of the wrong type or outside the permitted
  // words. Quotes matter here: "five" is a JSON string and so cannot go into an integer field.
  const Case cases[] = {
      {"set record.currentLevel \"five\"", "currentLevel takes a 32-bit integer"},
      {"set xp.boost1Active 1", "xp.boost1Active takes true or false"},
      {"set scene.gameState running", "takes \"idle\" or \"playing\""},
      {"set timeScale -1", "timeScale takes a number of 0 or more"},
      {"set plugins.RewardedAd 3", "takes only null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The print after the bad line would leave text in the output if the script went on.
    const Result r = Sim(std::string("frame\n") + c.line + "\nprint record.currentLevel\n", kClock);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("line 2: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

TEST(SimCli, ValuesOutOfRangeStopBeforeTheGameStartsAndChangeNothing) {
  Folder dir;
  StoreRecord(dir, 4321);
  const std::string stored = ReadFile(dir / "Data");
  // The entries are compared as well as the record, because a refused run must not leave a new
  // file in the folder either.
  const auto entries = dir.Entries();
  struct Case {
    const char* line;
    const char* says;
  };
  // Several values lie just past a bound, such as 501 for a level that ends at 500 and 6 for one
  // that ends at 5. 1e400 is too large even for a double and is refused as not being a 32-bit
  // integer.
  const Case cases[] = {
      {"wait 1e308", "wait takes at most 1000000 seconds"},
      {"frame 1e300", "frame takes at most 3600 seconds"},
      {"clock -1e300", "clock moves at most"},
      {"set record.handstandLevel 1e400", "handstandLevel takes a 32-bit integer"},
      {"set record.handstandLevel 501", "handstandLevel takes 1 to 500"},
      {"set record.currentEnergy -5", "currentEnergy takes 0 to 9223372036854775807"},
      {"set record.currentLevel 6", "currentLevel takes 1 to 5"},
      {"set record.skinColor 0.9", "skinColor takes 0 to 0.7"},
      {"set timeScale -1", "timeScale takes a number of 0 or more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The two good lines in front would change the stored balance to 1 if the game started, so an
    // untouched record proves that it did not. They also put the bad line at number 3.
    const Result r = Sim(std::string("set record.currentEnergy 1\nwait 2\n") + c.line + "\n",
                         kClock + " --data " + app_test::Quote(dir.path()));
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("line 3: " + std::string(c.says)), std::string::npos) << r.err;
  }
  // The cases share one folder, so a single comparison after the loop covers them all.
  EXPECT_EQ(ReadFile(dir / "Data"), stored);
  EXPECT_EQ(dir.Entries(), entries);
}

TEST(SimCli, SetChangesManagerFieldsAndTheGameSeesThem) {
  // No frame runs after the sets, so the timers have had no chance to count down and read back
  // just as they were written.
  const Result r = Sim(
      "frame\n"
      "set xp.boost1Timer 29.9\n"
      "set ui.rewardTimer 1\n"
      "set timeScale 1\n"
      "set scene.gameState playing\n"
      "set record.currentEnergy 100\n"
      "print xp.boost1Timer\n"
      "print ui.rewardTimer\n"
      "print scene.gameState\n"
      "print xp.energyPerSecond\n"
      "print xp.moveCost[1]\n"
      "print record.currentEnergy\n",
      kClock);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.Value("xp.boost1Timer"), "29.9");
  // The script wrote 1, but the field holds a floating-point number and is printed as 1.0.
  EXPECT_EQ(r.Value("ui.rewardTimer"), "1.0");
  EXPECT_EQ(r.Value("scene.gameState"), "\"playing\"");
  EXPECT_EQ(r.Value("xp.energyPerSecond"), "1");  // the handstand at level 1, playing
  EXPECT_EQ(r.Value("xp.moveCost[1]"), "1.78");
  EXPECT_EQ(r.Value("record.currentEnergy"), "100");
}

TEST(SimCli, RestartKeepsTheStoredRecordAndTheClockGoesOn) {
  Folder dir;
  // The frames are 1 before the wait, 120 for 2 seconds at 60 a second and 1 after the restart,
  // which itself takes none. At 166667 ticks each, the 122 frames make 20333374 ticks, or
  // 2.0333374 seconds on the clock.
  const Result r = Sim(
      "frame\n"
      "set record.player 2\n"
      "set record.currentEnergy 5000\n"
      "wait 2\n"
      "restart\n"
      "frame\n"
      "print record.player\n"
      "print record.currentEnergy\n"
      "print ui.panels[7]\n"
      "print clock\n",
      kClock + " --data " + app_test::Quote(dir.path()));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.Value("record.player"), "2");
  EXPECT_EQ(r.Value("record.currentEnergy"), "5000");
  EXPECT_EQ(r.Value("ui.panels[7]"), R"({"active":false,"alpha":1.0})");  // no selection screen again
  // 122 frames of 1/60 s, each moving the clock by the tick nearest the single-precision frame time.
  EXPECT_EQ(r.Value("clock"), "\"2024-05-01T12:00:02.0333374\"");
}

TEST(SimCli, TimeAwayInTheBackgroundIsOfferedOnReturn) {
  // The restart begins a session with the gymnast already chosen. The time away is the 30 seconds
  // waited plus the 60 the clock is moved, 90 in all, which the text shows as 2 minutes.
  const Result r = Sim(
      "frame\n"
      "set record.player 1\n"
      "restart\n"
      "frame\n"
      "wait 6\n"  // the first 5 seconds after a start ignore pauses
      "pause\n"
      "wait 30\n"  // in the background only the clock moves
      "clock +60\n"
      "resume\n"
      "print ui.awayText\n"
      "print offline.offlineXP\n"
      "print timeScale\n"
      "click Button_CollectOfflineXP\n"
      "print record.currentEnergy\n"
      "print time.frameCount\n",
      kClock);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.Value("ui.awayText"), "\"You were away for 2 Minutes\"");
  EXPECT_EQ(r.Value("offline.offlineXP"), "75");  // (90 - 60) / 2 + 60 seconds at 1 a second
  // This was printed before the reward was collected, so it shows the game all but standing still
  // while the offer is open.
  EXPECT_EQ(r.Value("timeScale"), "0.0001");
  // The starting 2147483647 plus the 75 collected. The sum no longer fits in 32 bits, so the
  // balance has to be a 64-bit number.
  EXPECT_EQ(r.Value("record.currentEnergy"), "2147483722");
  // One frame and 360 for the 6 seconds, counted from the restart. The 30 seconds in the
  // background add none.
  EXPECT_EQ(r.Value("time.frameCount"), "361");
}

TEST(SimCli, GameStateAfterQuitCanBePrintedButNotPlayed) {
  Folder dir;
  // After quit the script can still read: both prints give their values, and the run stops only at
  // the wait, which needs a frame.
  const Result r = Sim(
      "frame\n"
      "set record.player 1\n"
      "quit\n"
      "print file Data\n"
      "print record.player\n"
      "wait 1\n",
      kClock + " --data " + app_test::Quote(dir.path()));
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("line 6: the game has quit"), std::string::npos) << r.err;
  const nlohmann::json file = nlohmann::json::parse(r.Value("file Data"));
  EXPECT_EQ(file["exists"], true);
  // A loose lower bound: it shows that a real record was written without tying the test to its
  // exact size.
  EXPECT_GT(file["size"].get<int>(), 100);
  EXPECT_EQ(r.Value("record.player"), "1");
}

TEST(SimCli, AReaderThatStopsEarlyDoesNotCutTheGameShort) {
  Folder dir;
  std::string script = "frame\nset record.player 1\n";
  // The reader takes one line and closes the pipe. Writing to a closed pipe ends a process by
  // default, so the game must survive that to reach the last set.
  for (int i = 0; i < 300; ++i) script += "print record\n";  // far more than a pipe holds
  script += "set record.currentEnergy 4242\n";
  app_test::WriteFile(dir / "script.tumble", script);
  const std::string cmd = app_test::Quote(TUMBLE_BINARY) + " sim --data " + app_test::Quote(dir / "data") + " " +
                          app_test::Quote(dir / "script.tumble") + " | head -n 1 >/dev/null";
  // The status of a pipeline is that of its last command, here head, so it says nothing about the
  // game. The stored balance checked below is the real proof.
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const Result shown = app_test::Run("record show " + app_test::Quote(dir / "data/Data"));
  ASSERT_EQ(shown.code, 0) << shown.err;
  EXPECT_EQ(nlohmann::json::parse(shown.out)["currentEnergy"], 4242);  // the script ran to its end and quit
}

TEST(SimCli, ShotWritesAPictureIntoTheDataFolder) {
  Folder dir;
  // A name without an extension gets .png added, and one that already has it is left as it is.
  const Result r = Sim("frame\nshot first\nshot second.png\n", kClock + " --data " + app_test::Quote(dir.path()));
  ASSERT_EQ(r.code, 0) << r.err;
  for (const char* name : {"first.png", "second.png"}) {
    const std::string png = ReadFile(dir / name);
    // The size is checked first, since a PNG file opens with an 8-byte signature. Its first byte
    // is not a letter, so the text "PNG" is read from the second.
    ASSERT_GT(png.size(), 8u) << name;
    EXPECT_EQ(png.substr(1, 3), "PNG") << name;
  }
}

// Every file of a data folder with its contents.
std::map<std::string, std::string> Contents(const Folder& dir) {
  std::map<std::string, std::string> files;
  // Keyed by name, two of these maps are equal only if the same files exist with the same bytes,
  // so one comparison finds added, removed and changed files alike.
  for (const std::string& name : dir.Entries()) files[name] = ReadFile(dir / name);
  return files;
}

TEST(SimCli, AShotOfTheGamesOwnFileStopsBeforeTheGameStartsAndChangesNothing) {
  Folder dir;
  StoreRecord(dir, 4321);
  StoreRecord(dir, 4322);  // a backup beside the record
  const auto before = Contents(dir);
  // Without these files the final comparison would prove little, so the test stops here if the two
  // runs did not create them.
  ASSERT_TRUE(before.contains("Data.bak") && before.contains("SideStore"));
  for (const std::string name : {"Data.bak", "tumble.lock", "SideStore", "Statistics", "Preferences"}) {
    SCOPED_TRACE(name);
    const Result r = Sim("frame\nshot " + name + "\nquit\n", kClock + " --data " + app_test::Quote(dir.path()));
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("line 2: shot " + name + ": the name belongs to the game's own files"), std::string::npos) << r.err;
  }
  // A NUL would have cut the name short at "Data".
  const Result r = Sim(std::string("frame\nshot Data\0\n", 17), kClock + " --data " + app_test::Quote(dir.path()));
  // The script was built with its length, 17, because the NUL would otherwise end it early: 6
  // bytes for the first line, 9 for "shot Data", then the NUL and the newline.
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("line 2: shot takes a plain file name"), std::string::npos) << r.err;
  // Compared once after all the refused runs, the last one included, since they used the same
  // folder.
  EXPECT_EQ(Contents(dir), before);
}

// A script is read and parsed whole before the game starts: one too large to hold in memory is
// refused with what the bound is, before the data folder is even made.
TEST(SimCli, AScriptTooLargeToHoldStopsBeforeTheGameStarts) {
  Folder dir;
  // The filling is comment lines of 101 bytes, up to just past 17 MB. That makes under 180000
  // lines, far below the bound on lines, so it is the bound on bytes that refuses the script.
  std::string script = "frame\n";
  while (script.size() <= (size_t{17} << 20)) script += "# " + std::string(98, '-') + "\n";
  const Result r = Sim(script, "--data " + app_test::Quote(dir / "data"));
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("the script goes on past 16 MB (16777216 bytes), the most a script may hold"), std::string::npos)
      << r.err;
  EXPECT_TRUE(r.out.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "data"));
}

TEST(SimCli, BadOptionsAreUsageErrors) {
  struct Case {
    const char* args;
    int code;
    const char* says;
  };
  // A wrong command line gives 2. A well-formed one whose script file cannot be read gives 1, so a
  // caller can tell the two apart.
  const Case cases[] = {
      {"sim --fps 0 -", 2, "--fps takes"},
      {"sim --seed -1 -", 2, "--seed takes"},
      {"sim --clock 2024-13-01 -", 2, "--clock takes"},
      {"sim --utc-offset 5 -", 2, "--utc-offset takes"},
      {"sim --culture xx-nowhere -", 2, "--culture takes"},
      {"sim --ads sometimes -", 2, "--ads takes"},
      {"sim --bogus -", 2, "unknown option --bogus"},
      {"sim a.tumble b.tumble", 2, "one script at most"},
      {"sim /nonexistent/script.tumble", 1, "cannot read /nonexistent/script.tumble"},
      {"", 2, "a command is missing"},
      {"dance", 2, "unknown command dance"},
      {"record", 2, "record takes: show FILE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Result r = app_test::Run(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

// What stands in the way of a data folder is reported with its own exit code; nothing crashes,
// hangs or writes into the folder.
TEST(SimCli, UnusableOrBusyDataFoldersStopBeforeTheGameStarts) {
  Folder dir;
  StoreRecord(dir, 4321);
  const std::string stored = ReadFile(dir / "Data");
  // A plain file stands where a folder is asked for. It serves both as the data path itself and as
  // the parent of one, and it is written before the entries are noted so that it counts among
  // them.
  app_test::WriteFile(dir / "plain", "a file");
  const auto entries = dir.Entries();
  std::string error;
  // Declared outside the loop so that the lock taken for the last case is still held when the
  // folder is compared below.
  std::unique_ptr<platform::FolderLock> lock;
  struct Case {
    const char* name;
    std::string data;
    bool locked;
    int code;
    const char* says;
  };
  const Case cases[] = {
      {"a file", dir / "plain", false, 1, "cannot use"},
      {"a folder under a file", dir / "plain/sub", false, 1, "cannot use"},
      {"in use", dir.path(), true, 3, "in use by another copy of the game"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The test process itself holds the lock while the program runs, and so plays the other copy
    // of the game. For the other cases the assignment leaves the pointer null.
    lock = c.locked ? platform::FolderLock::Acquire(dir.path(), error) : nullptr;
    const Result r = Sim("set record.currentEnergy 1\nwait 3\n", kClock + " --data " + app_test::Quote(c.data));
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  EXPECT_EQ(ReadFile(dir / "Data"), stored);
  EXPECT_EQ(dir.Entries(), entries);
  lock.reset();
  // With the lock released, the same folder opens normally and still has its balance, so the
  // refused runs left nothing behind that blocks it.
  const Result free = Sim("print record.currentEnergy\n", kClock + " --data " + app_test::Quote(dir.path()));
  EXPECT_EQ(free.code, 0) << free.err;
  EXPECT_EQ(free.Value("record.currentEnergy"), "4321");
}

// A backslash in the data path stands for a slash: the folder a copy locks is the one it writes,
// so a second copy and an import reaching it by either spelling are turned away.
TEST(SimCli, ADataPathWithABackslashLocksTheFolderTheGameWrites) {
  Folder other, dir;
  StoreRecord(other, 4321);
  // The export prints the path of the file it made on its first line. The import below takes that
  // path as its source.
  const Result exported = app_test::Run("record export " + app_test::Quote(other / "Data"));
  ASSERT_EQ(exported.code, 0) << exported.err;
  // In the source text the two backslashes stand for one, so the path ends in a backslash and an
  // x.
  const std::string odd = dir.path() + "\\x";

  HostOptions options;
  options.dataDir = odd;
  // This session lives in the test process and keeps its folder locked until the test ends, while
  // the program is started beside it.
  GameSession first(options);
  ASSERT_EQ(first.startError(), "");
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"x"});  // no folder named with the backslash
  // The first path is spelled with the backslash and the second with a slash. Both must meet the
  // same lock, or two copies could write one record.
  for (const std::string& path : {odd, dir / "x"}) {
    SCOPED_TRACE(path);
    const Result second = Sim("wait 1\n", kClock + " --data " + app_test::Quote(path));
    EXPECT_EQ(second.code, GameSession::kFolderInUse) << second.err;
    const Result import =
        app_test::Run("record import " + app_test::Quote(exported.lines.at(0)) + " --data " + app_test::Quote(path));
    EXPECT_EQ(import.code, GameSession::kFolderInUse) << import.err;
    EXPECT_NE(import.err.find("in use by another copy of the game"), std::string::npos) << import.err;
  }
  // The refused import must not have written its record into the locked folder.
  EXPECT_FALSE(std::filesystem::exists(dir / "x/Data"));
}

TEST(SimCli, ALastSaveThatFailedIsAFailedRun) {
  Folder dir;
  StoreRecord(dir, 4321);
  const std::string stored = ReadFile(dir / "Data");
  Result r;
  {
    // Files of the run may not reach a record's size: every save fails as on a full disk.
    signal(SIGXFSZ, SIG_IGN);
    // A child process inherits the file size limit and the ignored signal. With the signal
    // ignored, a write past the limit returns an error instead of ending the program, which is
    // what a full disk would look like to it.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limit = old;
    // One byte less than the stored record. Only the soft limit is lowered, so it can be raised
    // again afterwards without special rights.
    limit.rlim_cur = stored.size() - 1;
    setrlimit(RLIMIT_FSIZE, &limit);
    r = Sim("set record.currentEnergy 1\nwait 3\n", kClock + " --data " + app_test::Quote(dir.path()));
    // Put back before the checks, so that later writes by the test process are not limited too.
    setrlimit(RLIMIT_FSIZE, &old);
  }
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("the last save failed"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFile(dir / "Data"), stored);
  // Logged once, not once per save.
  const std::string log = ReadFile(dir / "tumble.log");
  // The first and the last match are at the same place only if the text occurs at most once. Both
  // searches also agree when it is absent, so the next check demands that it is there.
  EXPECT_EQ(log.find("cannot write"), log.rfind("cannot write")) << log;
  EXPECT_NE(log.find("cannot write"), std::string::npos) << log;
}

TEST(RecordShow, PrintsAStoredRecordAndExplainsADamagedOne) {
  Folder dir;
  StoreRecord(dir, 98765);
  const Result ok = app_test::Run("record show " + app_test::Quote(dir / "Data"));
  ASSERT_EQ(ok.code, 0) << ok.err;
  // ordered_json keeps the keys in the order they were printed, while plain json would sort them
  // and make the checks of the first and last key meaningless.
  const nlohmann::ordered_json record = nlohmann::ordered_json::parse(ok.out);
  EXPECT_EQ(record["currentEnergy"], 98765);
  EXPECT_EQ(record.begin().key(), "dateTime");  // stored order
  EXPECT_EQ((--record.end()).key(), "rateGameCount");

  const std::string bytes = ReadFile(dir / "Data");
  // The first 100 bytes stand in for a record cut off while being copied. The message has to name
  // byte 100, the place where the data ends.
  app_test::WriteFile(dir / "Cut", bytes.substr(0, 100));
  const Result cut = app_test::Run("record show " + app_test::Quote(dir / "Cut"));
  EXPECT_EQ(cut.code, 2);
  EXPECT_NE(cut.err.find("byte 100"), std::string::npos) << cut.err;

  // A path that cannot be read as a file gives 1, whether it is absent or a folder. The damaged
  // record above gives 2, because it was read but made no sense.
  const Result missing = app_test::Run("record show " + app_test::Quote(dir / "Nothing"));
  EXPECT_EQ(missing.code, 1);
  const Result folder = app_test::Run("record show " + app_test::Quote(dir.path()));
  EXPECT_EQ(folder.code, 1);
  EXPECT_NE(folder.err.find("not a regular file"), std::string::npos) << folder.err;
}

}  // namespace

#endif  // TUMBLE_BINARY
