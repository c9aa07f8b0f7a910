// File-backed save and preference stores.
#include "platform/file_stores.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "support/write_faults.h"

namespace {
// Serves both PrintTo and the name generator of the suite below, so the words end up in test
// names, where gtest takes only letters, digits and underscores. Whatever is not background reads
// "immediate": a third mode would need its own word, since gtest refuses duplicate names.
const char* ModeName(platform::FileSaveStore::Mode mode) {
  return mode == platform::FileSaveStore::Mode::background ? "background" : "immediate";
}
}  // namespace

namespace platform {
// How test output names a save mode (found next to the type it prints).
void PrintTo(FileSaveStore::Mode mode, std::ostream* os) { *os << ModeName(mode); }
}  // namespace platform

namespace {

using platform::FilePreferenceStore;
using platform::FileSaveStore;

// Takes a std::string, so its length counts and zero bytes inside it survive. A plain literal
// passed here would still end at its first zero byte.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Keeps the lines in order so tests can check how many there were as well as their text. The
// vector has no lock, so tests read it after Flush or once the logging store is gone. Declare it
// before the store that gets its address, so that it outlives the store's destructor.
struct CaptureLog : platform::ILog {
  std::vector<std::string> lines;
  void Log(const std::string& line) override { lines.push_back(line); }
};

class SaveStoreTest : public testing::TestWithParam<FileSaveStore::Mode> {
 protected:
  // A fresh folder per test and mode, as gtest builds a new fixture for each run. It outlives the
  // store in the test body, whose destructor may still write into it.
  TempFolder dir;
};

TEST_P(SaveStoreTest, SaveReplacesTheFileAndLeavesNoTemporaryFile) {
  FileSaveStore store(dir.path(), GetParam());
  EXPECT_FALSE(store.Exists("Data"));
  store.Save("Data", Bytes("first"));
  EXPECT_TRUE(store.Exists("Data"));
  store.Save("Data", Bytes("second record"));
  store.Flush();
  EXPECT_EQ(ReadBytes(dir / "Data"), Bytes("second record"));
  // The whole set is compared, so one extra name fails the test. Data.bak is there because Flush
  // also refreshes the backup.
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"Data", "Data.bak"}));
  std::vector<uint8_t> loaded;
  ASSERT_TRUE(store.Load("Data", loaded));
  EXPECT_EQ(loaded, Bytes("second record"));
}

TEST_P(SaveStoreTest, HeldSavesCollapseToTheNewest) {
  FileSaveStore store(dir.path(), GetParam());
  // Holding keeps the background writer from racing the checks below: nothing may reach the disk,
  // while Exists and Load must answer from the pending bytes.
  store.HoldWrites(true);
  for (const char* s : {"one", "two", "three"}) store.Save("Data", Bytes(s));
  EXPECT_FALSE(std::filesystem::exists(dir / "Data"));
  EXPECT_TRUE(store.Exists("Data"));
  std::vector<uint8_t> loaded;
  ASSERT_TRUE(store.Load("Data", loaded));
  EXPECT_EQ(loaded, Bytes("three"));
  // The hold is never lifted, so this also shows that Flush writes held bytes regardless.
  store.Flush();
  // One write for three saves: "one" and "two" were replaced in memory before reaching the disk.
  // The backup that Flush makes is not part of this count.
  EXPECT_EQ(store.writesCompleted(), 1u);
  EXPECT_EQ(ReadBytes(dir / "Data"), Bytes("three"));
}

TEST_P(SaveStoreTest, BackupsAreRefreshedAtFlushAndTheOlderOnesKept) {
  FileSaveStore store(dir.path(), GetParam());
  std::vector<uint8_t> backup;
  EXPECT_EQ(store.LoadCopy("Data", 1, backup), platform::LoadResult::missing);
  store.Save("Data", Bytes("A"));
  store.Flush();
  store.Save("Data", Bytes("B"));
  // Copy 0 is Data itself, 1 is Data.bak, 2 is Data.bak.1 and 3 is Data.bak.2. Saving B does not
  // touch the backups, so copy 1 still holds the A of the last Flush.
  ASSERT_EQ(store.LoadCopy("Data", 1, backup), platform::LoadResult::loaded);
  EXPECT_EQ(backup, Bytes("A"));
  // Flush comes first in the loop, so it backs up the record saved before it. The backups, newest
  // first, go from A to B A, then C B A, and the last Flush below makes them D C B.
  for (const char* s : {"C", "D"}) {
    store.Flush();
    store.Save("Data", Bytes(s));
  }
  store.Flush();
  // Newest first; "A" has been dropped as the fourth.
  for (auto [copy, want] : {std::pair{0, "D"}, {1, "D"}, {2, "C"}, {3, "B"}}) {
    ASSERT_EQ(store.LoadCopy("Data", copy, backup), platform::LoadResult::loaded) << copy;
    EXPECT_EQ(backup, Bytes(want)) << copy;
  }
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"Data", "Data.bak", "Data.bak.1", "Data.bak.2"}));
}

