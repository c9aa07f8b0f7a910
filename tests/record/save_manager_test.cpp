// Start-up, saving and recovery of the live record through a real scene and file stores.
#include "record/save_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/datetime.h"
#include "platform/file_stores.h"
#include "platform/scene.h"
#include "record/record_codec.h"
#include "support/temp_folder.h"

namespace {

constexpr int64_t kHour = 3600 * platform::kTicksPerSecond;

struct CaptureLog : platform::ILog {
  std::vector<std::string> lines;
  void Log(const std::string& line) override { lines.push_back(line); }
};

class SaveManagerTest : public testing::Test {
 protected:
  SaveManagerTest() { OpenStores(); }
  ~SaveManagerTest() override { scene.reset(); }

  void OpenStores() {
    scene.reset();
    saves = std::make_unique<platform::FileSaveStore>(dir.path());
    prefs = std::make_unique<platform::FilePreferenceStore>(dir.path());
  }
  // A fresh game start on the stores of the data folder.
  void Start(bool deleteSave = false) {
    scene.reset();
    platform::Services s;
    s.saves = saves.get();
    s.prefs = prefs.get();
    s.clock = &clock;
    s.log = &log;
    scene = std::make_unique<platform::Scene>(s);
    auto* manager = scene->CreateObject("SaveManager")->AddComponent<SaveManager>();
    manager->deleteSave = deleteSave;
    scene->Load();
    ASSERT_NE(SaveManager::data, nullptr);
  }
  // Quits and starts again, as a new process would.
  void Restart(bool deleteSave = false) {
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
  EXPECT_EQ(d.currentEnergy, 2147483647);
  EXPECT_EQ(d.currency, 2147483647);
  EXPECT_EQ(d.currentLevel, 1);
  EXPECT_EQ(d.holdPowerLevel, 0);
  EXPECT_EQ(d.handstandLevel, 1);
  EXPECT_EQ(d.tripleTwistingBackLayoutLevel, 1);
  EXPECT_EQ(d.dedication, 1);
  EXPECT_FALSE(d.anim_HandstandRoll);
  EXPECT_EQ(d.outfitColor, platform::Color(1, 1, 1, 1));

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
  d.dateTime = clock.NowLocalTicks() + 7;
  d.outfitColor = {0.1f, 0.2f, 0.3f, 1};
  SaveManager::SaveGameData();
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

TEST_F(SaveManagerTest, DamagedRecordIsMovedAsideAndANewRecordStarts) {
  std::vector<uint8_t> damaged = EncodedWith([](SaveGameData& r) { r.player = 1; });
  damaged[24] = 'X';  // inside the name "player"
  WriteBytes(dir / "Data", damaged);

  Start();
  EXPECT_EQ(SaveManager::data->player, 0);
  EXPECT_EQ(SaveManager::data->dateTime, clock.NowLocalTicks());
  const auto aside = AsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(dir / aside[0]), damaged);
  EXPECT_FALSE(saves->Exists("Data"));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("byte 23"), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find(aside[0]), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find("new record"), std::string::npos) << log.lines[0];
}

TEST_F(SaveManagerTest, DamagedRecordFallsBackToTheBackup) {
  Start();
  SaveManager::data->player = 1;
  SaveManager::data->currentEnergy = 5000000000;
  SaveManager::SaveGameData();
  const SaveGameData backedUp = *SaveManager::data;
  scene->ApplicationQuit();  // flush: the backup now holds this record
  std::vector<uint8_t> damaged = ReadBytes(dir / "Data");
  damaged.resize(damaged.size() / 2);
  WriteBytes(dir / "Data", damaged);

  Restart();
  EXPECT_EQ(*SaveManager::data, backedUp);
  const auto aside = AsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(dir / aside[0]), damaged);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("loaded the backup"), std::string::npos) << log.lines[0];

  // The recovered record is stored again, so the next start reads it without help.
  log.lines.clear();
  Restart();
  EXPECT_EQ(*SaveManager::data, backedUp);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(AsideFiles().size(), 1u);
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
  scene->ApplicationQuit();
  EXPECT_TRUE(dir.Entries().empty());
}

TEST_F(SaveManagerTest, DestroyingTheSceneClearsTheRecordReference) {
  Start();
  SaveManager::data->player = 1;
  scene.reset();
  EXPECT_EQ(SaveManager::data, nullptr);
  EXPECT_EQ(SaveManager::instance, nullptr);
  SaveManager::SaveGameData();  // no live record: nothing happens
  saves->Flush();
  EXPECT_FALSE(saves->Exists("Data"));
}

}  // namespace
