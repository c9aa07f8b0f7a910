// PluginsManager: analytics events, haptics, the start-up of the services, interstitial pacing
// and rewarded videos, in a small scene with recording services.
#include "services/plugins_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "economy/currency_manager.h"
#include "interface/ui_manager.h"
#include "platform/scene.h"
#include "platform/stores.h"
#include "record/save_manager.h"
#include "services/ad_settings.h"
#include "services/local_services.h"

namespace {

using platform::Ad;
using platform::AnalyticsParams;
using platform::HapticKind;

// These are std::string copies so that the tests can write "ads.Request " + kInterstitial; adding
// a literal to a C string would not compile.
const std::string kInterstitial = ad_settings::kInterstitialZone;
const std::string kRewarded = ad_settings::kRewardedZone;
const std::string kFallback = ad_settings::kFallbackLocation;

// Every call the services receive, in order, across all of them.
using CallLog = std::vector<std::string>;

// Starts only when a test calls Complete. LogEvent records even before that, so when an early
// event is missing it was PluginsManager that held it back. Activations and events have their own
// records and are not in the shared call log.
class FakeAnalytics : public platform::IAnalytics {
 public:
  explicit FakeAnalytics(CallLog& log) : log_(log) {}
  bool IsInitialized() override { return initialized; }
  void Initialize(std::function<void()> done) override {
    log_.push_back("analytics.Initialize");
    pending.push_back(std::move(done));
  }
  void ActivateApp() override { ++activations; }
  void LogEvent(const std::string& name, const AnalyticsParams& params) override {
    events.push_back({name, params});
  }
  // The service finishes starting.
  void Complete() {
    // The flag is set before the callbacks run, so a callback that asks IsInitialized already gets
    // true.
    initialized = true;
    // The list is moved out first, so a callback that calls Initialize again adds to a fresh list
    // and does not change the one being walked.
    auto done = std::move(pending);
    pending.clear();
    for (auto& f : done)
      if (f) f();
  }
  struct Event {
    std::string name;
    AnalyticsParams params;
  };
  bool initialized = false;
  int activations = 0;
  std::vector<std::function<void()>> pending;
  std::vector<Event> events;

 private:
  CallLog& log_;
};

class FakeStartup : public platform::IStartupAnalytics {
 public:
  explicit FakeStartup(CallLog& log) : log_(log) {}
  void Initialize() override { log_.push_back("startup.Initialize"); }

 private:
  CallLog& log_;
};

// Records what it is told and never answers by itself: a request brings no ad, and Show opens
// nothing. Tests play the network's part by calling the inherited handlers such as onAdAvailable
// and onReward.
class FakeAds : public platform::IAdNetwork {
 public:
  explicit FakeAds(CallLog& log) : log_(log) {}
  void Configure(const std::string& appId_, const platform::AdOptions& options_,
                 const std::vector<std::string>& zones_) override {
    log_.push_back("ads.Configure");
    appId = appId_;
    options = options_;
    zones = zones_;
  }
  void RequestAd(const std::string& zone) override { log_.push_back("ads.Request " + zone); }
  void Show(const Ad& ad) override {
    log_.push_back("ads.Show " + ad.zoneId);
    // The log line names the zone only; the stored Ad lets a test check by id which ad was shown.
    shown.push_back(ad);
  }
  std::string appId;
  platform::AdOptions options;
  std::vector<std::string> zones;
  std::vector<Ad> shown;

 private:
  CallLog& log_;
};

// Cache only logs and leaves the cached set alone, so HasCached stays false until a test inserts
// the location. Show does not remove it either.
class FakeFallback : public platform::IFallbackAds {
 public:
  explicit FakeFallback(CallLog& log) : log_(log) {}
  void SetBehaviouralConsent(bool allowed) override {
    log_.push_back(allowed ? "fallback.Consent yes" : "fallback.Consent no");
  }
  bool IsInitialized() override { return initialized; }
  void Cache(const std::string& location) override { log_.push_back("fallback.Cache " + location); }
  bool HasCached(const std::string& location) override { return cached.count(location) > 0; }
  void Show(const std::string& location) override { log_.push_back("fallback.Show " + location); }
  bool initialized = true;
  std::set<std::string> cached;

