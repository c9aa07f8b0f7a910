// The gear's panel and the player's settings: the panel opens over the main screen with one page
// per tab, each setting changes what it should and nothing else and outlives a restart, a
// damaged stored value falls back to its default, a press with a buy amount buys what as many
// single presses buy, and the battery saver draws half the frames of an idle minute while the
// minute credits the same income.
#include "interface/game_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "audio/recording_audio.h"
#include "economy/currency_manager.h"
#include "economy/xp_manager.h"
#include "interface/feedback.h"
#include "interface/settings_panel.h"
#include "interface/value_format.h"
#include "performance/animation_manager.h"
#include "performance/game_scene_manager.h"
#include "performance/power_manager.h"
#include "platform/scroll_view.h"
#include "render/scene_renderer.h"
#include "services/local_services.h"
#include "support/game_fixture.h"
#include "support/record_print.h"

namespace {

using platform::GameObject;

class SettingsTest : public ChosenGymnastFixture {
 protected:
  audio::RecordingAudio& recorded() { return *host().recordedAudio(); }
  GameSettings& settings() { return *GameSettings::instance; }
  SettingsPanel& panel() { return *SettingsPanel::instance; }
  bool Shown(const char* name) { return scene().Find(name)->activeInHierarchy(); }
  std::string CaptionOf(const char* button) {
    return scene().Find(button)->transform.GetChild(0)->gameObject->GetComponent<platform::Text>()->text;
  }
  // The events sent so far, without their times (two runs send them at different moments).
  std::vector<nlohmann::json> Events() {
    std::vector<nlohmann::json> out;
    for (nlohmann::json e : host().local().sentEvents()) {
      e.erase("time");
      out.push_back(e);
    }
    return out;
  }
  // A new game on an erased data folder, the gymnast chosen.
  void StartOver() {
    options_.deleteSave = true;
    Start();
    options_.deleteSave = false;
    ChooseGymnast();
    ui().canCountDown = false;
  }
  // A tournament started with a tap, then a press held down through `frames` (each a frame's
  // length, in seconds): the taps it counted and the shortest time between two counted taps.
  struct Counted {
    int taps = 0;
    double shortestGap = 1e9;
  };
  Counted HoldInTournament(const std::vector<float>& frames) {
    Tap();  // the routine starts
    Run(1);
    ui().DisplayPrestige(true, true);
    Frame();
    Tap();  // the tournament starts
    EXPECT_TRUE(AnimationManager::instance->tournamentActive);
    CurrencyManager& gems = *CurrencyManager::instance;
    const int before = gems.tapCount;
    Counted c;
    double now = 0, last = -1;
    auto seen = [&](int taps) {
      for (; c.taps < taps; ++c.taps) {
        if (last >= 0) c.shortestGap = std::min(c.shortestGap, now - last);
        last = now;
      }
    };
    Press();
    seen(gems.tapCount - before);
    for (float dt : frames) {
      scene().input.pointerHeld = true;
      Frame(dt);
      now += dt;
      seen(gems.tapCount - before);
    }
    Release();
    return c;
  }
  std::string Log() {
    std::ifstream in(options_.dataDir + "/tumble.log");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

// An interface object's rectangle on the canvas (centre origin): centre and half size.
struct CanvasRect {
  platform::Vec2 centre, half;
  // Strict comparison, so rectangles that only share an edge do not overlap: half widths 10 and 20
  // with centres 30 apart give 30 < 30, which is false.
  bool Overlaps(const CanvasRect& o) const {
    return std::fabs(centre.x - o.centre.x) < half.x + o.half.x && std::fabs(centre.y - o.centre.y) < half.y + o.half.y;
  }
  // Edges may touch here: a half width of 10 whose centre lies 15 off still fits a half width of
  // 25, as 15 + 10 <= 25.
  bool Contains(const CanvasRect& o) const {
    return std::fabs(centre.x - o.centre.x) + o.half.x <= half.x && std::fabs(centre.y - o.centre.y) + o.half.y <= half.y;
  }
};

// The scale from an object's units to the canvas's.
float CanvasScale(const GameObject* obj) {
  // Multiplies the local scales from the object up to, but not including, the one that holds the
  // canvas: 0.8 under a parent of 0.5 gives 0.4. Only y is read, so the result holds for both axes
  // only where x and y are scaled alike; the sign is dropped so that a flipped object keeps a
  // positive size.
  float scale = 1;
  for (const platform::Transform* t = &obj->transform; t && !t->gameObject->GetComponent<platform::Canvas>();
       t = t->parent())
    scale *= std::fabs(t->localScale.y);
  return scale;
}

// The object must carry a Graphic, since its size is read without a check. A size of 200 at a
// scale of 0.5 gives a half size of 50.
CanvasRect RectOf(const GameObject* obj) {
  const platform::Vec2 size = obj->GetComponent<platform::Graphic>()->size;
  return {platform::Scene::CanvasPosition(obj), size * CanvasScale(obj) * 0.5f};
}

// The walk starts at the object itself, so a root counts as within itself.
bool Within(const GameObject* obj, const GameObject* root) {
  for (const platform::Transform* t = &obj->transform; t; t = t->parent())
    if (t->gameObject == root) return true;
  return false;
}

TEST_F(SettingsTest, TheGearOpensAPanelWithOnePagePerTabThatATournamentCloses) {
  Run(1);
  GameObject* gear = scene().Find("Button_Settings");
  ASSERT_NE(gear, nullptr);
  const CanvasRect at = RectOf(gear);
  // Nothing shown on the main screen is under it, only the backgrounds it sits on.
  for (const auto& obj : scene().objects()) {
    if (!obj->GetComponent<platform::Graphic>() || !obj->activeInHierarchy() || Within(obj.get(), gear)) continue;
    const CanvasRect r = RectOf(obj.get());
    if (!r.Contains(at)) {
      EXPECT_FALSE(r.Overlaps(at)) << obj->name;
    }
  }
  const platform::Vec2 point = at.centre + platform::Vec2(platform::kReferenceWidth, platform::kReferenceHeight) * 0.5f;
  ASSERT_EQ(scene().HitTestUI(point), gear) << "a tap on the gear reaches it";

  EXPECT_FALSE(ui().Active(panel::settings));
  platform::Scene::Click(gear);
  Frame();
  ASSERT_TRUE(ui().Active(panel::settings));
  EXPECT_EQ(scene().HitTestUI(point), nullptr) << "the panel's backdrop covers the main screen";
  const char* pages[] = {"SettingsPage_Settings", "SettingsPage_Statistics", "SettingsPage_Save",
                         "SettingsPage_Achievements"};
  const char* tabs[] = {"Button_SettingsTab_Settings", "Button_SettingsTab_Statistics", "Button_SettingsTab_Save",
                        "Button_SettingsTab_Achievements"};
  static_assert(std::size(pages) == settings_page::count && std::size(tabs) == settings_page::count);
  for (int shown = 0; shown < settings_page::count; ++shown) {
    Click(tabs[shown]);
    for (int i = 0; i < settings_page::count; ++i) {
      EXPECT_EQ(Shown(pages[i]), i == shown) << pages[i];
      EXPECT_EQ(scene().Find(tabs[i])->transform.GetChild(0)->gameObject->activeSelf(), i == shown) << tabs[i];
    }
  }
  Click("Button_Settings_Close");
  EXPECT_FALSE(ui().Active(panel::settings));
  Click("Button_Settings");
  EXPECT_TRUE(Shown("SettingsPage_Achievements")) << "it opens again where the player left it";
  Click("Button_Settings");
  EXPECT_FALSE(ui().Active(panel::settings)) << "the gear closes it too";

  Click("Button_Settings");
  ui().DisplayPrestige(true, true);  // the level bar filled: the tournament panel takes the screen
  EXPECT_FALSE(ui().Active(panel::settings));
}

// The list that scrolls an object, if any.
const platform::ScrollView* ListOf(const GameObject* obj) {
  for (const platform::Transform* t = &obj->transform; t; t = t->parent())
    if (const auto* sv = t->gameObject->GetComponent<platform::ScrollView>()) return sv;
  return nullptr;
}

// The card is as tall as its deepest page needs: every widget of every page, shown or not (the
// Save page's question), lies inside it; a list's rows are shown through its viewport, which does.
TEST_F(SettingsTest, EveryPageLiesInsideTheCard) {
  Click("Button_Settings");
  const GameObject* card = scene().Find("Panel_Settings_Card");
  const CanvasRect inside = RectOf(card);
  int widgets = 0;
  for (const auto& obj : scene().objects()) {
    if (obj.get() == card || !Within(obj.get(), card) || !obj->GetComponent<platform::Graphic>()) continue;
    ++widgets;
    const platform::ScrollView* list = ListOf(obj.get());
    const CanvasRect shown = list ? CanvasRect{platform::Scene::CanvasPosition(list->gameObject), list->viewport * 0.5f}
                                  : RectOf(obj.get());
    EXPECT_TRUE(inside.Contains(shown)) << obj->name;
  }
  EXPECT_GT(widgets, 50);
}

// At a 390 CSS px wide phone every text of the panel and of the buy amount is at least 12 px tall
// and every button at least 44 px in its smaller side.
TEST_F(SettingsTest, ThePanelKeepsToAPhonesReadableSizes) {
  Click("Button_Settings");
  // 1170 device pixels are 390 CSS px at three device pixels each, hence the division by 3: the
  // result is CSS px per canvas unit.
  const float cssPerUnit = render::FitCanvas(1170, 2532).scale / 3;
  int texts = 0, buttons = 0;
  for (const char* root : {"Panel_Settings", "Button_BuyAmount"}) {
    // Hidden objects are measured as well, so the pages behind the other tabs are covered without
    // opening them.
    for (const auto& obj : scene().objects()) {
      if (!Within(obj.get(), scene().Find(root))) continue;
      const float scale = CanvasScale(obj.get()) * cssPerUnit;
      if (const auto* text = obj->GetComponent<platform::Text>(); text && !text->text.empty()) {
        ++texts;
        EXPECT_GE(text->fontSize * scale, 12.f) << obj->name << " \"" << text->text << "\"";
      }
      if (obj->GetComponent<platform::Button>()) {
        ++buttons;
        const platform::Vec2 size = obj->GetComponent<platform::Graphic>()->size;
        EXPECT_GE(std::min(size.x, size.y) * scale, 44.f) << obj->name;
      }
    }
  }
  // Had the names matched nothing, the loops would have checked nothing and passed; the two counts
  // rule that out.
  EXPECT_GT(texts, 10);
  EXPECT_GT(buttons, 10);
}

TEST_F(SettingsTest, TheBuyAmountGoesRoundItsFourValues) {
  // A new game buys one level a press, so the first press shows ×10 and the fourth comes back to
  // ×1.
  for (const char* caption : {"Buy \u00D710", "Buy \u00D7100", "Buy Max", "Buy \u00D71"}) {
    Click("Button_BuyAmount");
    EXPECT_EQ(scene().Find("Button_BuyAmount")->transform.GetChild(0)->gameObject->GetComponent<platform::Text>()->text,
              caption);
  }
}

// One setting, the presses that change it and the proof that it works. The check runs twice,
// before and after a restart, so it must hold in either game and must not itself change a setting.
struct SettingCase {
  const char* name;
  std::vector<const char*> presses;  // on the open panel, or on the upgrades panel
  Setting setting;
  // The stored integer expected after the presses. Volumes are stored in hundredths: 80 reaches
  // the audio as 0.8.
  int32_t value;
  std::function<void()> check;  // the setting's effect, in the running game
};

TEST_F(SettingsTest, EachSettingChangesWhatItShouldAndNothingElseAndOutlivesARestart) {
  auto numberStyle = [this](NumberStyle style) {
    return [this, style] {
      const int64_t energy = data().currentEnergy;
      EXPECT_EQ(XPManager::instance->xpLabel->text, FormatValue(energy, platform::Culture::Invariant(), style));
      EXPECT_EQ(ui().ValueFormat(1234567), FormatValue(1234567, platform::Culture::Invariant(), style));
    };
  };
  auto buys = [this](int32_t levels) {
    return [this, levels] {
      const int32_t before = data().handstandLevel;
      Click("Button_Upgrade_1");
      EXPECT_EQ(data().handstandLevel, before + levels);
    };
  };
  auto textScale = [this](float scale, const char* caption) {
    return [this, scale, caption] {
      EXPECT_EQ(scene().Find("Canvas")->GetComponent<platform::Canvas>()->textScale, scale);
      EXPECT_EQ(CaptionOf("Button_Setting_TextSize"), caption);
    };
  };
  const SettingCase cases[] = {
      {"sound off", {"Button_Setting_Sound"}, Setting::effectsMuted, 1,
       [&] {
         EXPECT_TRUE(recorded().settings().effectsMuted);
         EXPECT_FALSE(recorded().settings().musicMuted);
       }},
      {"sound quieter", {"Button_Setting_SoundDown", "Button_Setting_SoundDown"}, Setting::effectsVolume, 80,
       [&] { EXPECT_FLOAT_EQ(recorded().settings().effectsVolume, 0.8f); }},
      {"music off", {"Button_Setting_Music"}, Setting::musicMuted, 1,
       [&] {
         EXPECT_TRUE(recorded().settings().musicMuted);
         EXPECT_FALSE(recorded().settings().effectsMuted);
       }},
      {"music louder", {"Button_Setting_MusicUp"}, Setting::musicVolume, 60,
       [&] { EXPECT_FLOAT_EQ(recorded().settings().musicVolume, 0.6f); }},
      {"vibration off", {"Button_Setting_Vibration"}, Setting::vibration, 0,
       [&] {
         const size_t before = host().local().hapticsPlayed().size();
         Click("Button_Upgrade_1");  // a press on the upgrades panel plays a selection haptic
         EXPECT_EQ(host().local().hapticsPlayed().size(), before);
       }},
      {"scientific", {"Button_NumberStyle_Scientific"}, Setting::numberStyle, 1,
       numberStyle(NumberStyle::scientific)},
      {"engineering", {"Button_NumberStyle_Engineering"}, Setting::numberStyle, 2,
       numberStyle(NumberStyle::engineering)},
      {"reduce motion", {"Button_Setting_ReduceMotion"}, Setting::reduceMotion, 1,
       [&] {
         Click("Button_Upgrade_1");
         EXPECT_TRUE(Feedback::instance->RisingTexts().empty()) << "no rising text";
         EXPECT_EQ(scene().Find("Button_Upgrade_1")->transform.localScale.x, 1.f) << "no punch";
       }},
      {"battery saver", {"Button_Setting_BatterySaver"}, Setting::batterySaver, 1,
       [&] {
         Frame();
         EXPECT_EQ(host().app().framesPerDraw, 2);
       }},
      {"tap to toggle", {"Button_Setting_HoldToPerform"}, Setting::holdToggle, 1,
       [&] {
         Tap();  // the routine starts
         Tap();  // the meter rises, with no finger left on the screen
         Run(1);
         EXPECT_TRUE(PowerManager::instance->Holding());
         EXPECT_EQ(CaptionOf("Button_Setting_HoldToPerform"), "Tap to toggle");
       }},
      {"held tournament taps", {"Button_Setting_TournamentTaps"}, Setting::tournamentHold, 1,
       [&] { EXPECT_EQ(HoldInTournament(std::vector<float>(60, kFrame)).taps, 7) << "the press and six a second"; }},
      {"larger texts", {"Button_Setting_TextSize"}, Setting::textSize, text125, textScale(1.25f, "125%")},
      {"largest texts", {"Button_Setting_TextSize", "Button_Setting_TextSize"}, Setting::textSize, text150,
       textScale(1.5f, "150%")},
      {"ten a press", {"Button_BuyAmount"}, Setting::buyAmount, buyTen, buys(10)},
      {"a hundred a press", {"Button_BuyAmount", "Button_BuyAmount"}, Setting::buyAmount, buyHundred, buys(100)},
  };
  for (const SettingCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartOver();
    const SaveGameData record = data();
    Click("Button_Settings");
    for (const char* press : c.presses) Click(press);
    Click("Button_Settings_Close");
    EXPECT_EQ(data(), record) << "a setting never touches the record";
    for (int restart = 0; restart < 2; ++restart) {
      for (const SettingInfo& info : Settings())
        EXPECT_EQ(settings().Get(info.setting), info.setting == c.setting ? c.value : info.fallback) << info.key;
      c.check();
      Start();
      ui().canCountDown = false;
    }
  }
}

TEST_F(SettingsTest, StandardPrintsWhatTheFormatterPrintsAndTheLabelsFollowTheStyle) {
  // 999995 rounds up to 1000.00 but stays in the K band, and 5000000000000000 has 16 digits, past
  // the last band, so it is printed plain.
  const struct {
    int64_t num;
    const char* text;
  } standard[] = {{0, "0"},           {-42, "-42"},         {999, "999"},           {1005, "1.01K"},
                  {999995, "1000.00K"}, {2147483647, "2.15B"}, {150000000000000, "150.00T"},
                  {5000000000000000, "5000000000000000"}};
  for (const auto& c : standard) EXPECT_EQ(ui().ValueFormat(c.num), c.text);
  data().currentEnergy = 12345678;
  Click("Button_Settings");
  Click("Button_NumberStyle_Engineering");
  // 12345678 is 12.345678 times 10^6, which two decimals make 12.35; Standard shows the same
  // digits with an M.
  EXPECT_EQ(XPManager::instance->xpLabel->text, "12.35e6");
  // The price is read from the game and formatted in the current style, so the check does not
  // depend on what the move costs.
  EXPECT_EQ(ui().upgradeLabels[1]->text, ui().ValueFormat(static_cast<int64_t>(XPManager::instance->GetMoveCost(1))));
  Click("Button_NumberStyle_Standard");
  EXPECT_EQ(XPManager::instance->xpLabel->text, "12.35M");
  for (const auto& c : standard) EXPECT_EQ(ui().ValueFormat(c.num), c.text) << "back to Standard";
}

TEST_F(SettingsTest, ADamagedStoredValueFallsBackToItsDefaultAndAVolumeToItsStopWithOneLogLine) {
  // The game ends before its preferences are edited, so that it cannot write over the lines added
  // below.
  host().Quit();
  {
    // Appending keeps the values already stored, and the inner scope closes the stream so that the
    // lines are in the file before Start() reads it.
    std::ofstream prefs(options_.dataDir + "/Preferences", std::ios::app);
    // 7 is no number style and 2 no state of a switch, so both give way to the default; 250 and
    // -40 are moved to the nearest end of the range, 100 and 0; 2 is a valid buy amount and stays.
    prefs << "NumberStyle=7\nSoundVolume=250\nMusicVolume=-40\nSoundMuted=2\nBuyAmount=2\n";
  }
  Start();
  EXPECT_EQ(settings().Get(Setting::numberStyle), 0);
  EXPECT_EQ(settings().Get(Setting::effectsVolume), 100) << "turned past its top";
  EXPECT_EQ(settings().Get(Setting::musicVolume), 0) << "turned past its bottom";
  EXPECT_EQ(settings().Get(Setting::effectsMuted), 0);
  EXPECT_EQ(settings().Get(Setting::buyAmount), buyHundred) << "a sound value is kept";
  EXPECT_FLOAT_EQ(recorded().settings().effectsVolume, 1.f);
  EXPECT_FLOAT_EQ(recorded().settings().musicVolume, 0.f);
  const std::string log = Log();
  for (const char* key : {"NumberStyle=7", "SoundVolume=250", "MusicVolume=-40", "SoundMuted=2"}) {
    const size_t first = log.find(std::string("settings: ") + key);
    EXPECT_NE(first, std::string::npos) << key;
    // If the line is missing, first + 1 wraps round to 0 and this search finds nothing either, so
    // only the check above reports it.
    EXPECT_EQ(log.find(std::string("settings: ") + key, first + 1), std::string::npos) << key << " logged once";
  }
  EXPECT_EQ(log.find("settings: BuyAmount"), std::string::npos);
}

TEST_F(SettingsTest, ReduceMotionStartsAsTheDeviceAsksUntilThePlayerChooses) {
  // The fixture's game already runs without this wish, so it takes another Start() for the option
  // to count.
  options_.prefersReducedMotion = true;
  Start();
  EXPECT_EQ(settings().Get(Setting::reduceMotion), 1);
  Click("Button_Settings");
  Click("Button_Setting_ReduceMotion");
  // The option is still on at this restart, so a 0 can only come from the stored choice.
  Start();
  EXPECT_EQ(settings().Get(Setting::reduceMotion), 0) << "the player's choice wins";
}

TEST_F(SettingsTest, ReduceMotionLeavesOutConfettiPunchesAndPulsesAndCalmsTheCamera) {
  auto cameraStep = [&] {
    // One frame's move of the camera towards a gymnast a metre aside.
    platform::Transform& camera = scene().mainCamera->transform();
    const platform::Vec3 from = camera.position();
    camera.SetPosition(from + platform::Vec3(1, 0, 0));
    // Read back after the push, so that the result is the frame's own move and not the metre added
    // by hand.
    const float before = camera.position().x;
    Frame();
    return std::fabs(camera.position().x - before);
  };
  GameObject* video = scene().Find("Button_Video");  // pulses all the time
  Run(0.3);
  // Shows that the button really pulses in this game; otherwise the resting scale checked below
  // would prove nothing.
  EXPECT_NE(video->transform.localScale.x, 1.f);
  // Measured before the setting goes on, as the yardstick for the calm step, which must be less
  // than half of it.
  const float lively = cameraStep();

  settings().Set(Setting::reduceMotion, 1);
  const float calm = cameraStep();
  EXPECT_LT(calm, lively * 0.5f);
  // A pulse may pass through a scale of 1 for a moment, so thirty frames in a row are checked.
  for (int i = 0; i < 30; ++i) {
    Frame();
    ASSERT_EQ(video->transform.localScale.x, 1.f) << "the pulse rests";
  }
  GameSceneManager::instance->StartEndTournament();
  Run(1);
  EXPECT_FALSE(CurrencyManager::instance->confettiFX->activeSelf());
  // The same call with the setting off must bring the confetti; this shows that its absence above
  // was due to the setting.
  settings().Set(Setting::reduceMotion, 0);
  GameSceneManager::instance->StartEndTournament();
  Run(1);
  EXPECT_TRUE(CurrencyManager::instance->confettiFX->activeSelf()) << "and with it off, the confetti comes";
}

TEST_F(SettingsTest, TenAndMaxBuyWhatAsManySinglePressesBuy) {
  struct Outcome {
    SaveGameData record;
    std::vector<nlohmann::json> events;
  };
  // A new game in which the Handstand Roll may be unlocked, with `energy` to spend on it.
  auto fresh = [&](int64_t energy) {
    StartOver();
    data().handstandLevel = 10;
    data().currentEnergy = energy;
  };
  auto outcome = [&] {
    // Both ways of buying get the same single frame before the record and the events are copied.
    Frame();
    return Outcome{data(), Events()};
  };
  auto onePress = [&](BuyAmount amount, int64_t energy) {
    fresh(energy);
    // Set directly and not through the button, so the buy amount is the only thing that differs
    // from the single presses.
    settings().Set(Setting::buyAmount, amount);
    ClickAnyway("Button_Upgrade_2");
    return outcome();
  };
  // Single presses, `limit` of them or up to and with the first one refused.
  auto singlePresses = [&](int limit, int64_t energy) {
    // The erased folder also resets the buy amount, so each press here buys one.
    fresh(energy);
    for (int i = 0; i < limit; ++i) {
      const int32_t before = data().handstandRollLevel;
      ClickAnyway("Button_Upgrade_2");
      // An unchanged level means the press was refused; that press has been made by then, so
      // whatever it sent is part of the events compared.
      if (data().handstandRollLevel == before) break;
    }
    return outcome();
  };
  struct Case {
    const char* name;
    BuyAmount amount;
    // The limit handed to singlePresses. 1000 is more than the 499 purchases from level 1 to 500,
    // so the Max cases end by a refusal and not by the limit.
    int singles;
    int64_t energy;
    // Ten purchases from level 1 give 11. A value of -1 leaves the exact level open, and only its
    // bounds are checked.
    int32_t levels;  // what the press buys: the unlock and then levels
  };
  // A locked move is at level 1; its unlock is its first purchase.
  const Case cases[] = {
      {"x10 with plenty", buyTen, 10, 1'000'000'000, 11},
      {"x100 that runs out", buyHundred, 100, 5'000, -1},
      {"Max that runs out", buyMax, 1000, 5'000, -1},
      {"Max up to the top level", buyMax, 1000, 1'000'000'000, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The outcome is held as a copy, because the single presses erase this game and play a new
    // one.
    const Outcome once = onePress(c.amount, c.energy);
    Outcome singles = singlePresses(c.singles, c.energy);
    singles.record.dateTime = once.record.dateTime;  // the second game saved a moment later
    EXPECT_EQ(once.record, singles.record);
    EXPECT_EQ(once.events, singles.events);
    EXPECT_TRUE(once.record.anim_HandstandRoll);
    if (c.levels > 0) {
      EXPECT_EQ(once.record.handstandRollLevel, c.levels);
    } else {
      EXPECT_GT(once.record.handstandRollLevel, 3) << "the case buys several levels before it runs out";
      EXPECT_LT(once.record.handstandRollLevel, 100) << "and stops when it does";
    }
  }
}

TEST_F(SettingsTest, TheBatterySaverDrawsHalfAnIdleMinuteAndCreditsTheSameIncome) {
  auto idleMinute = [&](bool saver) {
    StartOver();
    settings().Set(Setting::batterySaver, saver ? 1 : 0);
    Tap();  // playing, then no finger on the screen
    // Taken after the tap, so that only the income of the idle time is counted.
    const int64_t start = data().currentEnergy;
    int draws = 0;
    double elapsed = 0;
    // Adding 1/60 3600 times may end a hair under 60, which would cost one draw too many; the
    // small margin absorbs the rounding.
    while (elapsed < 60 - 1e-6) {
      // Asked before every draw, since the period depends on the state of the game: 1/60 s gives
      // 3600 draws in the minute, 1/30 s gives 1800.
      const double period = host().DrawPeriod();
      host().FramesForDraw(static_cast<float>(period));
      elapsed += period;
      ++draws;
    }
    return std::pair<int64_t, int>(data().currentEnergy - start, draws);
  };
  const auto [incomeOff, drawsOff] = idleMinute(false);
  const auto [incomeOn, drawsOn] = idleMinute(true);
  // Rules out two equal incomes of zero, with which the next check would pass without showing
  // anything.
  EXPECT_GT(incomeOff, 0);
  EXPECT_EQ(incomeOn, incomeOff);
  EXPECT_EQ(drawsOff, 3600);
  EXPECT_EQ(drawsOn, 1800);
}

// Off, the meter rises only under a finger and a tournament counts a held press once, as the game
// plays without the settings; on, a tap on the open view takes hold of the meter until the next
// one, a burnout or a press of a button, and a held press counts six taps a second, never faster,
// whatever the frames' lengths.
TEST_F(SettingsTest, WithoutHoldingOrMashingTheMeterAndTheTournamentTakeTapsAndHeldPresses) {
  const platform::Vec2 kMiddle{platform::kReferenceWidth / 2, platform::kReferenceHeight / 2};  // the open view
  for (int on = 0; on < 2; ++on) {
    SCOPED_TRACE(on ? "tap to toggle" : "hold");
    StartOver();
    settings().Set(Setting::holdToggle, on);
    PowerManager& power = *PowerManager::instance;
    const platform::Transform& needle = *power.needle->needleTransform;
    Tap();  // the routine starts
    const float rest = needle.localPosition.y;
    Tap();
    Run(2);
    EXPECT_EQ(power.Holding(), on == 1);
    EXPECT_EQ(needle.localPosition.y > rest + 50, on == 1) << "two seconds risen";
    const float risen = needle.localPosition.y;
    scene().input.pointerPosition = platform::Scene::CanvasPosition(scene().Find("Button_Upgrade_1")) + kMiddle;
    Tap();  // on a button: no tap of the meter
    EXPECT_EQ(power.Holding(), on == 1);
    scene().input.pointerPosition = kMiddle;
    Tap();
    Run(1);
    EXPECT_FALSE(power.Holding());
    if (on) {
      EXPECT_LT(needle.localPosition.y, risen) << "let go, the needle falls";
      Tap();
      Run(18);  // to the top band and four seconds in it
      EXPECT_TRUE(power.cooldown);
      EXPECT_FALSE(power.Holding()) << "a burnout lets go";
    }
  }

  struct HeldCase {
    const char* name;
    std::vector<float> frames;
    int tapsOff, tapsOn;
  };
  std::vector<float> uneven;  // a long frame counts one tap and starts the interval again
  for (int i = 0; i < 8; ++i) uneven.insert(uneven.end(), {0.25f, kFrame, kFrame, kFrame, 0.1f});
  const HeldCase held[] = {
      {"2.5 s at 60 frames a second", std::vector<float>(150, kFrame), 1, 16},
      {"1 s at 30 frames a second", std::vector<float>(30, 1.f / 30), 1, 7},
      {"long frames among short ones", uneven, 1, 9},
  };
  for (const HeldCase& c : held)
    for (int on = 0; on < 2; ++on) {
      SCOPED_TRACE(std::string(c.name) + (on ? ", held taps" : ", taps"));
      StartOver();
      settings().Set(Setting::tournamentHold, on);
      const Counted counted = HoldInTournament(c.frames);
      EXPECT_EQ(counted.taps, on ? c.tapsOn : c.tapsOff);
      if (on) {
        EXPECT_GE(counted.shortestGap, 1 / CurrencyManager::kHeldTapsPerSecond - 1e-4) << "never faster";
      }
    }
}

}  // namespace
