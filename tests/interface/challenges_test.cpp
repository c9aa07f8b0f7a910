// The challenges: picked from the list and started after its warning, each rule holds while its
// challenge runs and ends with it; the goal earns the achievement and keeps the best time; a
// start and an abandon keep what a prestige keeps; the running challenge outlives a restart,
// goes with the record an import brings and ends with a reset.
#include "interface/challenge_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "backends/headless/game_paths.h"
#include "economy/xp_manager.h"
#include "interface/achievement_tracker.h"
#include "performance/animation_manager.h"
#include "performance/game_scene_manager.h"
#include "performance/power_manager.h"
#include "record/achievements.h"
#include "record/catalogue.h"
#include "record/record_codec.h"
#include "record/save_code.h"
#include "record/statistics.h"
#include "support/game_fixture.h"

namespace {

constexpr int64_t kMinute = 60'000;

class ChallengesTest : public ChosenGymnastFixture {
 protected:
  // Picks challenge `id` in the list opened from the Achievements page and starts it.
  void StartChallenge(const std::string& id) {
    Click("Button_Settings");
    Click("Button_SettingsTab_Achievements");
    Click("Button_Challenges");
    Click("Button_Challenge_" + id);
    Click("Button_Challenge_Start");
  }
  void Abandon() {
    Click("Button_Settings");
    Click("Button_SettingsTab_Achievements");
    Click("Button_Challenges");
    Click("Button_Challenge_Abandon");
    EXPECT_FALSE(ui().Active(panel::settings));
  }
  // `print challenge`.
  std::string Printed() {
    inspect::Path p;
    EXPECT_EQ(inspect::ParsePath("challenge", p), "");
    nlohmann::ordered_json out;
    EXPECT_EQ(inspect::Read(host(), p, out), "");
    return out.dump();
  }
  // Adds `ms` to the time played, as the statistics count it.
  void Play(int64_t ms) { SideStore::Add(StatisticsKeys()[static_cast<size_t>(Stat::millisecondsPlayed)], ms); }
  bool Unlocked(const Challenge& c) {
    const Achievement* a = ChallengeAchievement(static_cast<int>(&c - kChallenges));
    return a && IsUnlocked(*a, SideStore::instance->data());
  }
  std::vector<std::string> Banners() { return AchievementTracker::instance->Queued(); }
  bool Clickable(const std::string& name) {
    platform::GameObject* o = scene().Find(name);
    return o && platform::Scene::IsClickable(o);
  }