 private:
  CallLog& log_;
};

class FakeHaptics : public platform::IHaptics {
 public:
  bool Supported() override { return supported; }
  // Records without looking at supported, so an empty list proves that the manager asked before
  // playing.
  void Play(HapticKind kind) override { played.push_back(kind); }
  bool supported = true;
  std::vector<HapticKind> played;
};

class FakeLog : public platform::ILog {
 public:
  void Log(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

// Only the gem-hint tutorial step is recorded, so the gem hint has no tournament to ask about.
class FakePrefs : public platform::IPreferenceStore {
 public:
  bool HasKey(const std::string& key) override { return key == "Tutorial_3"; }
  int32_t GetInt(const std::string&, int32_t fallback) override { return fallback; }
  // Writes are dropped, so no preference carries over from one launch to the next.
  void SetInt(const std::string&, int32_t) override {}
  void DeleteAll() override {}
};

// The managers PluginsManager works with, on a scene of their own: the record (fresh), the gem
// balance with its label, and the screen's video label and reward notification. The gem and
// screen managers only take part through the calls PluginsManager makes (no start-up of theirs).
struct ManagersScene {
  // `attach` runs on the empty scene first, as a host puts its services' objects in.
  explicit ManagersScene(const platform::Services& s, const std::function<void(platform::Scene&)>& attach = {})
      : scene(s) {
    if (attach) attach(scene);
    scene.CreateObject("SaveManager")->AddComponent<SaveManager>();

    platform::GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
    auto* ui = canvas->AddComponent<UIManager>();
    ui->SetEnabled(false);
    notification = scene.CreateObject("RewardNotification", canvas);
    ui->panels[panel::rewardNotification] = notification->AddComponent<platform::Panel>();
    videoLabel = scene.CreateObject("VideoRewardLabel", canvas)->AddComponent<platform::Text>();
    // Matches the one gem that the first home-screen video of a launch pays, as
    // currentGemsInSession starts at 1.
    videoLabel->text = "1";
    ui->mainVideoRewardLabel = videoLabel;
    for (int i = 0; i < 3; ++i) ui->upgradeArrows.push_back(scene.CreateObject("Arrow", canvas));

    auto* currency = scene.CreateObject("CurrencyManager")->AddComponent<CurrencyManager>();
    currency->SetEnabled(false);
    currency->currencyLabel = scene.CreateObject("Gems", canvas)->AddComponent<platform::Text>();

    plugins = scene.CreateObject("PluginsManager")->AddComponent<PluginsManager>();
    scene.Load();
    // Set after loading, so the gem checks count from zero whatever balance the record begins
    // with.
    SaveManager::data->currency = 0;
  }

  platform::Scene scene;
  // These point to objects held by the scene above and are valid only as long as this
  // ManagersScene exists; a new launch replaces them.
  PluginsManager* plugins = nullptr;
  platform::GameObject* notification = nullptr;
  platform::Text* videoLabel = nullptr;
};

class PluginsTest : public ::testing::Test {
 protected:
  PluginsTest()
      : analytics(calls), startup(calls), ads(calls), fallback(calls) {}

  platform::Services Bundle() {
    platform::Services s;
    s.prefs = &prefs;
    s.log = &log;
    s.haptics = &haptics;
    s.analytics = &analytics;
    s.startupAnalytics = &startup;
    s.ads = &ads;
    s.fallbackAds = &fallback;
    return s;
  }
  // Creates the scene and runs its first frame (the start steps).
  void Launch() {
    // The old scene has to be gone before the new one is built. The assignment alone would build
    // first and destroy second, so the old manager's teardown, after which
    // PluginsManager::instance is null, would run after the new manager had registered.
    game.reset();
    game = std::make_unique<ManagersScene>(Bundle());
    game->scene.Tick(1.f / 60);
  }
  // This and the accessors below need a Launch first; before that there is no game to dereference.
  PluginsManager& pm() { return *game->plugins; }
  SaveGameData& data() { return *SaveManager::data; }
  int32_t gems() { return data().currency; }
  platform::Scene& scene() { return game->scene; }
  void ClearCalls() { calls.clear(); }

  // Declared ahead of the fakes, which keep a reference to it. The fakes belong to the fixture and
  // not to the scene, so their state, such as analytics.initialized, survives a second Launch.
  CallLog calls;
  FakeAnalytics analytics;
  FakeStartup startup;
  FakeAds ads;
  FakeFallback fallback;
  FakeHaptics haptics;
  FakeLog log;
  FakePrefs prefs;
  // Declared last and therefore destroyed first, while the services it points to still exist.
  std::unique_ptr<ManagersScene> game;
};

// ---- analytics events ----

TEST_F(PluginsTest, EveryEventCarriesExactlyItsKeysAndValues) {
  Launch();
  analytics.Complete();
  // The middle fields are the arguments of LogAnalyticsEvent in order. An empty text or a level of
  // zero or below means that the parameter is left out.
  struct Case {
    const char* what;
    std::string event, skill;
    int32_t level;
    std::string coach, boost;
    AnalyticsParams expected;
  };
  // BoostPurchaseCount is added only for the six known boost names, matched with their case, and
  // Number only for the Prestige event, which carries it even when no argument is given.
  const Case cases[] = {
      {"move unlock", "Upgrade Purchased", "Handstand Roll", 1, "", "",
       {{"SkillName", std::string("Handstand Roll")}, {"SkillLevel", 1}}},
      {"first skill level", "Upgrade Purchased", "Dedication", 2, "", "",
       {{"SkillName", std::string("Dedication")}, {"SkillLevel", 2}}},
      {"hold power bought", "Upgrade Purchased", "Hold Power", 3, "", "",
       {{"SkillName", std::string("Hold Power")}, {"SkillLevel", 3}}},
      {"hold power at 0", "Upgrade Purchased", "Hold Power", 0, "", "", {{"SkillName", std::string("Hold Power")}}},
      {"negative level", "Upgrade Purchased", "Hold Power", -4, "", "", {{"SkillName", std::string("Hold Power")}}},
      {"drink", "BoostPurchased", "", 0, "", "Drink",
       {{"BoostPurchased", std::string("Drink")}, {"BoostPurchaseCount", 11}}},
      {"fruit", "BoostPurchased", "", 0, "", "Fruit",
       {{"BoostPurchased", std::string("Fruit")}, {"BoostPurchaseCount", 12}}},
      {"pasta", "BoostPurchased", "", 0, "", "Pasta",
       {{"BoostPurchased", std::string("Pasta")}, {"BoostPurchaseCount", 13}}},
      {"coach", "BoostPurchased", "", 0, "", "Coach",
       {{"BoostPurchased", std::string("Coach")}, {"BoostPurchaseCount", 14}}},
      {"yoga", "BoostPurchased", "", 0, "", "Yoga",
       {{"BoostPurchased", std::string("Yoga")}, {"BoostPurchaseCount", 15}}},
      {"doctor", "BoostPurchased", "", 0, "", "Doctor",
       {{"BoostPurchased", std::string("Doctor")}, {"BoostPurchaseCount", 16}}},
      {"unknown boost", "BoostPurchased", "", 0, "", "Sauna", {{"BoostPurchased", std::string("Sauna")}}},
      {"boost names match case", "BoostPurchased", "", 0, "", "doctor", {{"BoostPurchased", std::string("doctor")}}},
      {"level up", "LevelUp", "", 0, "", "", {}},
      {"prestige", "Prestige", "", 0, "", "", {{"Number", 2}}},
      {"coach argument", "Upgrade Purchased", "", 0, "Coach Kim", "", {{"CoachPurchased", std::string("Coach Kim")}}},
      {"every argument", "Prestige", "Strength", 5, "Kim", "Yoga",
       {{"SkillName", std::string("Strength")},
        {"SkillLevel", 5},
        {"CoachPurchased", std::string("Kim")},
        {"BoostPurchased", std::string("Yoga")},
        {"BoostPurchaseCount", 15},
        {"Number", 2}}},
  };
  // Six different counts, so that reading the wrong boost's counter shows up: Drink must give 11,
  // Fruit 12 and so on to Doctor with 16.
  data().boost1PurchasedCount = 11;
  data().boost2PurchasedCount = 12;
  data().boost3PurchasedCount = 13;
  data().boost4PurchasedCount = 14;
  data().boost5PurchasedCount = 15;
  data().boost6PurchasedCount = 16;
  data().prestige = 2;
  for (const Case& c : cases) {
    // Emptied for each case, so that index 0 is this case's event and a second event would be
    // noticed.
    analytics.events.clear();
    pm().LogAnalyticsEvent(c.event, c.skill, c.level, c.coach, c.boost);
    ASSERT_EQ(analytics.events.size(), 1u) << c.what;
    EXPECT_EQ(analytics.events[0].name, c.event) << c.what;
    // The whole parameter set is compared, so a surplus key fails just as a missing one does.
    EXPECT_EQ(analytics.events[0].params, c.expected) << c.what;
  }
}

TEST_F(PluginsTest, BoostCountIsReadAfterThePurchaseAndPrestigeNumberIsTheNewCount) {
  Launch();
  analytics.Complete();
  // The test does what the purchase code has to do: raise the count first, then log. The event
  // sends the stored number as it is, 1 here, so logging before the purchase would send 0.
  data().boost6PurchasedCount = 1;  // the first Doctor purchase
  pm().LogAnalyticsEvent("BoostPurchased", "", 0, "", "Doctor");
  data().prestige = 1;
  pm().LogAnalyticsEvent("Prestige", "", 0, "", "");
  ASSERT_EQ(analytics.events.size(), 2u);
  EXPECT_EQ(analytics.events[0].params,
            (AnalyticsParams{{"BoostPurchased", std::string("Doctor")}, {"BoostPurchaseCount", 1}}));
  EXPECT_EQ(analytics.events[1].params, (AnalyticsParams{{"Number", 1}}));
}

TEST_F(PluginsTest, RewardedVideoEventHasLocationAndGems) {
  Launch();
  analytics.Complete();
  pm().LogRewardedVideoEvent("HomeScreen", 3);
  // Zero gems are still sent, unlike a skill level of zero, which is left out.
  pm().LogRewardedVideoEvent("PrestigeMenu", 0);
  ASSERT_EQ(analytics.events.size(), 2u);
  EXPECT_EQ(analytics.events[0].name, "RewardedVideo");
  EXPECT_EQ(analytics.events[0].params,
            (AnalyticsParams{{"AdLocation", std::string("HomeScreen")}, {"RewardedGems", 3}}));
  EXPECT_EQ(analytics.events[1].params,
            (AnalyticsParams{{"AdLocation", std::string("PrestigeMenu")}, {"RewardedGems", 0}}));
}

TEST_F(PluginsTest, EventsBeforeTheAnalyticsStartAreLost) {
  Launch();
  ASSERT_FALSE(analytics.initialized);
  pm().LogAnalyticsEvent("LevelUp", "", 0, "", "");
  pm().LogRewardedVideoEvent("HomeScreen", 1);
  analytics.Complete();
  // The events are dropped and not queued: completing the start afterwards does not send them.
  EXPECT_TRUE(analytics.events.empty());
  pm().LogAnalyticsEvent("LevelUp", "", 0, "", "");
  ASSERT_EQ(analytics.events.size(), 1u);
  EXPECT_EQ(analytics.events[0].name, "LevelUp");
}

TEST_F(PluginsTest, HapticsPlayOnlyWhereSupported) {
  Launch();
  pm().TriggerHaptic(HapticKind::Selection);
  pm().TriggerHaptic(HapticKind::LightImpact);
  EXPECT_EQ(haptics.played, (std::vector<HapticKind>{HapticKind::Selection, HapticKind::LightImpact}));
  // Support is withdrawn after the launch, so the manager has to ask at each trigger; an answer
  // remembered from start-up would let this one through.
  haptics.supported = false;
  haptics.played.clear();
  pm().TriggerHaptic(HapticKind::Selection);
  EXPECT_TRUE(haptics.played.empty());
}

// ---- start-up ----

TEST_F(PluginsTest, CreationStartsTheAnalyticsAndActivatesWhenTheyAreReady) {
  Launch();
  EXPECT_EQ(PluginsManager::instance, &pm());
  // The start has been requested but not completed, so there is no activation yet; that comes from
  // the completion callback.
  EXPECT_EQ(analytics.pending.size(), 1u);
  EXPECT_EQ(analytics.activations, 0);
  analytics.Complete();
  EXPECT_EQ(analytics.activations, 1);

  // A second launch finds them running: activation at once, no second start.
  calls.clear();
  // The fixture's analytics are still initialised from the first launch, so the new manager
  // activates directly and the count goes from 1 to 2.
  Launch();
  EXPECT_EQ(analytics.activations, 2);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "analytics.Initialize"), 0);

