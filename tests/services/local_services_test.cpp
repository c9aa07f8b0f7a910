// The offline services: file analytics, house ads on the scene's overlay, recorded haptics.
#include "services/local_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/datetime.h"
#include "platform/scene.h"
#include "services/ad_settings.h"
#include "support/temp_folder.h"

namespace {

using platform::Ad;
using platform::AnalyticsParams;

// A missing file gives an empty list, because the first getline fails at once. A line that isn't
// valid JSON makes parse throw, which fails the calling test, so a returned list also proves that
// each line parsed.
std::vector<nlohmann::json> ReadLines(const std::string& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// ---- analytics ----

TEST(FileAnalytics, InitialisesAtTheNextFrameAndDropsEarlierEvents) {
  TempFolder dir;
  FileAnalytics analytics(dir.path());
  // One event is logged before Initialize is called and another between Initialize and the first
  // Frame. Neither is kept for later: the last two checks find nothing in the in-memory list and
  // no file on disk.
  analytics.LogEvent("Early", {});
  int done = 0;
  analytics.Initialize([&] { ++done; });
  EXPECT_FALSE(analytics.IsInitialized());
  analytics.LogEvent("StillEarly", {});
  EXPECT_EQ(done, 0);

  analytics.Frame();
  EXPECT_TRUE(analytics.IsInitialized());
  EXPECT_EQ(done, 1);
  // A second frame must not run the callback again; each Initialize call is answered exactly once.
  analytics.Frame();
  EXPECT_EQ(done, 1);

  // Asked again once running, it completes at the next frame without starting over.
  analytics.Initialize([&] { ++done; });
  EXPECT_TRUE(analytics.IsInitialized());
  analytics.Frame();
  EXPECT_EQ(done, 2);

  EXPECT_TRUE(analytics.sent().empty());
  // The file comes into being with the first event that is written, not with Initialize or Frame.
  EXPECT_FALSE(std::filesystem::exists(analytics.filePath()));
}

TEST(FileAnalytics, WritesOneJsonLinePerEventWithParamsAndLocalTime) {
  TempFolder dir;
  // The clock stands 90 seconds past its default start, which gives the 00:01:30 expected in the
  // time field below.
  platform::ManualClock clock(platform::ManualClock::kDefaultStart + 90 * platform::kTicksPerSecond);
  FileAnalytics analytics(dir.path());
  analytics.SetClock(&clock);
  analytics.Initialize(nullptr);
  analytics.Frame();

  analytics.LogEvent("Upgrade Purchased", AnalyticsParams{{"SkillName", std::string("Handstand Roll")}, {"SkillLevel", 1}});
  analytics.LogEvent("LevelUp", {});

  const auto lines = ReadLines(analytics.filePath());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["name"], "Upgrade Purchased");
  EXPECT_EQ(lines[0]["params"], (nlohmann::json{{"SkillName", "Handstand Roll"}, {"SkillLevel", 1}}));
  // nlohmann::json treats 1 and 1.0 as equal, so the comparison above would let a level written as
  // 1.0 through. This check pins the integer type.
  EXPECT_TRUE(lines[0]["params"]["SkillLevel"].is_number_integer());
  EXPECT_EQ(lines[0]["time"], "2024-01-01T00:01:30.0000000");
  EXPECT_EQ(lines[1]["name"], "LevelUp");
  // An event without parameters still has a "params" key, holding an empty object rather than
  // null.
  EXPECT_EQ(lines[1]["params"], nlohmann::json::object());

  ASSERT_EQ(analytics.sent().size(), 2u);
  // The in-memory copy carries the name and parameters but no time; that field exists only in the
  // file's lines.
  EXPECT_EQ(analytics.sent()[0], (nlohmann::json{{"name", "Upgrade Purchased"},
                                                 {"params", {{"SkillName", "Handstand Roll"}, {"SkillLevel", 1}}}}));

  // A later run appends to the same file.
  FileAnalytics again(dir.path());
  // The second instance shares the folder but not the in-memory list. The file therefore grows
  // from two lines to three, while again.sent() holds just its own event.
  again.Initialize(nullptr);
  again.Frame();
  again.LogEvent("Prestige", AnalyticsParams{{"Number", 1}});
  EXPECT_EQ(ReadLines(analytics.filePath()).size(), 3u);
  EXPECT_EQ(again.sent().size(), 1u);
}

// The lines are the JSON a JSON library writes for the same event, byte for byte, whatever the
// texts hold: escapes, non-ASCII, and ill-formed UTF-8 (each bad sequence one U+FFFD).
TEST(FileAnalytics, LinesAreExactJsonForAnyText) {
  // Each text serves as event name, parameter key and parameter value below, so the escaping is
  // exercised in all three places, including an empty key.
  const std::vector<std::string> texts = {
      "",           "plain",        "quote \" and \\ backslash", "\b\f\n\r\t and \x01\x1f\x7f",
      "Ä € 𝄞 −",    "\xff lead",    "cut \xe2\x82",              "\xe2\x28\xa1 broken middle",
      "\xc0\xaf overlong", "\xed\xa0\x80 surrogate", "\xf4\x90\x80\x80 too high", "\xf0\x9f\x98",
      "\x80\x80 lone continuations",
  };
  TempFolder dir;
  platform::ManualClock clock(platform::ManualClock::kDefaultStart);
  FileAnalytics analytics(dir.path());
  analytics.SetClock(&clock);
  analytics.Initialize(nullptr);
  analytics.Frame();
  std::vector<std::string> expected;
  for (const std::string& t : texts) {
    // 2147483647 is the largest 32-bit signed integer. nlohmann::json keeps object keys sorted, so
    // the expected line has "a" before "b" whatever order they are given in here, and the written
    // line has to match that.
    analytics.LogEvent(t, AnalyticsParams{{t, t}, {"b", -7}, {"a", 2147483647}});
    const nlohmann::json event = {{"name", t},
                                  {"params", {{t, t}, {"b", -7}, {"a", 2147483647}}},
                                  {"time", "2024-01-01T00:00:00.0000000"}};
    expected.push_back(event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }
  // The lines are compared as raw text, since parsing them would hide differences in escaping or
  // key order. Line breaks inside a text are escaped, so splitting at newlines still gives one
  // line per event.
  std::ifstream in(analytics.filePath());
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_EQ(lines, expected);
  ASSERT_EQ(analytics.sent().size(), texts.size());
  EXPECT_EQ(analytics.sent()[3]["params"]["b"], -7);
}

TEST(FileAnalytics, RotatesAtItsSizeBoundKeepingOneOlderFile) {
  TempFolder dir;
  // A line in this test is a little over 120 bytes, so three fit in 400 and a fourth has to start
  // a new file. Forty events thus rotate many times over.
  constexpr uintmax_t kBound = 400;
  FileAnalytics analytics(dir.path(), kBound);
  analytics.Initialize(nullptr);
  analytics.Frame();
  for (int i = 0; i < 40; ++i) {
    analytics.LogEvent("BoostPurchased", AnalyticsParams{{"BoostPurchased", std::string("Drink")},
                                                        {"BoostPurchaseCount", i}});
    // The size is checked after each event, so rotation has to come before the write that would
    // pass the bound; rotating afterwards would fail here.
    EXPECT_LE(std::filesystem::file_size(analytics.filePath()), kBound);
  }
  // However often the file rotates, two names remain, because each rotation replaces the older
  // file. With three lines to a file, the older one ends up with events 36 to 38 and the current
  // one with event 39.
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"analytics.jsonl", "analytics.1.jsonl"}));
  const auto current = ReadLines(analytics.filePath());
  const auto older = ReadLines(analytics.rotatedFilePath());
  ASSERT_FALSE(current.empty());
  ASSERT_FALSE(older.empty());
  // No line is lost between the two files, and the newest is last.
  EXPECT_EQ(older.back()["params"]["BoostPurchaseCount"].get<int>() + 1,
            current.front()["params"]["BoostPurchaseCount"].get<int>());
  EXPECT_EQ(current.back()["params"]["BoostPurchaseCount"], 39);
  // Rotation discards old lines from disk only; the in-memory list still has all forty events.
  EXPECT_EQ(analytics.sent().size(), 40u);

  // The bound holds across runs: a new run counts what the file already holds.
  const uintmax_t before = std::filesystem::file_size(analytics.filePath());
  // The existing file leaves ten bytes of room, fewer than any event line takes. An instance that
  // counted from zero would append; this one has to rotate first, so the new file has one line and
  // the rotated one has all the lines of the former current file.
  FileAnalytics next(dir.path(), before + 10);
  next.Initialize(nullptr);
  next.Frame();
  next.LogEvent("LevelUp", {});
  EXPECT_EQ(ReadLines(next.filePath()).size(), 1u);
  EXPECT_EQ(ReadLines(next.rotatedFilePath()).size(), current.size());
}