TEST_P(SaveStoreTest, SetAsideKeepsTheBytesUnderNewNames) {
  FileSaveStore store(dir.path(), GetParam());
  WriteBytes(dir / "Data", Bytes("damaged 1"));
  const std::string first = store.SetAside("Data", 0, /*leaveInPlace=*/true);
  EXPECT_EQ(ReadBytes(dir / "Data"), Bytes("damaged 1"));  // copied, still there
  WriteBytes(dir / "Data", Bytes("damaged 2"));
  const std::string second = store.SetAside("Data", 0, /*leaveInPlace=*/false);
  // These must stop the test: with an empty name the paths built below would mean the folder
  // itself.
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  // Both calls can fall within the same second and so get the same time stamp; the optional
  // -number at the end of the name keeps the second from overwriting the first.
  EXPECT_NE(first, second);
  for (const std::string& name : {first, second})
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(Data\.damaged-\d{8}T\d{6}Z(-\d+)?)"))) << name;
  EXPECT_EQ(ReadBytes(dir / first), Bytes("damaged 1"));
  EXPECT_EQ(ReadBytes(dir / second), Bytes("damaged 2"));
  EXPECT_FALSE(store.Exists("Data"));
  // Nothing is left under the name, which gives an empty result and not an error.
  EXPECT_EQ(store.SetAside("Data", 0, false), "");

  // What is not a file is renamed even when it should stay, and Restore replaces a folder.
  std::filesystem::create_directories(dir / "Data/inside");
  const std::string folder = store.SetAside("Data", 0, /*leaveInPlace=*/true);
  EXPECT_TRUE(std::filesystem::is_directory(dir / (folder + "/inside")));
  std::filesystem::create_directories(dir / "Data/inside");
  ASSERT_TRUE(store.Restore("Data", Bytes("restored")));
  EXPECT_EQ(ReadBytes(dir / "Data"), Bytes("restored"));
}

TEST_P(SaveStoreTest, DeleteDropsPendingBytesTheFileAndItsBackup) {
  FileSaveStore store(dir.path(), GetParam());
  store.Save("Data", Bytes("A"));
  store.Flush();
  // Makes sure B is still only in memory when Delete runs, even in background mode.
  store.HoldWrites(true);
  store.Save("Data", Bytes("B"));
  store.Delete("Data");
  EXPECT_FALSE(store.Exists("Data"));
  // Had Delete left B pending, this Flush would bring the record and its backup back.
  store.Flush();
  EXPECT_TRUE(dir.Entries().empty());
}

TEST_P(SaveStoreTest, FailedWritesKeepTheOldRecordSetTheStatusAndAreLoggedOncePerKind) {
  CaptureLog log;
  FileSaveStore store(dir.path(), GetParam(), &log);
  store.Save("Data", Bytes("good"));
  store.Flush();
  {
    // Files may hold no more than 4 bytes: every later write fails as on a full disk.
    FileSizeLimit limit(4);
    // Each record is 15 bytes, well over the limit of 4, and each differs from the last. Three
    // failures of the same kind must still give a single log line, while the status is set after
    // every one.
    for (int i = 0; i < 3; ++i) {
      store.Save("Data", Bytes("lost progress " + std::to_string(i)));
      store.Flush();
      EXPECT_EQ(store.Status(), platform::SaveStatus::diskFull);
    }
  }
  // The old record survives because new bytes go to a temporary file that takes the real name only
  // when complete.
  EXPECT_EQ(ReadBytes(dir / "Data"), Bytes("good"));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("cannot write"), std::string::npos) << log.lines[0];
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"Data", "Data.bak"}));  // no temporary left

  // The limit ended with its scope, so this write succeeds; it must reset the status and log the
  // recovery once.
  store.Save("Data", Bytes("saved"));
  store.Flush();
  EXPECT_EQ(store.Status(), platform::SaveStatus::ok);
  EXPECT_EQ(ReadBytes(dir / "Data"), Bytes("saved"));
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_NE(log.lines[1].find("works again"), std::string::npos) << log.lines[1];
}