  // Destroying the scene has to clear the static pointer, or it would be left pointing at a
  // destroyed manager.
  game.reset();
  EXPECT_EQ(PluginsManager::instance, nullptr);
}

TEST_F(PluginsTest, StartConfiguresBothNetworksAndRequestsEveryAd) {
  Launch();
  // The order matters as well as the set of calls: consent is given before the fallback caches
  // anything, and Configure comes before the first request to the primary network.
  const CallLog expected = {
      "analytics.Initialize",  // on creation
      "startup.Initialize",
      "fallback.Consent yes",
      "ads.Configure",
      "fallback.Cache " + kFallback,
      "ads.Request " + kInterstitial,
      "ads.Request " + kRewarded,
  };
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(ads.appId, ad_settings::kAppId);
  EXPECT_EQ(ads.zones, (std::vector<std::string>{kInterstitial, kRewarded}));
  EXPECT_EQ(ads.options.userId, "foo");
  EXPECT_TRUE(ads.options.portrait);
  EXPECT_TRUE(ads.options.consentRequired);
  EXPECT_EQ(ads.options.consentString, "1");
  // Each handler is a std::function that counts as true once set. Without them the manager would
  // never learn of an ad or a reward.
  EXPECT_TRUE(ads.onAdAvailable && ads.onAdOpened && ads.onAdClosed && ads.onReward && fallback.onDismissed);
}

TEST_F(PluginsTest, DeploymentSettingsHaveTheirDefaults) {
  EXPECT_STREQ(ad_settings::kUserId, "foo");
  EXPECT_STREQ(ad_settings::kConsentString, "1");
  // The manager tells the two kinds of ad apart by zone alone, so equal ids would mix up
  // interstitials and rewarded videos.
  EXPECT_STRNE(ad_settings::kInterstitialZone, ad_settings::kRewardedZone);
}

TEST_F(PluginsTest, ResumeActivatesOrStartsTheAnalyticsOnlyAfterFiveSeconds) {
  Launch();
  scene().ApplicationPause(true);
  scene().ApplicationPause(false);  // 1/60 s after loading: the first start is still on its way
  EXPECT_EQ(analytics.pending.size(), 1u);

  // Six seconds of game time take the scene past the five-second limit. The analytics are still
  // not running, so the resume asks for a second start.
  for (int i = 0; i < 6 * 60; ++i) scene().Tick(1.f / 60);
  scene().ApplicationPause(false);
  EXPECT_EQ(analytics.pending.size(), 2u);
  // Both waiting callbacks run and each one activates, hence two activations.
  analytics.Complete();
  EXPECT_EQ(analytics.activations, 2);

  // Going into the background does nothing by itself. The resume that follows finds the analytics
  // running, so it activates directly and leaves no start pending.
  scene().ApplicationPause(true);
  EXPECT_EQ(analytics.activations, 2);
  scene().ApplicationPause(false);
  EXPECT_EQ(analytics.activations, 3);
  EXPECT_TRUE(analytics.pending.empty());
}

TEST_F(PluginsTest, ResumeAfterFiveSecondsOfGameTimeCountsScaledTime) {
  Launch();
  scene().time.timeScale = 0.0001f;
  // Ten seconds of frames at a scale of 0.0001 are only 0.001 s of game time, so the five-second
  // limit is not reached and the resume starts nothing.
  for (int i = 0; i < 10 * 60; ++i) scene().Tick(1.f / 60);
  scene().ApplicationPause(false);
  EXPECT_EQ(analytics.pending.size(), 1u);
}

TEST_F(PluginsTest, AdHandlersStoreTheNewestAdOfEachZoneAndRequestAgainOnOpenAndClose) {
  Launch();
  ads.onAdAvailable(Ad{kRewarded, 1});
  ads.onAdAvailable(Ad{kInterstitial, 2});
  // An ad of a zone the manager does not use must leave both stored ads as they are.
  ads.onAdAvailable(Ad{"another-zone", 3});
  ASSERT_TRUE(pm().RewardedAd && pm().interstitialAd);
  EXPECT_EQ(pm().RewardedAd->id, 1);
  EXPECT_EQ(pm().interstitialAd->id, 2);
  // A newer ad replaces the stored one of its own zone only.
  ads.onAdAvailable(Ad{kRewarded, 4});
  EXPECT_EQ(pm().RewardedAd->id, 4);
  EXPECT_EQ(pm().interstitialAd->id, 2);

  // Opening, closing or dismissing any ad asks for all three again, not just for the one that was
  // used.
  const CallLog requests = {"fallback.Cache " + kFallback, "ads.Request " + kInterstitial, "ads.Request " + kRewarded};
  ClearCalls();
  ads.onAdOpened(Ad{kInterstitial, 2});
  EXPECT_EQ(calls, requests);

  ClearCalls();
  scene().time.timeScale = 0.0001f;
  ads.onAdClosed(Ad{kInterstitial, 2});
  EXPECT_EQ(calls, requests);
  // Closing an ad sets the time scale back to 1, even if something else had paused the game before
  // the ad.
  EXPECT_EQ(scene().time.timeScale, 1.f);

  // A fallback dismissal asks again too; the fallback is skipped while it is not initialised.
  ClearCalls();
  fallback.onDismissed(kFallback);
  EXPECT_EQ(calls, requests);
  ClearCalls();
  fallback.initialized = false;
  pm().RequestInterstitial();
  EXPECT_EQ(calls, (CallLog{"ads.Request " + kInterstitial, "ads.Request " + kRewarded}));
  // A shown ad stays stored.
  pm().DisplayInterstitial();
  // The stored ad is kept after being shown; only a newer onAdAvailable replaces it.
  EXPECT_EQ(pm().interstitialAd->id, 2);
}

TEST_F(PluginsTest, OnlyASuccessfulRewardOfTheRewardedZonePays) {
  Launch();
  // The pay is fixed by whoever starts the video, before the reward arrives; onReward pays this
  // number.
  pm().gemsToAward = 6;
  ads.onReward(kRewarded, false, "Gems", 100);
  EXPECT_EQ(gems(), 0);
  ads.onReward(kInterstitial, true, "Gems", 100);
  EXPECT_EQ(gems(), 0);
  ads.onReward(kRewarded, true, "Gems", 100);  // the network's own amount is not used
  EXPECT_EQ(gems(), 6);
  // The reward raises the currency manager's own count along with the saved balance.
  EXPECT_EQ(CurrencyManager::instance->currentCurrency, 6);
}

TEST_F(PluginsTest, NoCallbackReachesTheManagerAfterTheSceneIsGone) {
  Launch();
  // The fakes outlive the scene, so a handler left in place would call into a destroyed manager.
  game.reset();
  EXPECT_FALSE(ads.onAdAvailable || ads.onAdOpened || ads.onAdClosed || ads.onReward || fallback.onDismissed);
}

// ---- interstitials ----

TEST_F(PluginsTest, InterstitialPacingByMoveAndPrestige) {
  Launch();
  // These six moves never bring an interstitial. Move 2 is a case of its own: it does so only
  // after the first prestige.
  const std::set<int> never = {3, 5, 9, 12, 15, 17};
  for (int prestige : {0, 1, 3}) {
    data().prestige = prestige;
    for (int move = 2; move <= 17; ++move) {
      const bool expected = move == 2 ? prestige > 0 : never.count(move) == 0;
      EXPECT_EQ(pm().CanDisplayInterstitial(move), expected) << "move " << move << " prestige " << prestige;
    }
  }
  // Per run: nine interstitials, ten after the first prestige.
  for (int prestige : {0, 1}) {
    data().prestige = prestige;
    int shown = 0;
    // Each true adds 1. Of the 16 moves from 2 to 17, six never qualify, which leaves ten, or nine
    // while the prestige is 0 and move 2 is out.
    for (int move = 2; move <= 17; ++move) shown += pm().CanDisplayInterstitial(move);
    EXPECT_EQ(shown, prestige == 0 ? 9 : 10);
  }
}

TEST_F(PluginsTest, DisplayInterstitialPrefersThePrimaryThenTheFallbackThenLogs) {
  Launch();
  // Nothing loaded anywhere.
  ClearCalls();
  // With nothing to show, the call logs one line and asks both networks again, so that a later
  // attempt may succeed.
  pm().DisplayInterstitial();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"No Interstitial Loaded"}));
  EXPECT_EQ(calls, (CallLog{"fallback.Cache " + kFallback, "ads.Request " + kInterstitial, "ads.Request " + kRewarded}));

  // The fallback has one cached.
  fallback.cached.insert(kFallback);
  ClearCalls();
  pm().DisplayInterstitial();
  // Showing an ad sends no new requests at this point; they follow when the ad is dismissed.
  EXPECT_EQ(calls, (CallLog{"fallback.Show " + kFallback}));
  EXPECT_EQ(log.lines.size(), 1u);

  // ... but not while it reports itself uninitialised.
  fallback.initialized = false;
  ClearCalls();
  // The fallback still has its ad cached but is not initialised, so it is neither shown nor asked
  // to cache. Only the primary network gets requests, and a second line is logged.
  pm().DisplayInterstitial();
  EXPECT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(calls, (CallLog{"ads.Request " + kInterstitial, "ads.Request " + kRewarded}));

  // The primary network's ad goes first.
  fallback.initialized = true;
  ads.onAdAvailable(Ad{kInterstitial, 9});
  ClearCalls();
  // Both networks have an ad at this point, which makes this a test of preference and not of
  // availability.
  pm().DisplayInterstitial();
  EXPECT_EQ(calls, (CallLog{"ads.Show " + kInterstitial}));
  ASSERT_EQ(ads.shown.size(), 1u);
  EXPECT_EQ(ads.shown[0].id, 9);
  EXPECT_EQ(log.lines.size(), 2u);
}