TEST(FileAnalytics, AnUnwritableFolderLosesTheLineButKeepsTheEvent) {
  // A failed write must neither throw nor stop the event from reaching the in-memory list.
  FileAnalytics analytics("/nonexistent-folder/for/analytics");
  analytics.Initialize(nullptr);
  analytics.Frame();
  analytics.LogEvent("LevelUp", {});
  EXPECT_EQ(analytics.sent().size(), 1u);
}

// ---- ads ----

// A scene with the local services attached, driven as the headless host drives it.
class HouseAdsTest : public ::testing::Test {
 protected:
  // An eighth of a second is exact in binary floating point, so eight frames add up to exactly one
  // second. The tests depend on this when they check the frame just before a limit and the frame
  // that reaches it.
  static constexpr float kDt = 0.125f;

  explicit HouseAdsTest(bool adsReady = true)
      : local(LocalServicesOptions{"", adsReady, true}), scene(platform::Services{}) {
    local.Attach(scene);
    scene.Load();
    net().onAdAvailable = [this](const Ad& ad) { available.push_back(ad); };
    net().onAdOpened = [this](const Ad& ad) { opened.push_back(ad); };
    net().onAdClosed = [this](const Ad& ad) { closed.push_back(ad); };
    // The reward's name and amount are ignored here. Since success is checked in the handler, any
    // test that earns a reward fails if the reward is reported as unsuccessful.
    net().onReward = [this](const std::string& zone, bool success, const std::string&, int) {
      rewards.push_back(zone);
      EXPECT_TRUE(success);
    };
    local.fallbackAds()->onDismissed = [this](const std::string& loc) { dismissed.push_back(loc); };
    // Only the zones listed here can be filled later, which is what makes "unknown-zone" unknown
    // in the first test.
    net().Configure(ad_settings::kAppId, {}, {ad_settings::kInterstitialZone, ad_settings::kRewardedZone});
  }