TEST_P(SaveStoreTest, DestructionWritesWhatIsPending) {
  {
    // The inner scope ends the store before the file is read. With writes held and no Flush, only
    // the destructor can have written the record.
    FileSaveStore store(dir.path(), GetParam());
    store.HoldWrites(true);
    store.Save("Data", Bytes("last words"));
  }
  EXPECT_EQ(ReadBytes(dir / "Data"), Bytes("last words"));
}

// Runs every TEST_P above once per mode, with the mode as the end of the test name. A new mode is
// not tested until it is listed here.
INSTANTIATE_TEST_SUITE_P(Modes, SaveStoreTest,
                         testing::Values(FileSaveStore::Mode::background, FileSaveStore::Mode::immediate),
                         [](const auto& info) { return std::string(ModeName(info.param)); });

TEST(SaveStore, ManySavesWhileTheWriterRunsEndWithTheNewest) {
  TempFolder dir;
  FileSaveStore store(dir.path());
  std::vector<uint8_t> loaded;
  for (int i = 0; i < 2000; ++i) {
    store.Save("Data", Bytes("record " + std::to_string(i)));
    // Reads back now and then while writes may be under way: Load must give the record just saved,
    // whether it is still pending, being written or already in the file.
    if (i % 97 == 0) {
      ASSERT_TRUE(store.Load("Data", loaded));
      EXPECT_EQ(loaded, Bytes("record " + std::to_string(i)));
    }
  }
  store.Flush();
  EXPECT_EQ(ReadBytes(dir / "Data"), Bytes("record 1999"));
  // Only an upper bound can be checked, since how many saves collapse into one write depends on
  // thread timing.
  EXPECT_LE(store.writesCompleted(), 2000u);
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"Data", "Data.bak"}));
}

TEST(SaveStore, StaleTemporaryFilesAreRemovedAtStart) {
  TempFolder dir, outside;
  WriteBytes(dir / "Data", Bytes("complete"));
  WriteBytes(dir / ".Data.tmp", Bytes("comp"));  // writes cut off before their rename
  WriteBytes(dir / ".Data.tmp-77-3", Bytes("co"));
  WriteBytes(outside / "victim", Bytes("keep me"));
  // Removing the leftover must delete the link itself and leave its target alone. The name also
  // shows that the save store clears leftovers of the preference file.
  std::filesystem::create_symlink(outside / "victim", dir / ".Preferences.tmp");
  FileSaveStore store(dir.path());
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"Data"});
  EXPECT_EQ(ReadBytes(outside / "victim"), Bytes("keep me"));
  std::vector<uint8_t> loaded;
  ASSERT_TRUE(store.Load("Data", loaded));
  EXPECT_EQ(loaded, Bytes("complete"));
}

TEST(SaveStore, TemporaryFilesNeverFollowAPlantedLink) {
  TempFolder dir, outside;
  WriteBytes(outside / "victim", Bytes("keep me"));
  // Both stores are built before the links are planted, because starting a save store removes
  // stale temporary files and would clear them away.
  FileSaveStore store(dir.path(), FileSaveStore::Mode::immediate);
  FilePreferenceStore prefs(dir.path());
  // Links at every name the next writes of this process could pick.
  for (const char* name : {"Data", "Data.bak", "Preferences"})
    for (int n = 0; n < 64; ++n)
      std::filesystem::create_symlink(outside / "victim", dir / ("." + std::string(name) + ".tmp-" +
                                                                 std::to_string(::getpid()) + "-" + std::to_string(n)));
  store.Save("Data", Bytes("record"));
  // Flush is needed for the backup, which goes through a temporary file of its own.
  store.Flush();
  prefs.SetInt("Tutorial_1", 1);
  EXPECT_EQ(ReadBytes(outside / "victim"), Bytes("keep me"));
  EXPECT_EQ(ReadBytes(dir / "Data"), Bytes("record"));
  EXPECT_EQ(ReadBytes(dir / "Data.bak"), Bytes("record"));
  EXPECT_EQ(FilePreferenceStore(dir.path()).GetInt("Tutorial_1"), 1);
}

