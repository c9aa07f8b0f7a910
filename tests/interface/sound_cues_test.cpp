// The game's sounds as the headless recording hears them: the first touch, purchases climbing in
// pitch, an unlock, a refusal, the full level bar; nothing while muted, and the mute toggles
// kept across a restart.
#include "interface/sound_cues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/recording_audio.h"
#include "economy/xp_manager.h"
#include "performance/game_scene_manager.h"
#include "interface/ui_manager.h"
#include "record/achievements.h"
#include "record/side_store.h"
#include "support/game_fixture.h"

namespace {

// Drives the whole game through a headless fixture and checks the text log its recording audio
// backend keeps, where entries read like "play tap" or "music calm". Each step follows one
// pattern: act on the game, run frames, then read the log with Heard(), which also empties it.
// Bare Heard() calls therefore throw away sounds from the setup, so that the next check sees only
// what its own step caused. The three tests cover an ordinary level, a tournament up to a
// prestige, and muting across a second Start().
class SoundCuesTest : public GameFixture {
 protected:
  audio::RecordingAudio& recorded() { return *host().recordedAudio(); }
  // The entries recorded since the last call.
  std::vector<std::string> Heard() {
    std::vector<std::string> what;
    for (const auto& e : recorded().entries()) what.push_back(e.what);
    // Reading consumes the log, so a step that needs several checks must keep the result in a
    // variable; a second call would find nothing.
    recorded().Clear();
    return what;
  }
  // Matches whole entries: "play chime" does not match "play chime x1.06".
  static bool Has(const std::vector<std::string>& heard, const std::string& what) {
    return std::find(heard.begin(), heard.end(), what) != heard.end();
  }
  static long Count(const std::vector<std::string>& heard, const std::string& what) {
    return std::count(heard.begin(), heard.end(), what);
  }
};

TEST_F(SoundCuesTest, EachMomentOfALevelHasItsSound) {
  Start();
  EXPECT_TRUE(Has(Heard(), "music calm"));
  ChooseGymnast();
  Heard();
  Tap();
  EXPECT_TRUE(Has(Heard(), "play tap")) << "the first touch";

  data().currentEnergy = 1'000'000'000;
  // The first purchase's achievement has a sound of its own (achievements_test.cpp): earned already.
  for (const Achievement& a : Achievements())
    if (a.id() == "firstPurchase") SideStore::Set(UnlockKey(a), 1);
  for (int i = 0; i < 3; ++i) Click("Button_Upgrade_1");
  // Compares the entire log, so one extra sound fails it; this is why the achievement is marked as
  // earned beforehand.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"play chime", "play chime x1.06", "play chime x1.12"}));
  Run(1.2);
  Heard();
  Click("Button_Upgrade_1");
  EXPECT_EQ(Heard(), (std::vector<std::string>{"play chime"})) << "a second later the pitch starts over";

  for (int i = 0; i < 5; ++i) Click("Button_Upgrade_1");
  Run(1.2);
  Heard();
  Click("Button_Upgrade_2");
  EXPECT_TRUE(Has(Heard(), "play fanfare")) << "the unlock";

  data().currentEnergy = 0;
  Click("Button_Upgrade_1");
  EXPECT_TRUE(Has(Heard(), "play thud")) << "unaffordable";

  XPManager::instance->xpProgressBar->value = 1;
  Frame();
  EXPECT_TRUE(Has(Heard(), "play fanfare")) << "the level bar is full";
}

TEST_F(SoundCuesTest, ATournamentIsHeardFromItsFirstTapToTheCheerThenTheChords) {
  Start();
  StartPlaying();
  ui().canCountDown = false;  // no gem gift in the middle
  Heard();
  XPManager::instance->xpProgressBar->value = 1;
  // Gives up after 1800 frames, so a panel that never opens fails the assertion below instead of
  // hanging the test.
  for (int i = 0; i < 30 * 60 && !ui().Active(panel::tournament); ++i) Frame();
  ASSERT_TRUE(ui().Active(panel::tournament));
  EXPECT_TRUE(Has(Heard(), "play fanfare")) << "the level bar filled";

  Tap();
  std::vector<std::string> heard = Heard();
  EXPECT_EQ(Count(heard, "play tap"), 1) << "the tap that starts the routine";
  EXPECT_TRUE(Has(heard, "music lively"));
  for (int i = 0; i < 10; ++i) Tap();
  heard = Heard();
  EXPECT_EQ(Count(heard, "play tap"), 10) << "every counted tap";
  // Ten counted taps in a row cross exactly one multiple of ten, whatever the count was before.
  EXPECT_EQ(Count(heard, "play clink"), 1) << "the tenth throws a gem";
  scene().input.touchesBegan = 10;  // ten fingers land together: one tap, not ten times as loud
  Frame();
  EXPECT_EQ(Count(Heard(), "play tap"), 1);

  // Outlasts even the longest routine in game_run_test.cpp, 17 seconds, with time left for the
  // skip button to appear.
  Run(20);
  heard = Heard();
  EXPECT_EQ(Count(heard, "play cheer"), 1) << "the routine ended";
  EXPECT_FALSE(Has(heard, "play chord"));
  ASSERT_TRUE(ui().activeTournamentUI[tournament_ui::skipBonus]->activeInHierarchy());
  Click("Button_SkipBonus");
  Frame();
  heard = Heard();
  EXPECT_TRUE(Has(heard, "play chord")) << "the next level";
  EXPECT_TRUE(Has(heard, "music calm"));

  GameSceneManager::instance->DisplayPrestigeNotification(false);
  Frame();
  Heard();
  Click("Button_Prestige_Yes");
  EXPECT_TRUE(Has(Heard(), "play chord x0.75")) << "the prestige reset, deeper than a level's";
}

TEST_F(SoundCuesTest, MKeyMutesBothNothingPlaysAndTheTogglesOutliveARestart) {
  Start();
  ChooseGymnast();
  scene().input.keysDown.insert("M");
  Frame();
  EXPECT_TRUE(SoundCues::instance->effectsMuted());
  EXPECT_TRUE(SoundCues::instance->musicMuted());
  Heard();
  Tap();
  data().currentEnergy = 1'000'000'000;
  Click("Button_Upgrade_1");
  // With position 0, rfind tests only the start of the entry, so it returns 0 just for "play "
  // entries; music entries may still appear.
  for (const std::string& w : Heard()) EXPECT_NE(w.rfind("play ", 0), 0u) << w;

  Start();
  // Reads the settings held by the audio backend after the relaunch, not the flags of SoundCues.
  EXPECT_TRUE(recorded().settings().effectsMuted);
  EXPECT_TRUE(recorded().settings().musicMuted);
  scene().input.keysDown.insert("M");
  Frame();
  EXPECT_FALSE(recorded().settings().effectsMuted) << "pressed again, both come back";
  EXPECT_FALSE(recorded().settings().musicMuted);
}

}  // namespace