// ---- rewarded videos ----

// What "Button_Video" does.
void HomeScreenVideo(PluginsManager& pm) {
  // The amount has to be set before the attempt, since the attempt logs it and the reward handler
  // pays it later.
  pm.gemsToAward = pm.currentGemsInSession;
  pm.AttemptToPlayRewardedVideo("HomeScreen");
}

// What "Button_Bonus" does after the level advance.
void BonusVideo(PluginsManager& pm) {
  // The bonus doubles the gems counted in currentCurrency, not the saved balance.
  pm.gemsToAward = 2 * CurrencyManager::instance->currentCurrency;
  pm.AttemptToPlayRewardedVideo("PrestigeMenu");
}

TEST_F(PluginsTest, HomeScreenVideosPayOneMoreGemEachTimeInALaunch) {
  Launch();
  analytics.Complete();
  ads.onAdAvailable(Ad{kRewarded, 1});

  HomeScreenVideo(pm());
  EXPECT_EQ(pm().gemsToAward, 1);
  // The session count goes up as soon as the video is shown, before the reward. gemsToAward keeps
  // the old value, so this video pays 1 and the label already offers 2 for the next.
  EXPECT_EQ(pm().currentGemsInSession, 2);
  EXPECT_EQ(game->videoLabel->text, "2");
  ASSERT_EQ(ads.shown.size(), 1u);
  EXPECT_EQ(ads.shown[0].zoneId, kRewarded);
  EXPECT_EQ(gems(), 0);  // paid when the network grants the reward
  ads.onReward(kRewarded, true, "", 0);
  EXPECT_EQ(gems(), 1);

  HomeScreenVideo(pm());
  EXPECT_EQ(game->videoLabel->text, "3");
  ads.onReward(kRewarded, true, "", 0);
  // 1 gem from the first video and 2 from the second.
  EXPECT_EQ(gems(), 3);

  ASSERT_EQ(analytics.events.size(), 2u);
  EXPECT_EQ(analytics.events[0].params,
            (AnalyticsParams{{"AdLocation", std::string("HomeScreen")}, {"RewardedGems", 1}}));
  EXPECT_EQ(analytics.events[1].params,
            (AnalyticsParams{{"AdLocation", std::string("HomeScreen")}, {"RewardedGems", 2}}));
  EXPECT_FALSE(game->notification->activeSelf());
  EXPECT_EQ(scene().time.timeScale, 1.f);

  // The next launch starts at 1 gem again.
  Launch();
  EXPECT_EQ(pm().currentGemsInSession, 1);
}