 public:
  // What each rule does, observed in play: whether it bites now.
  bool GemsSetAside() { return data().currency == 0; }
  bool BoostRefused() {
    XPManager& xp = *XPManager::instance;
    xp.BoostActive(1) = false;
    xp.BuyBoost(1);
    const bool refused = !xp.BoostActive(1);
    xp.BoostActive(1) = false;
    return refused;
  }
  bool NeedleStill() {
    Tap();  // a reset run waits for its first touch
    const float before = PowerManager::instance->needle->transform().localPosition.y;
    Hold(2);
    const float after = PowerManager::instance->needle->transform().localPosition.y;
    Release();
    Run(5);  // the needle falls back to rest
    return after <= before;
  }
};

// Each rule holds from the start to the goal and not after; one level short is not the goal; the
// goal marks the challenge done, earns its achievement and announces the time it took.
TEST_F(ChallengesTest, EachRuleHoldsUntilItsGoal) {
  struct Case {
    const char* id;
    bool (ChallengesTest::*bites)();  // null: the clock's rule, tested on its own
  };
  const Case cases[] = {
      {"FromScratch", &ChallengesTest::GemsSetAside},
      {"NoBoosts", &ChallengesTest::BoostRefused},
      {"HandsOff", &ChallengesTest::NeedleStill},
      {"Sprint", nullptr},
  };
  ASSERT_EQ(std::size(cases), static_cast<size_t>(kChallengeCount));
  for (const Case& k : cases) {
    SCOPED_TRACE(k.id);
    const Challenge& c = *FindChallenge(k.id);
    if (k.bites) {
      EXPECT_FALSE((this->*k.bites)()) << "no rule before the start";
    }
    StartChallenge(k.id);
    EXPECT_EQ(Printed(), std::string("\"") + k.id + "\"");
    if (k.bites) {
      EXPECT_TRUE((this->*k.bites)());
    }
    Play(5 * kMinute);
    data().currentLevel = c.goalLevel - 1;
    Run(0.5);
    EXPECT_EQ(Printed(), std::string("\"") + k.id + "\"") << "one level short";
    EXPECT_FALSE(Unlocked(c));
    data().currentLevel = c.goalLevel;
    Frame(AchievementTracker::kCheckSeconds);
    EXPECT_EQ(Printed(), "null");
    EXPECT_EQ(SideStore::Get(c.done), 1);
    EXPECT_GE(SideStore::Get(c.bestMs), 5 * kMinute);
    EXPECT_LT(SideStore::Get(c.bestMs), 6 * kMinute);
    const std::vector<std::string> banners = Banners();
    const std::string complete = "Challenge complete: " + std::string(c.name) + " in 5m";
    EXPECT_TRUE(std::any_of(banners.begin(), banners.end(), [&](const std::string& b) { return b.starts_with(complete); }));
    Frame(AchievementTracker::kCheckSeconds);
    EXPECT_TRUE(Unlocked(c));
    if (k.bites) {
      EXPECT_FALSE((this->*k.bites)()) << "the rule ends with its challenge";
    }
    for (int i = 0; i < 60 * 60 && !Banners().empty(); ++i) Frame();
  }
}

// Sprint's clock: the challenge ends unfinished once its time is played; done within it, the
// best time is the shortest.
TEST_F(ChallengesTest, SprintEndsWhenItsTimeIsUpAndKeepsTheBestTime) {
  const Challenge& sprint = *FindChallenge("Sprint");
  StartChallenge("Sprint");
  Play(20 * kMinute - 1000);
  Run(0.5);
  EXPECT_EQ(Printed(), "\"Sprint\"");
  Play(1000);
  Frame(AchievementTracker::kCheckSeconds);
  EXPECT_EQ(Printed(), "null");
  EXPECT_EQ(SideStore::Get(sprint.done), 0);
  EXPECT_EQ(SideStore::Get(sprint.bestMs), 0);
  ASSERT_FALSE(Banners().empty());
  EXPECT_EQ(Banners().back(), "Time is up: Sprint ended");

  struct Try {
    int64_t minutes, best;
  };
  for (const Try& t : {Try{12, 12}, Try{15, 12}, Try{7, 7}}) {
    SCOPED_TRACE(t.minutes);
    StartChallenge("Sprint");
    Play(t.minutes * kMinute);
    data().currentLevel = sprint.goalLevel;
    Frame(AchievementTracker::kCheckSeconds);
    EXPECT_EQ(SideStore::Get(sprint.bestMs) / kMinute, t.best);
  }
}

// A start resets the run as a prestige does and keeps what a prestige keeps, without counting a
// prestige; the list warns of it first. An abandon ends the rule and keeps the run as it is, the
// gems set aside given back.
TEST_F(ChallengesTest, StartAndAbandonKeepWhatAPrestigeKeeps) {
  Tap();
  SaveGameData& d = data();
  d.currentEnergy = 1'000'000;
  d.handstandLevel = 10;
  d.anim_HandstandRoll = true;
  d.holdPowerLevel = 4;
  d.prestige = 2;
  d.currency = 500;
  d.strength = 6;
  XPManager::instance->BuyBoost(1);
  ASSERT_TRUE(XPManager::instance->BoostActive(1));
  ui().DisplayBoostPanel(false);  // back to the upgrades
  const int32_t gems = d.currency;
  const PlayStatistics stats = Statistics::instance->values();
  const int32_t boostsBought = d.boost1PurchasedCount;

  Click("Button_Settings");
  Click("Button_SettingsTab_Achievements");
  Click("Button_Challenges");
  EXPECT_FALSE(Clickable("Button_Challenge_Start")) << "nothing picked yet";
  EXPECT_FALSE(Clickable("Button_Challenge_Abandon"));
  Click("Button_Challenge_FromScratch");
  const std::string warning = ChallengeManager::instance->detail->text;
  EXPECT_NE(warning.find("resets your run"), std::string::npos) << warning;
  EXPECT_NE(warning.find("gems are set aside"), std::string::npos) << warning;
  Click("Button_Challenge_Start");
  EXPECT_FALSE(ui().Active(panel::challenges));
  EXPECT_FALSE(ui().Active(panel::settings));

  EXPECT_EQ(d.currentLevel, 1);
  EXPECT_EQ(d.currentEnergy, 0);
  EXPECT_EQ(d.currency, 0);
  EXPECT_FALSE(d.anim_HandstandRoll);
  EXPECT_EQ(d.handstandLevel, 1);
  EXPECT_EQ(d.strength, 1);
  EXPECT_EQ(d.holdPowerLevel, 4);
  EXPECT_EQ(d.prestige, 2) << "no prestige counted, no discount given";
  EXPECT_EQ(d.boost1PurchasedCount, boostsBought);
  const PlayStatistics after = Statistics::instance->values();
  EXPECT_EQ(after.prestiges, stats.prestiges);
  EXPECT_EQ(after.gemsSpent, stats.gemsSpent) << "gems set aside are not spent";
  EXPECT_EQ(after.movesBought, stats.movesBought);

  // From nothing, the Handstand earns the first level.
  Tap();
  Run(3);
  Click("Button_Upgrade_1");
  EXPECT_EQ(d.handstandLevel, 2);
  d.currency = 3;  // a tournament's gems, won during the challenge
  Abandon();
  EXPECT_EQ(Printed(), "null");
  EXPECT_EQ(d.currency, gems + 3);
  EXPECT_EQ(d.handstandLevel, 2) << "an abandon resets nothing";
  EXPECT_EQ(Statistics::instance->values().gemsEarned, after.gemsEarned) << "gems given back are not earned";

  // A challenge without boosts ends those running.
  XPManager::instance->BuyBoost(1);
  ASSERT_TRUE(XPManager::instance->BoostActive(1));
  StartChallenge("NoBoosts");
  EXPECT_FALSE(XPManager::instance->BoostActive(1));
  EXPECT_EQ(d.currentEnergy, 10);
  EXPECT_EQ(d.currency, gems + 3 - FindBoost(1)->price);
}

// The running challenge belongs to the run the record holds: it outlives a restart, comes with
// the record a save code brings, and ends with a reset or an import of a record alone.
TEST_F(ChallengesTest, TheChallengeGoesWithTheRecord) {
  StartChallenge("HandsOff");
  Play(kMinute);
  Start();
  EXPECT_EQ(Printed(), "\"HandsOff\"");
  EXPECT_GE(ChallengeManager::ElapsedMs(), kMinute);
  EXPECT_TRUE(NeedleStill());

  Click("Button_Settings");
  Click("Button_SettingsTab_Save");
  Click("Button_Save_Copy");
  const std::string code = host().clipboard().text;
  Click("Button_Settings_Close");
  Abandon();
  EXPECT_EQ(Printed(), "null");

  struct Replace {
    const char* what;
    std::string code;  // empty: a reset
    const char* challenge;
  };
  SaveGameData alone(0);
  alone.player = 2;
  std::vector<uint8_t> bytes;
  EncodeRecord(alone, 0, bytes);
  for (const Replace& r : {Replace{"the code's run", code, "\"HandsOff\""},
                           Replace{"a record alone", MakeSaveCode(bytes), "null"}, Replace{"a reset", "", "null"}}) {
    SCOPED_TRACE(r.what);
    if (Printed() == "null") StartChallenge("Sprint");
    Click("Button_Settings");
    Click("Button_SettingsTab_Save");
    if (r.code.empty()) {
      Click("Button_Reset");
      Click("Button_Save_Confirm");
    } else {
      host().clipboard().text = r.code;
      Click("Button_Save_Paste");
    }
    Click("Button_Save_Confirm");
    Start();
    EXPECT_EQ(Printed(), r.challenge);
    if (data().player == 0) ChooseGymnast();
  }
}

}  // namespace
