// File-backed save and preference stores.
#include "platform/file_stores.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {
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

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

struct CaptureLog : platform::ILog {
  std::vector<std::string> lines;
  void Log(const std::string& line) override { lines.push_back(line); }
};

class SaveStoreTest : public testing::TestWithParam<FileSaveStore::Mode> {
 protected:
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
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"Data", "Data.bak"}));
  std::vector<uint8_t> loaded;
  ASSERT_TRUE(store.Load("Data", loaded));
  EXPECT_EQ(loaded, Bytes("second record"));
}

TEST_P(SaveStoreTest, HeldSavesCollapseToTheNewest) {
  FileSaveStore store(dir.path(), GetParam());
  store.HoldWrites(true);
  for (const char* s : {"one", "two", "three"}) store.Save("Data", Bytes(s));
  EXPECT_FALSE(std::filesystem::exists(dir / "Data"));
  EXPECT_TRUE(store.Exists("Data"));
  std::vector<uint8_t> loaded;
  ASSERT_TRUE(store.Load("Data", loaded));
  EXPECT_EQ(loaded, Bytes("three"));
  store.Flush();
  EXPECT_EQ(store.writesCompleted(), 1u);
  EXPECT_EQ(ReadBytes(dir / "Data"), Bytes("three"));
}

TEST_P(SaveStoreTest, BackupIsRefreshedOnlyAtFlush) {
  FileSaveStore store(dir.path(), GetParam());
  std::vector<uint8_t> backup;
  EXPECT_FALSE(store.LoadBackup("Data", backup));
  store.Save("Data", Bytes("A"));
  store.Flush();
  store.Save("Data", Bytes("B"));
  ASSERT_TRUE(store.LoadBackup("Data", backup));
  EXPECT_EQ(backup, Bytes("A"));
  store.Flush();
  ASSERT_TRUE(store.LoadBackup("Data", backup));
  EXPECT_EQ(backup, Bytes("B"));
}

TEST_P(SaveStoreTest, MoveAsideKeepsTheBytesUnderNewNames) {
  FileSaveStore store(dir.path(), GetParam());
  WriteBytes(dir / "Data", Bytes("damaged 1"));
  const std::string first = store.MoveAside("Data");
  WriteBytes(dir / "Data", Bytes("damaged 2"));
  const std::string second = store.MoveAside("Data");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(ReadBytes(dir / first), Bytes("damaged 1"));
  EXPECT_EQ(ReadBytes(dir / second), Bytes("damaged 2"));
  EXPECT_FALSE(store.Exists("Data"));
  EXPECT_EQ(store.MoveAside("Data"), "");
}

TEST_P(SaveStoreTest, DeleteDropsPendingBytesTheFileAndItsBackup) {
  FileSaveStore store(dir.path(), GetParam());
  store.Save("Data", Bytes("A"));
  store.Flush();
  store.HoldWrites(true);
  store.Save("Data", Bytes("B"));
  store.Delete("Data");
  EXPECT_FALSE(store.Exists("Data"));
  store.Flush();
  EXPECT_TRUE(dir.Entries().empty());
}

TEST_P(SaveStoreTest, AFailedWriteKeepsTheOldRecordAndIsLogged) {
  CaptureLog log;
  FileSaveStore store(dir.path(), GetParam(), &log);
  store.Save("Data", Bytes("good"));
  store.Flush();
  // A folder where the temporary file should go makes the next write fail.
  std::filesystem::create_directory(dir / ".Data.tmp");
  std::filesystem::create_directory(dir / ".Data.tmp/x");
  store.Save("Data", Bytes("lost"));
  store.Flush();
  EXPECT_EQ(ReadBytes(dir / "Data"), Bytes("good"));
  ASSERT_FALSE(log.lines.empty());
  EXPECT_NE(log.lines[0].find(".Data.tmp"), std::string::npos) << log.lines[0];
}

TEST_P(SaveStoreTest, DestructionWritesWhatIsPending) {
  {
    FileSaveStore store(dir.path(), GetParam());
    store.HoldWrites(true);
    store.Save("Data", Bytes("last words"));
  }
  EXPECT_EQ(ReadBytes(dir / "Data"), Bytes("last words"));
}

INSTANTIATE_TEST_SUITE_P(Modes, SaveStoreTest,
                         testing::Values(FileSaveStore::Mode::background, FileSaveStore::Mode::immediate),
                         [](const auto& info) { return std::string(ModeName(info.param)); });

TEST(SaveStore, ManySavesWhileTheWriterRunsEndWithTheNewest) {
  TempFolder dir;
  FileSaveStore store(dir.path());
  std::vector<uint8_t> loaded;
  for (int i = 0; i < 2000; ++i) {
    store.Save("Data", Bytes("record " + std::to_string(i)));
    if (i % 97 == 0) {
      ASSERT_TRUE(store.Load("Data", loaded));
      EXPECT_EQ(loaded, Bytes("record " + std::to_string(i)));
    }
  }
  store.Flush();
  EXPECT_EQ(ReadBytes(dir / "Data"), Bytes("record 1999"));
  EXPECT_LE(store.writesCompleted(), 2000u);
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"Data", "Data.bak"}));
}

TEST(SaveStore, TemporaryFileOfAnInterruptedWriteIsIgnored) {
  TempFolder dir;
  WriteBytes(dir / "Data", Bytes("complete"));
  WriteBytes(dir / ".Data.tmp", Bytes("comp"));  // a write cut off before its rename
  FileSaveStore store(dir.path());
  std::vector<uint8_t> loaded;
  ASSERT_TRUE(store.Load("Data", loaded));
  EXPECT_EQ(loaded, Bytes("complete"));
  store.Save("Data", Bytes("next"));
  store.Flush();
  EXPECT_EQ(ReadBytes(dir / "Data"), Bytes("next"));
  EXPECT_FALSE(std::filesystem::exists(dir / ".Data.tmp"));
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

TEST(PreferenceStore, KeysPersistAndDeleteAllErasesThem) {
  TempFolder dir;
  {
    FilePreferenceStore prefs(dir.path());
    EXPECT_FALSE(prefs.HasKey("Tutorial_1"));
    prefs.SetInt("Tutorial_1", 1);
    prefs.SetInt("Tutorial_3", 1);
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

TEST(PreferenceStore, DamagedLinesAreSkipped) {
  TempFolder dir;
  std::string text = "Tutorial_1=1\ngarbage\n=5\nempty=\nnum=12x\nbig=99999999999\r\nTutorial_3=1\r\n";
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