TEST_F(PluginsTest, HomeScreenVideoWithoutAnAdPausesShowsTheNoticeAndPaysNothing) {
  Launch();
  analytics.Complete();
  HomeScreenVideo(pm());
  EXPECT_TRUE(game->notification->activeSelf());
  EXPECT_EQ(scene().time.timeScale, 0.0001f);
  EXPECT_EQ(gems(), 0);
  // A failed attempt must not raise the count or the label, otherwise the next video would pay 2
  // without a first one having been seen.
  EXPECT_EQ(pm().currentGemsInSession, 1);
  EXPECT_EQ(game->videoLabel->text, "1");
  EXPECT_TRUE(analytics.events.empty());
  EXPECT_TRUE(ads.shown.empty());

  // Once an ad is there, the next attempt still pays 1.
  game->notification->SetActive(false);
  scene().time.timeScale = 1;
  ads.onAdAvailable(Ad{kRewarded, 5});
  HomeScreenVideo(pm());
  ads.onReward(kRewarded, true, "", 0);
  EXPECT_EQ(gems(), 1);
}

TEST_F(PluginsTest, TournamentBonusPaysDoubleGemsWithOrWithoutAVideo) {
  // Without a video: 7 gems won, 14 credited at once.
  Launch();
  analytics.Complete();
  data().currency = 20;
  // 7 gems won on top of a balance of 20. The bonus is 2 * 7 = 14, so both halves of the test end
  // at 20 + 14 = 34.
  CurrencyManager::instance->currentCurrency = 7;
  // Unlike the home screen, the bonus is paid at once when no video is available. The notice and
  // the pause appear all the same, but no video event is logged.
  BonusVideo(pm());
  EXPECT_EQ(gems(), 34);
  EXPECT_TRUE(game->notification->activeSelf());
  EXPECT_EQ(scene().time.timeScale, 0.0001f);
  EXPECT_EQ(pm().currentGemsInSession, 1);
  EXPECT_TRUE(analytics.events.empty());

  // With a video: 14 when the reward is granted; the home-screen count is untouched.
  Launch();
  analytics.Complete();
  data().currency = 20;
  CurrencyManager::instance->currentCurrency = 7;
  ads.onAdAvailable(Ad{kRewarded, 1});
  BonusVideo(pm());
  // With a video on offer nothing is paid at the attempt; crediting here and again in onReward
  // would pay twice.
  EXPECT_EQ(gems(), 20);
  EXPECT_FALSE(game->notification->activeSelf());
  EXPECT_EQ(pm().currentGemsInSession, 1);
  EXPECT_EQ(game->videoLabel->text, "1");
  ASSERT_EQ(analytics.events.size(), 1u);
  EXPECT_EQ(analytics.events[0].params,
            (AnalyticsParams{{"AdLocation", std::string("PrestigeMenu")}, {"RewardedGems", 14}}));
  ads.onReward(kRewarded, true, "", 0);
  EXPECT_EQ(gems(), 34);
}

