// Start-up, saving and recovery of the live record through a real scene and file stores.
#include "record/save_manager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/datetime.h"
#include "platform/file_stores.h"
#include "platform/scene.h"
#include "record/record_codec.h"
#include "record/record_fields.h"
#include "support/record_print.h"
#include "support/temp_folder.h"

namespace {

constexpr int64_t kHour = 3600 * platform::kTicksPerSecond;

struct CaptureLog : platform::ILog {
  std::vector<std::string> lines;
  void Log(const std::string& line) override { lines.push_back(line); }
};

// Real file stores work on a TempFolder. Member order matters: dir is declared first and scene
// last, so the scene, which was given plain pointers to the stores, clock and log, is destroyed
// before them.
class SaveManagerTest : public testing::Test {
 protected:
  SaveManagerTest() { OpenStores(); }
  ~SaveManagerTest() override { scene.reset(); }

  void OpenStores() {
    // The assignments below destroy the old stores, and a scene still alive would keep pointers to
    // them.
    scene.reset();
    saves = std::make_unique<platform::FileSaveStore>(dir.path());
    prefs = std::make_unique<platform::FilePreferenceStore>(dir.path());
  }
  // A fresh game start on the stores of the data folder.
  void Start(bool deleteSave = false) {
    // Ends the old scene before the new one is built, so two save managers never share the static
    // data and instance pointers.
    scene.reset();
    platform::Services s;
    s.saves = saves.get();
    s.prefs = prefs.get();
    s.clock = &clock;
    s.log = &log;
    scene = std::make_unique<platform::Scene>(s);
    auto* manager = scene->CreateObject("SaveManager")->AddComponent<SaveManager>();
    // Must be set before Load, which is when the component runs and reads it.
    manager->deleteSave = deleteSave;
    scene->Load();
    ASSERT_NE(SaveManager::data, nullptr);
  }
  // Quits and starts again, as a new process would.
  void Restart(bool deleteSave = false) {
    // Quitting comes first, while the scene and its stores still exist. The stores are then opened
    // anew, so whatever the next start finds must come from the files in the folder and not from
    // memory.
    scene->ApplicationQuit();
    OpenStores();
    Start(deleteSave);
  }
  std::vector<std::string> AsideFiles() const {
    std::vector<std::string> names;
    for (const std::string& n : dir.Entries())
      if (n.rfind("Data.damaged-", 0) == 0) names.push_back(n);
    return names;
  }
  // Encodes a new record after edit has changed it. A plain function pointer means the lambda can
  // capture nothing. Two calls at the same clock reading give the same bytes, which lets a test
  // encode again and compare with a file.
  std::vector<uint8_t> EncodedWith(void (*edit)(SaveGameData&)) {
    SaveGameData r(clock.NowLocalTicks());
    edit(r);
    std::vector<uint8_t> bytes;
    EncodeRecord(r, clock.UtcOffsetTicks(), bytes);
    return bytes;
  }