  platform::IAdNetwork& net() { return *local.ads(); }
  // The services advance before the scene. The overlay reacts to Show and to a click at once, but
  // the opened, closed and dismissed callbacks arrive with a following Frame, so the tests run one
  // before checking them.
  void Frame() {
    local.Frame(kDt);
    scene.Tick(kDt);
  }
  // Adding 0.5 rounds to the nearest whole number of frames; a plain cast would lose a frame
  // whenever the division came out just under an integer. 4.75 s gives 38 frames.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) Frame();
  }
  platform::GameObject* Close() { return scene.Find("AdClose"); }
  bool Clickable() { return platform::Scene::IsClickable(Close()); }

  // Members are built in this order and destroyed in reverse, so the scene goes first, while the
  // services attached to it still exist.
  LocalServices local;
  platform::Scene scene;
  std::vector<Ad> available, opened, closed;
  std::vector<std::string> rewards, dismissed;
};

TEST_F(HouseAdsTest, ARequestFillsASecondLaterWithANewAdOfItsZone) {
  net().RequestAd(ad_settings::kRewardedZone);
  net().RequestAd(ad_settings::kRewardedZone);  // already loading: one ad
  net().RequestAd("unknown-zone");
  // Seven frames make 0.875 s; the eighth completes the second and delivers the ad.
  Run(0.875f);
  EXPECT_TRUE(available.empty());
  Frame();
  ASSERT_EQ(available.size(), 1u);
  EXPECT_EQ(available[0].zoneId, ad_settings::kRewardedZone);

  net().RequestAd(ad_settings::kInterstitialZone);
  // Once the first ad has arrived its zone can be requested again. Both zones load side by side,
  // so one second brings the total from one to three.
  net().RequestAd(ad_settings::kRewardedZone);
  Run(1);
  ASSERT_EQ(available.size(), 3u);
  EXPECT_NE(available[1].id, available[0].id);
  EXPECT_NE(available[2].id, available[1].id);
  // Nothing is refilled on its own: without a new request, five more seconds bring no ad.
  Run(5);
  EXPECT_EQ(available.size(), 3u);
}