// Whatever stands where a file should be, reading it neither waits nor reads more than allowed.
TEST(SaveStore, ReadsOnlyRegularFilesOfASaneSize) {
  struct Case {
    const char* name;
    void (*make)(const std::string& path);
    platform::LoadResult result;
  };
  const Case cases[] = {
      {"missing", [](const std::string&) {}, platform::LoadResult::missing},
      {"record", [](const std::string& p) { WriteBytes(p, Bytes("ok")); }, platform::LoadResult::loaded},
      {"folder", [](const std::string& p) { std::filesystem::create_directory(p); }, platform::LoadResult::unreadable},
      {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, platform::LoadResult::unreadable},
      {"dangling link", [](const std::string& p) { std::filesystem::create_symlink(p + ".nowhere", p); },
       platform::LoadResult::unreadable},
      {"64 GB sparse file", [](const std::string& p) {
         // Resizing an empty file gives it the length without the disk blocks. A reader has to
         // check the size before it allocates or reads.
         WriteBytes(p, {});
         std::filesystem::resize_file(p, uint64_t{64} << 30);
       }, platform::LoadResult::unreadable},
      {"one byte too large", [](const std::string& p) { WriteBytes(p, std::vector<uint8_t>(1025, 7)); },
       platform::LoadResult::unreadable},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    c.make(dir / "Data");
    c.make(dir / "Preferences");
    // The last argument caps a record at 1024 bytes, which is why the 1025-byte case is one too
    // many.
    FileSaveStore store(dir.path(), FileSaveStore::Mode::background, nullptr, 1024);
    std::vector<uint8_t> out;
    EXPECT_EQ(store.LoadCopy("Data", 0, out), c.result) << c.name;
    FilePreferenceStore prefs(dir.path());  // must not hang on a fifo
    // Holds for the "record" case too: its text "ok" has no equals sign, so it is no setting.
    EXPECT_FALSE(prefs.HasKey("ok")) << c.name;
  }
}

// Whatever stands where the preference file should be is kept aside, as a damaged record is, and
// the settings are kept again from then on.
TEST(PreferenceStore, WhatIsNoPreferenceFileIsKeptAsideAndSettingsAreKeptAgain) {
  struct Case {
    const char* name;
    void (*make)(const std::string& path);
  };
  const Case cases[] = {
      {"folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
      {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"dangling link", [](const std::string& p) { std::filesystem::create_symlink(p + ".nowhere", p); }},
      {"too large", [](const std::string& p) { WriteBytes(p, std::vector<uint8_t>(FilePreferenceStore::kMaxBytes + 1, '7')); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    c.make(dir / "Preferences");
    CaptureLog log;
    // The temporary store is gone at the end of the statement, so the next line can find 42 only
    // in the file.
    FilePreferenceStore(dir.path(), &log).SetInt("ClockSeen", 42);
    EXPECT_EQ(FilePreferenceStore(dir.path()).GetInt("ClockSeen"), 42);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("kept as \"Preferences.damaged-"), std::string::npos) << log.lines[0];
    const auto names = platform::FolderEntries(dir.path());
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.starts_with("Preferences.damaged-"); }), 1);
  }
}

TEST(SaveStore, FolderPathUsesSlashesAndIsCreated) {
  TempFolder dir;
  EXPECT_EQ(platform::NormalizeDataPath("C:\\Users\\me\\data\\"), "C:/Users/me/data");
  FileSaveStore store(dir.path() + "\\save\\deeper");
  EXPECT_EQ(store.folder(), dir.path() + "/save/deeper");
  store.Save("Data", Bytes("x"));
  store.Flush();
  EXPECT_EQ(ReadBytes(dir / "save/deeper/Data"), Bytes("x"));
}

// A lock that cannot be taken is a refusal, never a run without one.
TEST(FolderLock, IsRefusedWhileHeldAndWhereTheFolderIsNotThere) {
  TempFolder dir;
  std::string error;
  auto held = platform::FolderLock::Acquire(dir.path(), error);
  ASSERT_NE(held, nullptr) << error;
  EXPECT_EQ(platform::FolderLock::Acquire(dir.path(), error), nullptr);
  EXPECT_NE(error.find("in use by another copy"), std::string::npos) << error;
  // Cleared so that the text checked below can only come from the second refusal.
  error.clear();
  EXPECT_EQ(platform::FolderLock::Acquire(dir / "missing", error), nullptr);
  EXPECT_NE(error.find("cannot open the lock file"), std::string::npos) << error;
}