  TempFolder dir;
  platform::ManualClock clock{platform::ManualClock::kDefaultStart + 1234567, 2 * kHour};
  CaptureLog log;
  std::unique_ptr<platform::FileSaveStore> saves;
  std::unique_ptr<platform::FilePreferenceStore> prefs;
  std::unique_ptr<platform::Scene> scene;
};

TEST_F(SaveManagerTest, FirstStartGivesANewRecordThatIsNotStoredWhilePlayerIsZero) {
  Start();
  const SaveGameData& d = *SaveManager::data;
  EXPECT_EQ(d.dateTime, clock.NowLocalTicks());
  EXPECT_EQ(d.player, 0);
  // The largest signed 32-bit value is a starting amount and no upper limit: the next test stores
  // 100000000000 in the same field.
  EXPECT_EQ(d.currentEnergy, 2147483647);
  EXPECT_EQ(d.currency, 2147483647);
  EXPECT_EQ(d.currentLevel, 1);
  EXPECT_EQ(d.holdPowerLevel, 0);
  EXPECT_EQ(d.handstandLevel, 1);
  EXPECT_EQ(d.tripleTwistingBackLayoutLevel, 1);
  EXPECT_EQ(d.dedication, 1);
  EXPECT_FALSE(d.anim_HandstandRoll);
  EXPECT_EQ(d.outfitColor, platform::Color(1, 1, 1, 1));

  // A changed value shows that the lack of a write comes from player being 0 and not from a record
  // with nothing new in it.
  SaveManager::data->currentEnergy = 99;
  for (int i = 0; i < 3; ++i) SaveManager::SaveGameData();
  scene->ApplicationPause(true);
  scene->ApplicationQuit();
  EXPECT_EQ(saves->writesCompleted(), 0u);
  EXPECT_FALSE(saves->Exists("Data"));
  EXPECT_TRUE(dir.Entries().empty());
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(SaveManagerTest, SavedRecordComesBackExactlyAfterARestart) {
  Start();
  SaveGameData& d = *SaveManager::data;
  d.player = 2;
  d.currentEnergy = 100000000000;
  // Seven ticks ahead of the clock, so a start that simply set the current time, or a date stored
  // in coarser units, would fail the comparison.
  d.dateTime = clock.NowLocalTicks() + 7;
  d.outfitColor = {0.1f, 0.2f, 0.3f, 1};
  SaveManager::SaveGameData();
  // d refers to the live record, which goes away with the scene in Restart, so the comparison
  // needs a copy.
  const SaveGameData saved = d;
  scene->ApplicationPause(true);  // the scene flushes the store after the pause
  EXPECT_TRUE(saves->Exists("Data"));
  EXPECT_EQ(ReadBytes(dir / "Data").size(), EncodedRecordSize());

  Restart();
  EXPECT_EQ(*SaveManager::data, saved);
  EXPECT_EQ(SaveManager::data->currentEnergy, 100000000000);
  EXPECT_EQ(SaveManager::data->dateTime, saved.dateTime);
  EXPECT_TRUE(log.lines.empty());
}

// What may stand in the data folder where a copy of the record should be.
enum class Found { none, good, older, truncated, oneByteShort, folder, fifo, danglingLink, sparse64GB };

struct FolderCase {
  const char* name;
  Found data, bak, bak1;
  Found loaded;  // good, older (from Data.bak.1) or none (a new record)
};

// Lets a test read back kept files without opening a FIFO, which would block, or the 64 GB file,
// which is far too large to load. A folder or a dangling link is no regular file, so its size is
// not asked for.
bool IsSmallFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) < 4096;
}

class SaveFolderTest : public SaveManagerTest, public testing::WithParamInterface<FolderCase> {
 protected:
  // Puts `what` at `name`; returns the bytes a damaged file holds (to be found kept).
  std::vector<uint8_t> Make(Found what, const std::string& name) {
    const std::string path = dir / name;
    std::vector<uint8_t> bytes;
    switch (what) {
      case Found::none: return {};
      case Found::good: bytes = Good(); break;
      case Found::older: bytes = Older(); break;
      case Found::truncated: bytes = Good(), bytes.resize(bytes.size() / 2); break;
      case Found::oneByteShort: bytes = Good(), bytes.pop_back(); break;
      // The inner folder keeps this one from being empty, so a plain remove would fail on it.
      case Found::folder: std::filesystem::create_directories(path + "/inside"); return {};
      // Opening a FIFO for reading waits for a writer, so a start that tried to read it would hang
      // here.
      case Found::fifo: EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0); return {};
      case Found::danglingLink: std::filesystem::create_symlink(dir / "nowhere", path); return {};
      case Found::sparse64GB:
        WriteBytes(path, {});
        std::filesystem::resize_file(path, uint64_t{64} << 30);
        return {};
    }
    WriteBytes(path, bytes);
    // An empty result means there are no bytes to look for later. Sound copies return it, as do
    // the special entries above, for which only a kept name can be checked.
    return what == Found::good || what == Found::older ? std::vector<uint8_t>{} : bytes;
  }
  std::vector<uint8_t> Good() { return EncodedWith([](SaveGameData& r) { r.player = 1, r.currentEnergy = 777; }); }
  std::vector<uint8_t> Older() { return EncodedWith([](SaveGameData& r) { r.player = 2, r.currentEnergy = 5; }); }
  std::vector<std::string> KeptFiles() const {
    std::vector<std::string> names;
    for (const std::string& n : dir.Entries())
      if (n.find(".damaged-") != std::string::npos) names.push_back(n);
    return names;
  }
};