TEST_F(HouseAdsTest, RewardedAdCountsDownThenGrantsAndClosesOnlyThen) {
  scene.time.timeScale = 0.0001f;  // a paused game does not hold the ad up
  net().RequestAd(ad_settings::kRewardedZone);
  Run(1);
  ASSERT_EQ(available.size(), 1u);
  net().Show(available[0]);
  EXPECT_TRUE(local.adOverlay().showing());
  EXPECT_TRUE(scene.Find("AdOverlay")->activeInHierarchy());
  EXPECT_FALSE(Clickable());
  EXPECT_EQ(local.adOverlay().timerText(), "Reward in 5");
  // This frame delivers onAdOpened and already counts towards the five seconds, which is why the
  // next run is 4.75 s and not 4.875 s.
  Frame();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].id, available[0].id);

  Run(4.75f);  // 4.875 s of real time
  EXPECT_TRUE(rewards.empty());
  // The remaining time is rounded up: with 0.125 s left the label still says 1.
  EXPECT_EQ(local.adOverlay().timerText(), "Reward in 1");
  platform::Scene::Click(Close());  // not closable yet
  EXPECT_TRUE(local.adOverlay().showing());
  // The fortieth frame reaches five seconds. The reward is granted here, with the overlay still
  // open, and closing the ad later does not grant it again.
  Frame();
  ASSERT_EQ(rewards, (std::vector<std::string>{ad_settings::kRewardedZone}));
  EXPECT_EQ(local.adOverlay().timerText(), "Reward granted");
  EXPECT_TRUE(Clickable());
  EXPECT_TRUE(closed.empty());

  platform::Scene::Click(Close());
  EXPECT_FALSE(local.adOverlay().showing());
  EXPECT_FALSE(scene.Find("AdOverlay")->activeInHierarchy());
  Frame();
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0].zoneId, ad_settings::kRewardedZone);
  EXPECT_EQ(rewards.size(), 1u);
}

TEST_F(HouseAdsTest, InterstitialClosesAfterThreeSecondsWithoutAReward) {
  net().RequestAd(ad_settings::kInterstitialZone);
  Run(1);
  ASSERT_EQ(available.size(), 1u);
  net().Show(available[0]);
  net().Show(available[0]);  // already showing: ignored
  Run(2.875f);
  // A single opened callback shows that the second Show was dropped and not queued.
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_FALSE(Clickable());
  // 2.875 s were 23 frames; the 24th completes the three seconds after which an interstitial can
  // be closed.
  Frame();
  EXPECT_TRUE(Clickable());
  platform::Scene::Click(Close());
  Frame();
  EXPECT_EQ(closed.size(), 1u);
  EXPECT_TRUE(rewards.empty());

  // A shown ad may be shown again until a newer one replaces it.
  net().Show(available[0]);
  EXPECT_TRUE(local.adOverlay().showing());
}

TEST_F(HouseAdsTest, TheOverlayIsTheLastChildOfTheGamesInterfaceAndTakesTheTouches) {
  // A game canvas made after the services were attached, with a button under the overlay.
  platform::Scene game(platform::Services{});
  LocalServices services(LocalServicesOptions{});
  services.Attach(game);
  platform::GameObject* canvas = game.CreateObject("Canvas");
  canvas->AddComponent<platform::Canvas>();
  platform::GameObject* button = game.CreateObject("Button_Video", canvas);
  button->AddComponent<platform::Collider>(platform::Vec3(1080, 1920, 1));
  button->AddComponent<platform::Button>();
  game.Load();
  // The touch goes to the centre of the 1080 by 1920 button. The overlay is attached but hidden,
  // so it must not take the touch yet.
  EXPECT_EQ(game.HitTestUI({540, 960}), button);

  services.ads()->Configure("a", {}, {"z"});
  // The ad is shown from inside the availability callback, so Show has to work while the services
  // are still in their own Frame.
  services.ads()->onAdAvailable = [&](const Ad& ad) { services.ads()->Show(ad); };
  services.ads()->RequestAd("z");
  for (int i = 0; i < 8; ++i) services.Frame(kDt);
  ASSERT_TRUE(services.adOverlay().showing());
  platform::GameObject* overlay = services.adOverlay().panel();
  // The canvas did not exist when Attach ran, so the overlay cannot have been given this parent
  // then. As last child it lies above its siblings and is hit before them.
  EXPECT_EQ(overlay->transform.parent(), &canvas->transform);
  EXPECT_EQ(canvas->transform.GetChild(canvas->transform.childCount() - 1), &overlay->transform);
  EXPECT_EQ(game.HitTestUI({540, 960}), nullptr);  // the backdrop blocks the button
  for (int i = 0; i < 24; ++i) services.Frame(kDt);
  // CanvasPosition counts from the middle of the canvas while HitTestUI counts from a corner, so
  // half of 1080 by 1920 is added.
  const platform::Vec2 close = platform::Scene::CanvasPosition(services.adOverlay().closeButton());
  EXPECT_EQ(game.HitTestUI(close + platform::Vec2(540, 960)), services.adOverlay().closeButton());
}

