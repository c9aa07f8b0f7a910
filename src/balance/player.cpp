#include "balance/player.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <sstream>

#include "backends/headless/host.h"
#include "backends/headless/script.h"
#include "economy/currency_manager.h"
#include "economy/economy_tables.h"
#include "economy/offline_management.h"
#include "economy/xp_manager.h"
#include "interface/ui_manager.h"
#include "performance/animation_manager.h"
#include "performance/game_scene_manager.h"
#include "performance/power_manager.h"
#include "platform/datetime.h"
#include "platform/file_stores.h"
#include "record/achievements.h"
#include "record/catalogue.h"
#include "record/challenges.h"
#include "record/save_manager.h"
#include "record/side_store.h"
#include "services/local_services.h"

namespace balance {

namespace {

constexpr float kFps = 60;
// Every run starts on the same device clock, so a seed alone decides what happens.
constexpr const char* kStartClock = "2024-05-01 08:00:00";
// The best band is the top one; the meter burns out after four seconds there, so the player
// lets go for a moment after three.
constexpr int kTopBand = 25;
constexpr double kTopBandSeconds = 3;
constexpr double kLetGoSeconds = 0.1;
// Shorter spans with nothing to buy are not worth a line.
constexpr double kDryNoticeSeconds = 600;

std::string ColumnName(std::string_view displayName) {
  std::string s;
  for (char c : displayName) s += c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

ScriptCommand Command(CommandKind kind, std::string text = {}, std::optional<double> number = std::nullopt) {
  ScriptCommand c;
  c.kind = kind;
  c.text = std::move(text);
  if (number) {
    c.number = *number;
    c.hasNumber = true;
  }
  return c;
}

// One purchase with energy the player can make now.
struct Purchase {
  std::string button;  // the button that buys it
  bool skill = false;  // in the skills panel (else the upgrades panel)
  double price = 0;
  double gain = 0;     // income it adds per second
  bool advances = false;  // an unlock, or a level that a condition of the next unlock asks for
};

class Player {
 public:
  Player(const RunOptions& o, GameSession& session, ScriptRunner& runner, RunResult& out)
      : o_(o), session_(session), runner_(runner), out_(out) {
    start_ = Clock().NowLocalTicks();
    random_ = o.seed * 0x9E3779B97F4A7C15ull + 1;
  }

  void Play() {
    Do(Command(CommandKind::Pick, o_.seed % 2 ? "Female_HP" : "Male_HP"));
    Do(Command(CommandKind::Wait, {}, 1.0));
    Do(Command(CommandKind::Click, "Button_ConfirmSelection"));
    Do(Command(CommandKind::Click, "Button_ConfirmSelection"));
    if (!o_.challenge.empty()) StartChallenge();
    CollectSaves();
    last_ = Take();
    gemsAside_ = SideStore::Get(kChallengeHeldGems);
    while (!Done()) {
      PlaySession();
      if (Done()) break;
      Away();
    }
    ObserveGoals();
    Keep(Take(), true);
    std::string why = !out_.error.empty() ? "error" : last_.prestige >= o_.prestiges ? "prestiges"
                      : o_.stopAtLevel > 0 && last_.level >= o_.stopAtLevel       ? "level"
                                                                                   : "time limit";
    Note("end", why, 0);
    out_.gameSeconds = Now();
    runner_.Finish();
  }

 private:
  platform::ManualClock& Clock() { return *session_.host().manualClock(); }
  double Now() { return static_cast<double>(Clock().NowLocalTicks() - start_) / platform::kTicksPerSecond; }
  platform::Scene& Scene() { return session_.host().scene(); }
  SaveGameData& Record() { return *SaveManager::data; }
  UIManager& Ui() { return *UIManager::instance; }

  bool Done() {
    if (!out_.error.empty()) return true;
    if (last_.prestige >= o_.prestiges) return true;
    if (o_.stopAtLevel > 0 && last_.level >= o_.stopAtLevel) return true;
    return Now() >= o_.maxGameSeconds;
  }

  // Runs `c` and the frames it asks for.
  void Do(ScriptCommand c) {
    runner_.Append(std::move(c));
    float dt;
    while (runner_.Step(dt)) {
      session_.host().Frame(dt);
      ++out_.frames;
    }
    if (runner_.exitCode() != 0 && out_.error.empty()) out_.error = "the game refused a command";
  }

  // The challenge of the run, through the buttons a player presses: the gear, its Achievements
  // page, the list, the challenge and its start.
  void StartChallenge() {
    for (const std::string& button : {std::string("Button_Settings"), std::string("Button_SettingsTab_Achievements"),
                                      std::string("Button_Challenges"), "Button_Challenge_" + o_.challenge,
                                      std::string("Button_Challenge_Start")})
      Do(Command(CommandKind::Click, button));
    const Challenge* running = RunningChallenge(SideStore::instance->data());
    if (out_.error.empty() && (!running || running->id != o_.challenge))
      out_.error = "the challenge " + o_.challenge + " did not start";
  }

  // ---- one visit ----

  // A length of the profile made longer or shorter at random, by up to its `vary`.
  double Varied(double seconds) {
    random_ = random_ * 6364136223846793005ull + 1442695040888963407ull;
    const double u = static_cast<double>(random_ >> 11) / 9007199254740992.0;  // [0, 1)
    return seconds * (1 + o_.profile.vary * (2 * u - 1));
  }

  void PlaySession() {
    const double end = Now() + Varied(o_.profile.sessionSeconds);
    nextSample_ = Now() + o_.sampleSeconds;
    watchedVideo_ = false;
    while (!Done() && (Now() < end || Busy())) {
      Observe();
      Frame();
      if (Now() >= nextSample_) {
        Keep(Take(), false);
        nextSample_ += o_.sampleSeconds;
      }
    }
    Observe();
    Keep(Take(), false);
  }

  // The player finishes a tournament, a dialog or an ad before putting the phone away.
  bool Busy() {
    AdOverlay& ad = session_.host().local().adOverlay();
    return ad.showing() || Ui().Active(panel::tournament) || Ui().Active(panel::prestige);
  }

  void Away() {
    if (held_) Do(Command(CommandKind::Up));
    held_ = false;
    Do(Command(CommandKind::Pause));
    Sample away = Take();
    away.perSecond = 0;
    Keep(away, true);
    Do(Command(CommandKind::Wait, {}, Varied(o_.profile.gapSeconds)));
    away.time = Now();
    Keep(away, true);
    Do(Command(CommandKind::Resume));
    CollectSaves();
  }

  // The throwaway folder takes the record when the game goes to the background (which waits
  // for it), not at every save of a visit: at this speed a save a second is thousands of file
  // writes a second, the same for the game and a cost for the machine.
  void CollectSaves() { session_.host().saves().HoldWrites(true); }

  // ---- one frame ----

  void Frame() {
    budget_ = std::min(1.0, budget_ + o_.profile.tapsPerSecond / kFps);
    std::string click;
    bool tap = false;
    if (budget_ >= 1) {
      Choose(click, tap);
      if (!click.empty() || tap) budget_ -= 1;
    }
    if (!click.empty()) {
      Source(click);
      Do(Command(CommandKind::Click, click));
    }
    if (tap) {
      Do(Command(CommandKind::Tap));
      held_ = false;
      return;
    }
    const bool hold = WantsHold();
    if (hold != held_) {
      Do(Command(hold ? CommandKind::Down : CommandKind::Up));
      held_ = hold;
    } else {
      Do(Command(CommandKind::Frame));
    }
    TrackTopBand();
  }

  // What to press now: a button by name, or a tap on the screen.
  void Choose(std::string& click, bool& tap) {
    UIManager& ui = Ui();
    AdOverlay& ad = session_.host().local().adOverlay();
    if (ad.showing()) {
      if (ad.closable()) click = "AdClose";
      return;
    }
    if (ui.Active(panel::offlineEarnings)) click = "Button_CollectOfflineXP";
    else if (ui.Active(panel::gemReward)) click = "Button_CollectReward";
    else if (ui.Active(panel::ratePrompt)) click = "Button_No_Notify";
    else if (ui.Active(panel::rewardNotification)) click = "Button_CloseRewardNotification";
    else if (ui.Active(panel::prestige))
      // The one-time offers are declined; the top level's prestige has only the accept button.
      click = ui.prestigeButtons[prestige_button::no]->activeInHierarchy() ? "Button_Prestige_No" : "Button_Prestige_Yes";
    if (!click.empty()) return;
    if (ui.Active(panel::tournament)) {
      if (ui.activeTournamentUI[tournament_ui::bonusButton]->activeInHierarchy() && o_.profile.videos)
        click = "Button_Bonus";
      else if (ui.activeTournamentUI[tournament_ui::skipBonus]->activeInHierarchy())
        click = "Button_SkipBonus";
      else if (ui.activeTournamentUI[tournament_ui::running]->activeInHierarchy())
        tap = true;  // the start tap, then taps for gems
      return;
    }
    if (Scene().time.timeScale < 1) return;
    if (GameSceneManager::instance->gameState == GameState::idle) {
      tap = o_.profile.hold == HoldPolicy::none;  // holding starts play as well
      return;
    }
    if (o_.profile.videos && !watchedVideo_ && Clickable("Button_Video")) {
      watchedVideo_ = true;
      click = "Button_Video";
      return;
    }
    if (ChooseBoost(click)) return;
    ChoosePurchase(click);
  }

  bool ChooseBoost(std::string& click) {
    if (o_.profile.gems != GemPolicy::boosts || AnimationManager::instance->tournamentActive || !XPManager::BoostsOnSale())
      return false;
    for (const BoostInfo& b : Boosts()) {
      if (XPManager::instance->BoostActive(b.boostNum) || Record().currency < b.price) continue;
      click = Ui().Shown(panel::boosts) ? std::string(b.button) : "Button_Boosts";
      return true;
    }
    return false;
  }

  void ChoosePurchase(std::string& click) {
    const std::optional<Purchase> p = NextPurchase();
    if (!p) {
      if (dryStart_ < 0) dryStart_ = Now();
      return;
    }
    if (dryStart_ >= 0 && Now() - dryStart_ >= kDryNoticeSeconds) {
      // Noted at its start, among the events that came after it.
      const auto at = std::upper_bound(out_.events.begin(), out_.events.end(), dryStart_,
                                       [](double t, const Event& e) { return t < e.time; });
      out_.events.insert(at, Event{dryStart_, "dry", "", static_cast<int64_t>(Now() - dryStart_)});
    }
    dryStart_ = -1;
    if (p->skill) {
      if (!Ui().Shown(panel::skills)) {
        if (Ui().canToggleDisplay) click = "Button_Skills";
        return;
      }
    } else if (!Ui().Shown(panel::upgrades)) {
      click = "Button_Upgrades";
      return;
    }
    click = p->button;
  }

  // The next purchase of the profile's policy among those affordable now.
  std::optional<Purchase> NextPurchase() {
    const SaveGameData& d = Record();
    XPManager& xp = *XPManager::instance;
    const float energy = static_cast<float>(d.currentEnergy);

    // The first locked move in the routine's order, and what its conditions still ask for.
    const MoveInfo* next = nullptr;
    for (const MoveInfo& m : Moves())
      if (m.moveNum >= 2 && !IsUnlocked(m, d)) {
        next = &m;
        break;
      }
    std::array<int32_t, kMoveCount + 1> moveNeed{};
    std::array<int32_t, kSkillCount + 1> skillNeed{};
    bool nextReady = false;
    if (next) {
      const MoveEconomy& e = *FindMoveEconomy(next->moveNum);
      nextReady = true;
      for (const LevelCondition& c : {e.first, e.second}) {
        if (!c.field) continue;
        nextReady = nextReady && d.*c.field >= c.atLeast;
        for (const MoveInfo& m : Moves())
          if (m.level == c.field) moveNeed[m.moveNum] = c.atLeast;
        for (const SkillInfo& s : Skills())
          if (s.level == c.field) skillNeed[s.skillNum] = c.atLeast;
      }
      if (e.allMaxed) {
        for (const MoveInfo& m : Moves())
          if (m.moveNum >= 1 && m.moveNum < next->moveNum) moveNeed[m.moveNum] = kMaxMoveLevel;
        for (const SkillInfo& s : Skills()) skillNeed[s.skillNum] = kMaxSkillLevel;
        nextReady = std::all_of(Moves().begin() + 1, Moves().end() - 1,
                                [&](const MoveInfo& m) { return d.*m.level >= kMaxMoveLevel; }) &&
                    std::all_of(Skills().begin(), Skills().end(),
                                [&](const SkillInfo& s) { return d.*s.level >= kMaxSkillLevel; });
      }
    }

    std::vector<Purchase> options;
    for (const MoveInfo& m : Moves()) {
      if (m.moveNum < 1) continue;
      const bool unlocked = IsUnlocked(m, d);
      const bool unlocking = &m == next && nextReady;
      if ((!unlocked && !unlocking) || d.*m.level >= kMaxMoveLevel) continue;
      const float price = xp.GetMoveCost(m.moveNum);
      if (price > energy) continue;
      Purchase p{std::string(m.button), false, price};
      p.gain = unlocking ? 2.0 * m.earningsWeight : m.earningsWeight;
      p.advances = unlocking || d.*m.level < moveNeed[m.moveNum];
      options.push_back(std::move(p));
    }
    for (const SkillInfo& s : Skills()) {
      const int32_t level = d.*s.level;
      const bool open = s.exactLevelOnly ? d.currentLevel == s.availableFromLevel : d.currentLevel >= s.availableFromLevel;
      if (!open || level >= kMaxSkillLevel || level >= skillNeed[s.skillNum]) continue;  // skills earn nothing
      const int64_t price = xp.GetSkillCost(s.skillNum);
      if (price > d.currentEnergy) continue;
      options.push_back(Purchase{std::string(s.button), true, static_cast<double>(price), 0, true});
    }
    if (options.empty()) return std::nullopt;

    auto cheaper = [](const Purchase& a, const Purchase& b) { return a.price < b.price; };
    if (o_.profile.buy == BuyPolicy::cheapest) return *std::min_element(options.begin(), options.end(), cheaper);
    // Greedy: what moves the routine on first, the cheapest of it; otherwise the most income for the price.
    std::vector<Purchase> advancing;
    for (const Purchase& p : options)
      if (p.advances) advancing.push_back(p);
    if (!advancing.empty()) return *std::min_element(advancing.begin(), advancing.end(), cheaper);
    return *std::max_element(options.begin(), options.end(), [](const Purchase& a, const Purchase& b) {
      return a.gain / std::max(a.price, 1.0) < b.gain / std::max(b.price, 1.0);
    });
  }

  bool Clickable(const std::string& name) {
    for (const auto& o : Scene().objects())
      if (o->name == name && platform::Scene::IsClickable(o.get())) return true;
    return false;
  }

  // ---- the finger on the meter ----

  bool WantsHold() {
    if (o_.profile.hold == HoldPolicy::none || Scene().time.timeScale < 1) return false;
    if (Ui().Active(panel::tournament) || session_.host().local().adOverlay().showing()) return false;
    if (o_.profile.hold == HoldPolicy::always) return true;
    if (letGoUntil_ > Now()) return false;
    if (topBandSince_ >= 0 && Now() - topBandSince_ >= kTopBandSeconds) {
      letGoUntil_ = Now() + kLetGoSeconds;
      topBandSince_ = -1;
      return false;
    }
    return true;
  }

  void TrackTopBand() {
    const PowerManager* power = PowerManager::instance;
    const bool top = held_ && power && !power->cooldown && power->GetMeterColorValue() == kTopBand;
    if (!top) topBandSince_ = -1;
    else if (topBandSince_ < 0) topBandSince_ = Now();
  }

  // ---- what happened ----

  // Where the gems of the click that is about to run come from or go.
  void Source(const std::string& click) {
    static const std::pair<const char*, const char*> kSources[] = {
        {"Button_CollectReward", "gift"},   {"Button_SkipBonus", "tournament"},
        {"Button_Bonus", "tournament"},     {"Button_Prestige_Yes", "prestige"},
        {"Button_Upgrade_0", "hold power"}, {"Button_Video", "video"},
    };
    clickSource_ = click.rfind("Button_Boost_", 0) == 0 ? "boosts" : "other";
    for (const auto& [button, source] : kSources)
      if (click == button) clickSource_ = source;
    if (click == "Button_Video" || click == "Button_Bonus") videoSource_ = click == "Button_Video" ? "video" : "tournament video";
  }

  void Observe() {
    const SaveGameData& d = Record();
    // Gems: a click's change is the click's; a change while a rewarded video plays is the video's.
    // Gems a challenge sets aside are still the player's: neither spent nor, given back, earned.
    const int64_t aside = SideStore::Get(kChallengeHeldGems);
    const int64_t change = static_cast<int64_t>(d.currency) - last_.gems + (aside - gemsAside_);
    gemsAside_ = aside;
    if (change != 0) {
      const bool byClick = !clickSource_.empty();
      const std::string source = byClick ? clickSource_ : !videoSource_.empty() ? videoSource_ : "other";
      Note("gems", source, change);
    }
    clickSource_.clear();
    if (!session_.host().local().adOverlay().showing() && !Ui().Active(panel::rewardNotification)) videoSource_.clear();

    const bool cooling = PowerManager::instance->cooldown;
    if (cooling && !cooling_) Note("burnout", "", 0);
    cooling_ = cooling;
    const bool tournament = Ui().Active(panel::tournament);
    if (tournament && !inTournament_) Note("tournament", std::to_string(d.currentLevel), 0);
    inTournament_ = tournament;
    if (d.prestige > last_.prestige) Note("prestige", std::to_string(d.prestige), 0);
    else if (d.currentLevel > last_.level) Note("level", std::to_string(d.currentLevel), 0);
    if (d.prestige == last_.prestige) {
      for (const MoveInfo& m : Moves())
        if (m.unlockFlag && d.*m.unlockFlag && last_.moves[m.moveNum - 1] == 0) Note("unlock", std::string(m.displayName), 0);
      for (const SkillInfo& s : Skills())
        if (d.*s.level >= 2 && last_.skills[s.skillNum - 1] < 2) Note("skill", std::string(s.displayName), 0);
    }
    last_.level = d.currentLevel;
    last_.prestige = d.prestige;
    last_.gems = d.currency;
    Levels(d, last_);
    if (Now() >= nextGoalCheck_) ObserveGoals();
  }

  // The achievements unlocked and the challenge ended since the last look, once a second of game
  // time (the side store is read by name).
  void ObserveGoals() {
    nextGoalCheck_ = Now() + 1;
    const SideStoreData& side = SideStore::instance->data();
    const std::span<const Achievement> all = Achievements();
    unlocked_.resize(all.size());
    for (size_t i = 0; i < all.size(); ++i)
      if (!unlocked_[i] && IsUnlocked(all[i], side)) {
        unlocked_[i] = true;
        Note("achievement", std::string(all[i].id()), 0);
      }
    const Challenge* running = RunningChallenge(side);
    if (challenge_ && running != challenge_) Note("challenge", std::string(challenge_->id), side.Get(challenge_->done));
    challenge_ = running;
  }

  void Note(const std::string& kind, const std::string& what, int64_t amount) {
    out_.events.push_back({Now(), kind, what, amount});
  }

  Sample Take() {
    const SaveGameData& d = Record();
    Sample s;
    s.time = Now();
    s.level = d.currentLevel;
    s.prestige = d.prestige;
    s.energy = d.currentEnergy;
    s.perSecond = XPManager::instance->EnergyEarnedPerSecond();
    s.baseRate = OfflineManagement::OfflineBaseRate();
    s.gems = d.currency;
    s.holdPower = d.holdPowerLevel;
    Levels(d, s);
    return s;
  }

  static void Levels(const SaveGameData& d, Sample& s) {
    for (const MoveInfo& m : Moves())
      if (m.moveNum >= 1) s.moves[m.moveNum - 1] = IsUnlocked(m, d) ? d.*m.level : 0;
    for (const SkillInfo& k : Skills()) s.skills[k.skillNum - 1] = d.*k.level;
  }

  void Keep(const Sample& s, bool force) {
    if (!force && !out_.samples.empty() && out_.samples.back().time == s.time) return;
    out_.samples.push_back(s);
    if (o_.progress) o_.progress(s);
  }

  const RunOptions& o_;
  GameSession& session_;
  ScriptRunner& runner_;
  RunResult& out_;
  int64_t start_ = 0;
  Sample last_;
  double nextSample_ = 0;
  double budget_ = 1;
  bool held_ = false;
  double topBandSince_ = -1, letGoUntil_ = -1;
  double dryStart_ = -1;
  bool watchedVideo_ = false;
  bool inTournament_ = false;
  bool cooling_ = false;
  double nextGoalCheck_ = 0;
  int64_t gemsAside_ = 0;                 // by a challenge, at the last look
  std::vector<bool> unlocked_;             // by place in Achievements()
  const Challenge* challenge_ = nullptr;  // running at the last look
  uint64_t random_ = 0;  // the player's own chance: how long each visit and each time away last
  std::string clickSource_, videoSource_;
};

}  // namespace

const std::array<std::string, kMoveCount>& MoveColumnNames() {
  static const std::array<std::string, kMoveCount> names = [] {
    std::array<std::string, kMoveCount> n;
    for (const MoveInfo& m : Moves())
      if (m.moveNum >= 1) n[m.moveNum - 1] = ColumnName(m.displayName);
    return n;
  }();
  return names;
}

const std::array<std::string, kSkillCount>& SkillColumnNames() {
  static const std::array<std::string, kSkillCount> names = [] {
    std::array<std::string, kSkillCount> n;
    for (const SkillInfo& s : Skills()) n[s.skillNum - 1] = ColumnName(s.displayName);
    return n;
  }();
  return names;
}

RunResult PlayRun(const RunOptions& options) {
  RunResult result;
  std::optional<TemporaryFolder> own;
  if (options.dataDir.empty()) own.emplace();
  HostOptions host;
  host.dataDir = own ? own->path() : options.dataDir;
  if (host.dataDir.empty()) {
    result.error = "cannot create a temporary data folder";
    return result;
  }
  host.seed = options.seed;
  host.clockTicks = platform::ParseDateTime(kStartClock);
  host.utcOffsetTicks = 0;
  host.culture = "en-US";
  host.adsReady = true;  // house ads always fill; a profile decides whether it watches them
  host.durableSaves = false;
  {
    GameSession session(host);
    if (!session.startError().empty()) {
      result.error = session.startError();
      return result;
    }
    std::ostringstream out, err;
    ScriptRunner runner(session, {}, out, err, kFps);
    Player(options, session, runner, result).Play();
    if (result.error == "the game refused a command") result.error += ": " + err.str();
  }
  return result;
}

}  // namespace balance