TEST_P(SaveFolderTest, StartLoadsTheNewestSoundCopyAndKeepsEveryDamagedOne) {
  const FolderCase& c = GetParam();
  std::vector<std::vector<uint8_t>> damagedBytes;
  for (auto [what, name] : {std::pair{c.data, "Data"}, {c.bak, "Data.bak"}, {c.bak1, "Data.bak.1"}})
    if (auto bytes = Make(what, name); !bytes.empty()) damagedBytes.push_back(bytes);
  // Speaks for Data alone; the check on kept names adds the state of Data.bak. With DataMissing it
  // is false and the backup is good, so no kept name may exist; with DataFifo it is true, so there
  // must be one.
  const bool anyDamaged = c.data != Found::none && c.data != Found::good;

  Start();
  const int64_t energy = c.loaded == Found::good ? 777 : c.loaded == Found::older ? 5 : 2147483647;
  EXPECT_EQ(SaveManager::data->currentEnergy, energy);
  EXPECT_EQ(SaveManager::data->player, c.loaded == Found::good ? 1 : c.loaded == Found::older ? 2 : 0);
  ASSERT_EQ(log.lines.size(), 1u);
  // "loaded Data.bak" is also the start of "loaded Data.bak.1", so the energy and player values
  // above decide which backup it was.
  EXPECT_NE(log.lines[0].find(c.loaded == Found::none ? "new record" : "loaded Data.bak"), std::string::npos)
      << log.lines[0];
  // Every damaged file's bytes are kept under a name nothing writes to.
  std::vector<std::vector<uint8_t>> kept;
  for (const std::string& n : KeptFiles())
    if (IsSmallFile(dir / n)) kept.push_back(ReadBytes(dir / n));
  for (const auto& bytes : damagedBytes) EXPECT_NE(std::find(kept.begin(), kept.end(), bytes), kept.end());
  EXPECT_EQ(KeptFiles().empty(), !anyDamaged && c.bak == Found::good);

  // The recovered record is on the device as "Data"; the next start needs no help, and a
  // new player's saves overwrite none of the kept bytes.
  if (c.loaded != Found::none) {
    // Checked before any save of this test, so the recovery itself must have written the file.
    EXPECT_EQ(ReadBytes(dir / "Data"), c.loaded == Found::good ? Good() : Older());
  }
  const auto keptBefore = KeptFiles();
  // Where a new record was made, player is 0 and a save would store nothing.
  SaveManager::data->player = 1;
  SaveManager::data->currentEnergy = 4242;
  SaveManager::SaveGameData();
  scene->ApplicationPause(true);
  log.lines.clear();
  Restart();
  EXPECT_EQ(SaveManager::data->currentEnergy, 4242);
  EXPECT_TRUE(log.lines.empty()) << log.lines[0];
  EXPECT_EQ(KeptFiles(), keptBefore);
  kept.clear();
  for (const std::string& n : KeptFiles())
    if (IsSmallFile(dir / n)) kept.push_back(ReadBytes(dir / n));
  for (const auto& bytes : damagedBytes) EXPECT_NE(std::find(kept.begin(), kept.end(), bytes), kept.end());
}