// ---- with the local services ----

class PluginsWithLocalServices : public ::testing::Test {
 protected:
  // A sixtieth of a second is not exact in binary, so the tests of this fixture run about 0.1 s
  // past or short of a limit instead of checking the exact frame.
  static constexpr float kDt = 1.f / 60;

  void Launch(bool adsReady) {
    // The old scene goes before the services are replaced, because it holds pointers into them.
    game.reset();
    local = std::make_unique<LocalServices>(LocalServicesOptions{"", adsReady, true});
    platform::Services s;
    s.prefs = &prefs;
    s.log = &log;
    s.haptics = local->haptics();
    s.analytics = local->analytics();
    s.startupAnalytics = local->startupAnalytics();
    s.ads = local->ads();
    s.fallbackAds = local->fallbackAds();
    // Attach runs on the still empty scene, before any manager is added and before it loads.
    game = std::make_unique<ManagersScene>(s, [this](platform::Scene& scene) { local->Attach(scene); });
  }
  // The services go first, so the analytics start requested at creation completes before the
  // scene's first tick, in which the manager configures the ad networks.
  void Frame() {
    local->Frame(kDt);
    game->scene.Tick(kDt);
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) Frame();
  }

  FakePrefs prefs;
  FakeLog log;
  std::unique_ptr<LocalServices> local;
  // Declared after local, so that the scene is destroyed while the services still exist.
  std::unique_ptr<ManagersScene> game;
};