TEST(SaveStore, FoldersAreCreatedAndListed) {
  TempFolder dir;
  EXPECT_EQ(platform::CreateFolders(dir / "a/b/c"), "");
  EXPECT_EQ(platform::CreateFolders(dir / "a/b"), "");  // already there
  WriteBytes(dir / "a/file", Bytes("x"));
  WriteBytes(dir / "a/.hidden", Bytes("y"));
  EXPECT_NE(platform::CreateFolders(dir / "a/file"), "");
  EXPECT_NE(platform::CreateFolders(dir / "a/file/below"), "");
  std::vector<std::string> names = platform::FolderEntries(dir / "a");
  // The order of a folder listing is unspecified, so it is sorted before comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".hidden", "b", "file"}));
  EXPECT_TRUE(platform::FolderEntries(dir / "missing").empty());
  EXPECT_TRUE(platform::FolderEntries(dir / "a/file").empty());
}

TEST(PreferenceStore, KeysPersistAndDeleteAllErasesThem) {
  TempFolder dir;
  {
    FilePreferenceStore prefs(dir.path());
    EXPECT_FALSE(prefs.HasKey("Tutorial_1"));
    prefs.SetInt("Tutorial_1", 1);
    prefs.SetInt("Tutorial_3", 1);
    // A key may hold an equals sign: splitting "with=sign=-7" at the first one would give the key
    // "with" and a value that is no number.
    prefs.SetInt("with=sign", -7);
    EXPECT_TRUE(prefs.HasKey("Tutorial_1"));
  }
  {
    FilePreferenceStore prefs(dir.path());
    EXPECT_TRUE(prefs.HasKey("Tutorial_1"));
    EXPECT_TRUE(prefs.HasKey("Tutorial_3"));
    EXPECT_EQ(prefs.GetInt("with=sign"), -7);
    EXPECT_FALSE(prefs.HasKey("Tutorial_0"));
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("Tutorial_1"));
  }
  FilePreferenceStore prefs(dir.path());
  EXPECT_FALSE(prefs.HasKey("Tutorial_1"));
  EXPECT_FALSE(prefs.HasKey("Tutorial_3"));
  EXPECT_EQ(dir.Entries(), std::set<std::string>{});
}

// Several keys set together are written together, and not at all when none changed.
TEST(PreferenceStore, KeysSetTogetherPersistAndUnchangedOnesWriteNothing) {
  TempFolder dir;
  {
    FilePreferenceStore prefs(dir.path());
    // A line break inside a key would split its line in the file, so that key is dropped while the
    // two beside it are kept.
    prefs.SetInts({{"Window_Width", 540}, {"Window_Height", 960}, {"bad\nkey", 1}});
  }
  FilePreferenceStore prefs(dir.path());
  EXPECT_EQ(prefs.GetInt("Window_Width"), 540);
  EXPECT_EQ(prefs.GetInt("Window_Height"), 960);
  EXPECT_FALSE(prefs.HasKey("bad\nkey"));
  // Deleting the file behind the store's back makes a write visible: the store still has both
  // values in memory, so setting them unchanged must not bring the file back.
  std::filesystem::remove(dir / "Preferences");
  prefs.SetInts({{"Window_Width", 540}, {"Window_Height", 960}});
  EXPECT_EQ(dir.Entries(), std::set<std::string>{});
  // One changed value writes the whole set, so the unchanged width returns to the file as well.
  prefs.SetInts({{"Window_Width", 540}, {"Window_Height", 1000}});
  EXPECT_EQ(FilePreferenceStore(dir.path()).GetInt("Window_Width"), 540);
}

TEST(PreferenceStore, DamagedLinesAreSkipped) {
  TempFolder dir;
  // The five skipped lines are "garbage" (no equals sign), "=5" (no key), "empty=" (no value),
  // "num=12x" (trailing text) and "big" (too large for 32 bits). Tutorial_3 ends in a carriage
  // return and line feed and must still be read.
  std::string text = "Tutorial_1=1\ngarbage\n=5\nempty=\nnum=12x\nbig=99999999999\r\nTutorial_3=1\r\n";
  // The explicit length of 6 keeps the leading zero byte, which would otherwise end the string at
  // once. This line is not among the five counted as skipped.
  text += std::string("\0\xff\x80=1\n", 6);
  WriteBytes(dir / "Preferences", Bytes(text));
  CaptureLog log;
  FilePreferenceStore prefs(dir.path(), &log);
  EXPECT_TRUE(prefs.HasKey("Tutorial_1"));
  EXPECT_TRUE(prefs.HasKey("Tutorial_3"));
  for (const char* bad : {"garbage", "", "empty", "num", "big"}) EXPECT_FALSE(prefs.HasKey(bad)) << bad;
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("skipped 5"), std::string::npos) << log.lines[0];
}

}  // namespace