INSTANTIATE_TEST_SUITE_P(
    Folders, SaveFolderTest,
    testing::Values(FolderCase{"DataMissing", Found::none, Found::good, Found::none, Found::good},
                    FolderCase{"DataFifo", Found::fifo, Found::good, Found::none, Found::good},
                    FolderCase{"DataDanglingLink", Found::danglingLink, Found::good, Found::none, Found::good},
                    FolderCase{"DataFolder", Found::folder, Found::good, Found::none, Found::good},
                    FolderCase{"DataTruncated", Found::truncated, Found::good, Found::none, Found::good},
                    FolderCase{"DataSparse64GB", Found::sparse64GB, Found::good, Found::none, Found::good},
                    FolderCase{"BackupFolderThenOlderBackup", Found::truncated, Found::folder, Found::older,
                               Found::older},
                    FolderCase{"BackupFifo", Found::truncated, Found::fifo, Found::none, Found::none},
                    FolderCase{"BothOneByteShort", Found::oneByteShort, Found::oneByteShort, Found::none, Found::none},
                    FolderCase{"NoBackup", Found::truncated, Found::none, Found::none, Found::none}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveManagerTest, ValuesNoPlayCouldGiveAreBroughtIntoRangeWithOneLogLine) {
  WriteBytes(dir / "Data", EncodedWith([](SaveGameData& r) {
    r.player = 7;
    r.currentEnergy = -5;
    r.handstandLevel = 2147483647;
    r.strength = -3;
    r.currentLevel = 0;
    r.boost1PurchasedCount = -1;
    // NaN fails every < and > comparison, so a clamp made of those alone would let it through; it
    // has to become 0.
    r.skinColor = std::numeric_limits<float>::quiet_NaN();
    r.outfitColor.g = 9;
    r.rateGameCount = 1000;
    r.cartwheelLevel = 250;  // in range: kept
  }));
  Start();
  const SaveGameData& d = *SaveManager::data;
  EXPECT_EQ(d.player, 2);
  EXPECT_EQ(d.currentEnergy, 0);
  EXPECT_EQ(d.handstandLevel, 500);
  EXPECT_EQ(d.strength, 1);
  EXPECT_EQ(d.currentLevel, 1);
  EXPECT_EQ(d.boost1PurchasedCount, 0);
  EXPECT_EQ(d.skinColor, 0);
  EXPECT_EQ(d.outfitColor.g, 1);
  EXPECT_EQ(d.rateGameCount, 2);
  EXPECT_EQ(d.cartwheelLevel, 250);
  ASSERT_EQ(log.lines.size(), 1u);
  // The names come in an order of their own, not that of the edits above, and cartwheelLevel is
  // left out because 250 was kept.
  EXPECT_EQ(log.lines[0],
            "save: Data held values out of range, brought into range: player, skinColor, outfitColor, strength, "
            "currentEnergy, currentLevel, handstandLevel, boost1PurchasedCount, rateGameCount");
}

TEST_F(SaveManagerTest, DeleteSaveErasesTheRecordAndEveryPreference) {
  Start();
  SaveManager::data->player = 2;
  SaveManager::SaveGameData();
  for (const char* key : {"Tutorial_0", "Tutorial_1", "Tutorial_3"}) prefs->SetInt(key, 1);

  Restart(/*deleteSave=*/true);
  EXPECT_EQ(SaveManager::data->player, 0);
  for (const char* key : {"Tutorial_0", "Tutorial_1", "Tutorial_3"}) EXPECT_FALSE(prefs->HasKey(key)) << key;
  EXPECT_FALSE(saves->Exists("Data"));
  // The record is new again with player 0, so quitting writes nothing back and the folder stays
  // empty.
  scene->ApplicationQuit();
  EXPECT_TRUE(dir.Entries().empty());
}

TEST_F(SaveManagerTest, DestroyingTheSceneClearsTheRecordReference) {
  Start();
  // With player at 1 the record could be stored, so the missing file at the end shows that
  // destroying a scene without a quit saves nothing.
  SaveManager::data->player = 1;
  scene.reset();
  EXPECT_EQ(SaveManager::data, nullptr);
  EXPECT_EQ(SaveManager::instance, nullptr);
  SaveManager::SaveGameData();  // no live record: nothing happens
  saves->Flush();
  EXPECT_FALSE(saves->Exists("Data"));
}

}  // namespace