TEST_F(PluginsWithLocalServices, AHomeScreenVideoPlaysOverAPausedGameAndPaysWhenItEnds) {
  Launch(true);
  PluginsManager* pm = game->plugins;
  platform::Scene* scene = &game->scene;
  platform::Text* label = game->videoLabel;

  Frame();  // analytics ready, networks configured, first requests out
  EXPECT_TRUE(local->analytics()->IsInitialized());
  EXPECT_EQ(local->eventAnalytics().activations(), 1);
  EXPECT_EQ(local->startup().starts(), 1);
  EXPECT_TRUE(local->houseFallbackAds().consent());
  EXPECT_EQ(local->houseAds().appId(), ad_settings::kAppId);
  // The requests only went out during this frame, and an ad takes a second to load.
  EXPECT_FALSE(pm->RewardedAd);
  Run(1.1f);
  ASSERT_TRUE(pm->RewardedAd && pm->interstitialAd);

  // A dialog has paused the game; the video runs on real time.
  scene->time.timeScale = 0.0001f;
  HomeScreenVideo(*pm);
  EXPECT_EQ(label->text, "2");
  EXPECT_TRUE(local->adOverlay().showing());
  // Just short of the five seconds of a rewarded video: nothing paid, and the close button does
  // not work yet. The next 0.2 s pass the limit.
  Run(4.9f);
  EXPECT_EQ(SaveManager::data->currency, 0);
  EXPECT_FALSE(platform::Scene::IsClickable(scene->Find("AdClose")));
  Run(0.2f);
  EXPECT_EQ(SaveManager::data->currency, 1);
  platform::GameObject* close = scene->Find("AdClose");
  ASSERT_TRUE(platform::Scene::IsClickable(close));
  platform::Scene::Click(close);
  // The click hides the overlay at once, but the manager hears of the closing in this frame, and
  // only then does the time scale return to 1.
  Frame();
  EXPECT_FALSE(local->adOverlay().showing());
  EXPECT_EQ(scene->time.timeScale, 1.f);  // closing the ad resumes the game
  // The balance is still 1, so closing after the reward does not pay again.
  EXPECT_EQ(SaveManager::data->currency, 1);

  const auto events = local->sentEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], (nlohmann::json{{"name", "RewardedVideo"},
                                       {"params", {{"AdLocation", "HomeScreen"}, {"RewardedGems", 1}}}}));

  // An interstitial from the primary network; it was requested again when the video opened.
  Run(1.1f);
  pm->DisplayInterstitial();
  EXPECT_TRUE(local->adOverlay().showing());
  // Past the three seconds after which an interstitial can be closed.
  Run(3.1f);
  platform::Scene::Click(scene->Find("AdClose"));
  Frame();
  EXPECT_FALSE(local->adOverlay().showing());
  // An empty log shows that DisplayInterstitial found an ad and did not fall through to its "No
  // Interstitial Loaded" line.
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(PluginsWithLocalServices, WithoutAdsNothingShowsAndTheGameSaysSo) {
  Launch(false);
  // Twice the time an ad needs to load, so the missing ads are not merely late.
  Run(2);
  PluginsManager& pm = *game->plugins;
  EXPECT_FALSE(pm.RewardedAd || pm.interstitialAd);
  pm.DisplayInterstitial();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"No Interstitial Loaded"}));
  EXPECT_FALSE(local->adOverlay().showing());
  HomeScreenVideo(pm);
  EXPECT_TRUE(game->notification->activeSelf());
  EXPECT_EQ(game->scene.time.timeScale, 0.0001f);
  // A video that could not be shown leaves no RewardedVideo event.
  EXPECT_TRUE(local->sentEvents().empty());
}

TEST_F(PluginsWithLocalServices, EventsRaisedBeforeTheFirstFrameAreNeverSent) {
  Launch(true);
  PluginsManager& pm = *game->plugins;
  // The manager asked for the analytics when it was created, but the local service completes that
  // at its next Frame, so this event is dropped.
  pm.LogAnalyticsEvent("LevelUp", "", 0, "", "");
  Frame();
  pm.LogAnalyticsEvent("Prestige", "", 0, "", "");
  const auto events = local->sentEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["name"], "Prestige");
  // A prestige of 0 is sent as it is; no rule leaves it out, as one does for a skill level of 0.
  EXPECT_EQ(events[0]["params"], (nlohmann::json{{"Number", 0}}));
}

}  // namespace
