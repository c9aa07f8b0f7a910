// The achievements as the game keeps them: every row of the table is earned exactly at its goal
// and announced once; the main ways of earning them by play; what was earned before the first
// start with achievements is granted quietly; they outlive a restart, a prestige, an import and a
// reset; the banner waits for dialogs; the looks they reward are worn only once earned and are
// kept beside the record, never in it.
#include "interface/achievement_tracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/recording_audio.h"
#include "economy/xp_manager.h"
#include "interface/achievements_page.h"
#include "interface/save_page.h"
#include "performance/animation_manager.h"
#include "performance/game_scene_manager.h"
#include "performance/power_manager.h"
#include "record/catalogue.h"
#include "record/challenges.h"
#include "record/looks.h"
#include "record/record_codec.h"
#include "record/save_code.h"
#include "support/game_fixture.h"

namespace {

const Achievement& Row(std::string_view id) {
  for (const Achievement& a : Achievements())
    if (a.id() == id) return a;
  ADD_FAILURE() << "no achievement " << id;
  return Achievements()[0];
}

void SetStat(Stat s, int64_t v) { SideStore::Set(StatisticsKeys()[static_cast<size_t>(s)], v); }

class AchievementsTest : public ChosenGymnastFixture {
 protected:
  bool Unlocked(std::string_view id) { return IsUnlocked(Row(id), SideStore::instance->data()); }
  // Whether `id` is unlocked once the tracker has measured the goals again.
  bool UnlockedOnceMeasured(std::string_view id) {
    Frame(AchievementTracker::kCheckSeconds);
    return Unlocked(id);
  }
  AchievementTracker& tracker() { return *AchievementTracker::instance; }
  std::vector<std::string> Queued() { return tracker().Queued(); }
  // Shows every waiting banner to its end.
  void ShowAllBanners() {
    for (int i = 0; i < 60 * 60 && !Queued().empty(); ++i) Frame();
  }
  long Sparkles() {
    long n = 0;
    for (const auto& e : host().recordedAudio()->entries()) n += e.what == "play sparkle";
    return n;
  }
  // Brings the measure of `a` to `value`, as the statistics or the record would hold it.
  void Reach(const Achievement& a, int64_t value) {
    SaveGameData& d = data();
    switch (a.measure) {
      case Measure::statistic: SetStat(static_cast<Stat>(a.arg), value * AmountOf(a.per)); break;
      case Measure::moveUnlocked: d.*FindMove(a.arg)->unlockFlag = value > 0; break;
      case Measure::bestMoveLevel: d.cartwheelLevel = static_cast<int32_t>(value); break;
      case Measure::bestSkillLevel: d.balance = static_cast<int32_t>(value); break;
      case Measure::levelWon: SetStat(Stat::bestLevelWon, value); break;
      case Measure::prestiges: SetStat(Stat::prestiges, value); break;
      case Measure::challengeDone: SideStore::Set(kChallenges[a.arg].done, value); break;
    }
  }
};

// Every row of the table: locked one short of its goal, unlocked at it with a banner of its
// name, and never announced again.
TEST_F(AchievementsTest, EachIsEarnedAtItsGoalAndAnnouncedOnce) {
  ShowAllBanners();
  for (const Achievement& a : Achievements()) {
    SCOPED_TRACE(std::string(a.id()));
    if (Unlocked(a.id())) continue;  // a goal of the start (a move at level 1 is no goal)
    Reach(a, a.goal - 1);
    Frame(AchievementTracker::kCheckSeconds);
    EXPECT_FALSE(Unlocked(a.id()));
    const long sparkles = Sparkles();
    Reach(a, a.goal);
    Frame(AchievementTracker::kCheckSeconds);
    EXPECT_TRUE(Unlocked(a.id()));
    ASSERT_FALSE(Queued().empty());
    EXPECT_EQ(Queued().back(), "Achievement unlocked: " + NameOf(a));
    ShowAllBanners();
    EXPECT_EQ(Sparkles(), sparkles + 1);
    // Falling below the goal again (a prestige resets the moves) keeps it, unannounced.
    Reach(a, 0);
    Run(0.5);
    Reach(a, a.goal);
    Run(0.5);
    EXPECT_TRUE(Unlocked(a.id()));
    EXPECT_TRUE(Queued().empty());
  }
  EXPECT_NE(AchievementsToJson(AchievementTracker::Facts()).dump().find("\"unlocked\":true"), std::string::npos);
  for (const Achievement& a : Achievements()) EXPECT_TRUE(Unlocked(a.id())) << a.id();
}

// The ways a player earns them: buying, unlocking a move, a boost, burning the meter out, time away,
// a prestige; the progress on the page counts up to the goal.
TEST_F(AchievementsTest, PlayEarnsThem) {
  Tap();
  data().currentEnergy = 1'000'000'000;
  EXPECT_EQ(ProgressText(Row("moveLevels100"), AchievementTracker::Facts()), "Buy 100 move levels: 0 / 100");
  Click("Button_Upgrade_1");
  EXPECT_TRUE(UnlockedOnceMeasured("firstPurchase"));
  for (int i = 0; i < 9; ++i) Click("Button_Upgrade_1");
  EXPECT_TRUE(UnlockedOnceMeasured("moveLevel10"));
  Click("Button_Upgrade_2");
  EXPECT_TRUE(UnlockedOnceMeasured("unlockHandstandRoll"));
  EXPECT_EQ(ProgressText(Row("moveLevels100"), AchievementTracker::Facts()), "Buy 100 move levels: 11 / 100");

  XPManager::instance->BuyBoost(1);
  Frame(AchievementTracker::kCheckSeconds);
  EXPECT_TRUE(Unlocked("boost1"));

  scene().input.pointerDown = scene().input.pointerHeld = true;
  for (int i = 0; i < 60 * 20 && !PowerManager::instance->cooldown; ++i) Hold(0.1);
  ASSERT_TRUE(PowerManager::instance->cooldown);
  Release();
  EXPECT_TRUE(UnlockedOnceMeasured("burnout"));

  GameSceneManager::instance->ResetByPrestige();
  Frame(AchievementTracker::kCheckSeconds);
  EXPECT_TRUE(Unlocked("prestige1"));
  EXPECT_TRUE(Unlocked("unlockHandstandRoll")) << "kept over the prestige";

  // A day and an hour away.
  host().Quit();
  options_.clockTicks = scene().services.clock->NowLocalTicks() + int64_t{25} * 3600 * 10'000'000;
  Start();
  Run(0.5);
  EXPECT_TRUE(UnlockedOnceMeasured("dayAway"));
  EXPECT_TRUE(Unlocked("prestige1")) << "kept over a restart";
}

// The gear's Achievements page lists the unlocked first, then each locked one with its progress
// and the look it rewards; the summary counts them.
TEST_F(AchievementsTest, ThePageListsTheUnlockedFirstAndEachLockedOneWithItsProgress) {
  data().currentEnergy = 1'000'000'000;
  for (int i = 0; i < 37; ++i) Click("Button_Upgrade_1");
  Click("Button_Settings");
  Click("Button_SettingsTab_Achievements");
  const AchievementsPage& page = *AchievementsPage::instance;
  const auto line = [&](std::string_view id) {
    const std::vector<const Achievement*> order = AchievementsPage::Ordered(SideStore::instance->data());
    const size_t at = static_cast<size_t>(std::find(order.begin(), order.end(), &Row(id)) - order.begin());
    return at < page.rows.size() ? page.rows[at].name->text + " | " + page.rows[at].progress->text : "missing";
  };
  EXPECT_EQ(page.rows[0].name->text, "First Steps");
  EXPECT_EQ(page.rows[1].name->text, "Warming Up");
  EXPECT_EQ(line("firstPurchase"), "First Steps | Buy a move level");
  EXPECT_EQ(line("moveLevels100"), "Regular | Buy 100 move levels: 37 / 100");
  EXPECT_EQ(line("moveLevels1000"), "Tireless | Buy 1000 move levels: 37 / 1000, look: Coral");
  EXPECT_EQ(line("unlockCartwheel"), "Cartwheel | Unlock the Cartwheel: 0 / 1");
  EXPECT_EQ(page.summary->text, "2 of " + std::to_string(Achievements().size()) + " unlocked");
  // Shown fresh while the page is up.
  for (int i = 0; i < 3; ++i) Click("Button_Upgrade_1");
  Run(1.1);
  EXPECT_EQ(line("moveLevels100"), "Regular | Buy 100 move levels: 40 / 100");
}

// The first start of a game with achievements grants what the player's statistics and record had
// earned, with one banner for them all; a new player has earned nothing.
TEST_F(AchievementsTest, TheFirstStartGrantsWhatWasEarnedBefore) {
  EXPECT_TRUE(Queued().empty()) << "a new player";
  SaveGameData record = data();
  host().Quit();
  // The side store of a game from before the achievements, and its record at level 3.
  SideStoreData before;
  before.Set(StatisticsKeys()[static_cast<size_t>(Stat::movesBought)], 150);
  before.Set(StatisticsKeys()[static_cast<size_t>(Stat::boostsUsed)], 2);
  before.Set(StatisticsKeys()[static_cast<size_t>(Stat::millisecondsPlayed)], 2 * 3600 * 1000);
  record.currentLevel = 3;  // two tournaments won, as the record tells
  std::vector<uint8_t> bytes;
  EncodeRecord(record, 0, bytes);
  for (const auto& [name, content] : {std::pair{"SideStore", before.Encode()}, std::pair{"Data", bytes}}) {
    std::filesystem::remove(options_.dataDir + "/" + name + ".bak");
    std::ofstream(options_.dataDir + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
  }
  Start();
  const std::vector<std::string> grant = {"firstPurchase", "moveLevels100", "boost1", "played1h", "tournament1",
                                          "tournament2"};
  for (const Achievement& a : Achievements()) {
    const bool earned = std::find(grant.begin(), grant.end(), a.id()) != grant.end();
    EXPECT_EQ(Unlocked(a.id()), earned) << a.id();
  }
  EXPECT_EQ(Queued(), std::vector<std::string>{"Achievements: 6 unlocked at once"});
  EXPECT_EQ(SideStore::Get(kAchievementsGranted), 1);
}

// A banner waits while a dialog or the gear's panel is up, so it never covers their buttons.
TEST_F(AchievementsTest, TheBannerWaitsForDialogs) {
  ShowAllBanners();
  Click("Button_Settings");
  SetStat(Stat::videosWatched, 1);
  Run(5);
  EXPECT_TRUE(Unlocked("video1"));
  EXPECT_FALSE(tracker().banner->activeSelf());
  EXPECT_EQ(Sparkles(), 0);
  Click("Button_Settings_Close");
  EXPECT_TRUE(tracker().banner->activeSelf());
  EXPECT_EQ(tracker().nameLabel->text, "Spectator");
  EXPECT_EQ(Sparkles(), 1);
  Run(AchievementTracker::kBannerSeconds + 0.1);
  EXPECT_FALSE(tracker().banner->activeSelf());
}

// An import and a reset replace the record; the achievements and the look worn stay the device
// player's. A look is worn only once earned, and is kept beside the record, never in it.
TEST_F(AchievementsTest, LooksAndAchievementsOutliveAnImportAndAReset) {
  const int sunset = LookIndex("Sunset");
  AchievementsPage* page = nullptr;
  Click("Button_Settings");
  Click("Button_SettingsTab_Achievements");
  page = AchievementsPage::instance;
  ASSERT_NE(page, nullptr);
  Click("Button_Look_Sunset");
  EXPECT_EQ(WornLook(SideStore::instance->data()), 0) << "not earned yet";
  EXPECT_EQ(page->lookName->text, "Sunset: Raise a move to level 100");
  const platform::Color own = data().outfitColor;

  data().handstandLevel = 100;
  Frame(AchievementTracker::kCheckSeconds);
  Click("Button_Look_Sunset");
  EXPECT_EQ(WornLook(SideStore::instance->data()), sunset);
  platform::Renderer* body = AnimationManager::instance->playerRend_Male;
  EXPECT_EQ(body->materials[1].color, kLooks[sunset].colour);
  EXPECT_EQ(body->materials[1].GetFloat("_Look"), sunset);
  EXPECT_EQ(data().outfitColor, own) << "the record keeps the player's own colour";

  // An import of another player's TUMBLE1. code: the record changes, the rest stays.
  SaveGameData other(0);
  other.player = 2;
  other.currentLevel = 4;
  std::vector<uint8_t> bytes;
  EncodeRecord(other, 0, bytes);
  Click("Button_SettingsTab_Save");
  host().clipboard().text = MakeSaveCode(bytes);
  Click("Button_Save_Paste");
  Click("Button_Save_Confirm");
  Start();
  EXPECT_EQ(data().currentLevel, 4);
  EXPECT_TRUE(Unlocked("moveLevel100"));
  EXPECT_EQ(WornLook(SideStore::instance->data()), sunset);
  EXPECT_EQ(AnimationManager::instance->playerRend_Female->materials[1].color, kLooks[sunset].colour);

  Click("Button_Settings");
  Click("Button_SettingsTab_Save");
  Click("Button_Reset");
  Click("Button_Save_Confirm");
  Click("Button_Save_Confirm");
  Start();
  EXPECT_EQ(data().player, 0);
  EXPECT_TRUE(Unlocked("moveLevel100"));
  EXPECT_EQ(SideStore::Get(kChosenLook), sunset);
}

}  // namespace