// The same scene and handlers as HouseAdsTest, but with ads switched off before the services are
// attached and configured.
class NoFillTest : public HouseAdsTest {
 protected:
  NoFillTest() : HouseAdsTest(false) {}
};

TEST_F(NoFillTest, NothingFillsUntilAdsAreReadyAgain) {
  auto& fallback = *local.fallbackAds();
  // The fallback reports itself initialised even when it has nothing to offer, so callers have to
  // ask HasCached as well.
  EXPECT_TRUE(fallback.IsInitialized());
  net().RequestAd(ad_settings::kRewardedZone);
  fallback.Cache(ad_settings::kFallbackLocation);
  Run(3);
  EXPECT_TRUE(available.empty());
  EXPECT_FALSE(fallback.HasCached(ad_settings::kFallbackLocation));

  local.SetAdsReady(true);
  net().RequestAd(ad_settings::kRewardedZone);
  fallback.Cache(ad_settings::kFallbackLocation);
  Run(1);
  // One ad, not two: the request made while ads were off does not add a late ad of its own.
  EXPECT_EQ(available.size(), 1u);
  EXPECT_TRUE(fallback.HasCached(ad_settings::kFallbackLocation));
}

TEST_F(HouseAdsTest, FallbackShowsItsCachedInterstitialOnceAndReportsTheDismissal) {
  auto& fallback = *local.fallbackAds();
  fallback.Show(ad_settings::kFallbackLocation);  // nothing cached
  EXPECT_FALSE(local.adOverlay().showing());
  fallback.Cache(ad_settings::kFallbackLocation);
  Run(1);
  ASSERT_TRUE(fallback.HasCached(ad_settings::kFallbackLocation));
  fallback.Show(ad_settings::kFallbackLocation);
  EXPECT_TRUE(local.adOverlay().showing());
  // Show uses up the cached ad immediately, before it is dismissed, so another Show needs a new
  // Cache. Ads of the primary network can be shown again instead.
  EXPECT_FALSE(fallback.HasCached(ad_settings::kFallbackLocation));
  Run(3);
  platform::Scene::Click(Close());
  EXPECT_TRUE(dismissed.empty());
  Frame();
  EXPECT_EQ(dismissed, (std::vector<std::string>{ad_settings::kFallbackLocation}));
  // Both networks use the same overlay, but a fallback ad reports through onDismissed alone and
  // must not set off the primary network's callbacks.
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(closed.empty());
}

// ---- haptics ----

TEST(LocalHaptics, RecordsWhatItPlaysOnlyWhenSupported) {
  LocalServices on(LocalServicesOptions{"", true, true});
  on.haptics()->Play(platform::HapticKind::Selection);
  on.haptics()->Play(platform::HapticKind::LightImpact);
  EXPECT_TRUE(on.haptics()->Supported());
  EXPECT_EQ(on.hapticsPlayed(), (std::vector<std::string>{"selection", "lightImpact"}));

  LocalServices off(LocalServicesOptions{"", true, false});
  EXPECT_FALSE(off.haptics()->Supported());
  // Play on an unsupported device is silently ignored and records nothing.
  off.haptics()->Play(platform::HapticKind::Selection);
  EXPECT_TRUE(off.hapticsPlayed().empty());
}

}  // namespace
