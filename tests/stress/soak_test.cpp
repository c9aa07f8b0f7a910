// Soak: thirty days of a player's life with the game, headless, in one data folder. Each day
// has a few short sessions of play (frames of 1/30 s) in which a scripted player buys moves,
// skills, hold power and boosts, holds the needle, plays the tournaments, takes or doubles
// their gems and sometimes accepts a prestige; between sessions the game goes to the
// background for hours (no frames run there, only the device clock moves) and comes back to
// its offline earnings. On day 25 the game is closed and started again. Every day the record's
// balances and levels must lie in their ranges and the stored record must match the live one;
// over the whole month the live heap must not grow and the data folder must stay bounded.
//
// Covered: purchases (refused and accepted), boosts running and ending, the gem gift, offline
// earnings over every band of absence, tournaments and level advances, prestige offers taken
// and declined, rewarded videos and interstitials, pause/resume, quit and restart.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/host.h"
#include "economy/economy_tables.h"
#include "services/local_services.h"
#include "economy/xp_manager.h"
#include "interface/ui_manager.h"
#include "performance/animation_manager.h"
#include "performance/game_scene_manager.h"
#include "platform/datetime.h"
#include "platform/file_stores.h"
#include "platform/scene.h"
#include "record/catalogue.h"
#include "record/record_codec.h"
#include "record/save_manager.h"
#include "support/temp_folder.h"

#if defined(__SANITIZE_ADDRESS__)
#define TUMBLE_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TUMBLE_SOAK_ASAN 1
#endif
#endif
#ifdef TUMBLE_SOAK_ASAN
// From the sanitizer runtime (GCC ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr float kFrame = 1.f / 30.f;
constexpr int kDays = 30;
constexpr int kSessionsPerDay = 3;
constexpr double kSessionSeconds = 100;  // of play per session
constexpr int kRestartDay = 25;

// Bytes the program has allocated and not freed.
size_t LiveHeapBytes() {
#ifdef TUMBLE_SOAK_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

uintmax_t FolderBytes(const std::string& folder) {
  uintmax_t total = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    if (e.is_regular_file()) total += e.file_size();
  return total;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The record's values must lie in the ranges the game gives them.
void ExpectInRange(const SaveGameData& d, int64_t now) {
  EXPECT_EQ(d.player, 1);
  EXPECT_GE(d.currentEnergy, 0);
  EXPECT_GE(d.currency, 0);
  EXPECT_GE(d.currentLevel, 1);
  EXPECT_LE(d.currentLevel, 5);
  EXPECT_GE(d.holdPowerLevel, 0);
  EXPECT_GE(d.prestige, 0);
  for (const MoveInfo& m : Moves()) {
    if (m.moveNum == 0) continue;  // the hold-power row: its level has no cap
    EXPECT_GE(d.*m.level, 1) << m.displayName;
    EXPECT_LE(d.*m.level, kMaxMoveLevel) << m.displayName;
  }
  for (const SkillInfo& s : Skills()) {
    EXPECT_GE(d.*s.level, 1) << s.displayName;
    EXPECT_LE(d.*s.level, kMaxSkillLevel) << s.displayName;
  }
  for (const BoostInfo& b : Boosts()) EXPECT_GE(d.*b.purchasedCount, 0) << b.name;
  EXPECT_LE(d.dateTime, now);
  EXPECT_TRUE(d.skinColor >= 0 && d.skinColor <= 0.7f) << d.skinColor;
  for (float c : {d.outfitColor.r, d.outfitColor.g, d.outfitColor.b, d.outfitColor.a}) EXPECT_TRUE(c >= 0 && c <= 1);
}

void ExpectBoostsSound() {
  XPManager& xp = *XPManager::instance;
  for (int b = 1; b <= 6; ++b) {
    const float t = xp.BoostTimer(b);
    EXPECT_TRUE(std::isfinite(t) && t >= 0) << "boost " << b << " timer " << t;
  }
  const float bar = xp.xpProgressBar->value;
  EXPECT_TRUE(bar >= 0 && bar <= 1) << bar;
}

// A player who comes back to the game every few hours for a minute or two.
class Player {
 public:
  explicit Player(std::string folder) {
    options_.dataDir = std::move(folder);
    options_.seed = 3;
    options_.culture = "en-US";
    options_.clockTicks = 638'396'640'000'000'000;  // 2024-01-01 00:00:00
    options_.utcOffsetTicks = 0;
  }

  GameHost& host() { return *host_; }
  platform::Scene& scene() { return host_->scene(); }
  int64_t Now() { return host_->manualClock()->NowLocalTicks(); }

  void Start() {
    host_ = std::make_unique<GameHost>(options_);
    Frame();
  }
  // Closes the game as a player would and opens it again; the clock goes on.
  void Restart() {
    host_->Quit();
    options_.clockTicks = Now();
    host_.reset();
    ++restarts;
    Start();
  }
  // A new player picks the male gymnast with the default skin and outfit.
  void ChooseGymnast() {
    platform::GameObject* model = scene().Find("Male_HP");
    ASSERT_NE(model, nullptr);
    model->GetComponent<platform::Collider>()->SetEnabled(false);
    UIManager::instance->StartCoroutine(UIManager::instance->SelectCharacter(&model->transform));
    for (int i = 0; i < 20; ++i) Frame();
    ASSERT_TRUE(TryClick("Button_ConfirmSelection"));
    Frame();
    ASSERT_TRUE(TryClick("Button_ConfirmSelection"));
    Frame();
    ASSERT_EQ(SaveManager::data->player, 1);
  }

  // Plays `seconds` of game time, deciding what to do twice a second and clicking the button
  // it is after every other frame meanwhile.
  void Play(double seconds) {
    const int frames = static_cast<int>(seconds / kFrame);
    for (int i = 0; i < frames; ++i) {
      if (i % 15 == 0) Decide();
      else if (i % 2 == 0 && burst_ > 0 && !target_.empty()) {
        --burst_;
        if (TryClick(target_)) ++upgradeClicks;
      }
      Frame();
    }
  }
  // The game goes to the background for `seconds` and comes back.
  void Away(double seconds) {
    host_->Pause();
    host_->manualClock()->Advance(seconds);
    host_->Resume();
    Frame();
  }

  int clicks = 0, upgradeClicks = 0, boostClicks = 0, tournaments = 0, prestigesTaken = 0, offers = 0, restarts = 0;
  int64_t frames = 0;

 private:
  void Frame() {
    platform::Input& in = scene().input;
    in.pointerHeld = held_;
    host_->Frame(kFrame);
    ++frames;
  }
  // The clickable object of that name (several objects may share it), or nullptr.
  platform::GameObject* Clickable(const std::string& name) {
    for (const auto& o : scene().objects())
      if (o->name == name && platform::Scene::IsClickable(o.get())) return o.get();
    return nullptr;
  }
  bool TryClick(const std::string& name) {
    platform::GameObject* o = Clickable(name);
    if (!o) return false;
    platform::Scene::Click(o);
    ++clicks;
    return true;
  }
  // The finger goes down for one frame with `touches` touches beginning, then up.
  void Touch(int touches) {
    platform::Input& in = scene().input;
    in.pointerDown = true;
    in.touchesBegan += touches;
    held_ = true;
    Frame();
    held_ = false;
    in.pointerUp = true;
  }
  int Chance(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  void Decide() {
    held_ = false;
    // Dialogs first, as a player would close them.
    for (const char* name : {"AdClose", "Button_CollectOfflineXP", "Button_CollectReward",
                             "Button_CloseRewardNotification", "Button_No_Notify"})
      if (TryClick(name)) return;
    const bool canDecline = Clickable("Button_Prestige_No") != nullptr;
    if (Clickable("Button_Prestige_Yes")) {
      ++offers;
      const int before = SaveManager::data->prestige;
      TryClick(canDecline && Chance(3) != 0 ? "Button_Prestige_No" : "Button_Prestige_Yes");
      if (SaveManager::data->prestige > before) ++prestigesTaken;
      return;
    }
    if (Clickable("Button_SkipBonus")) {
      ++tournaments;
      TryClick(Chance(2) ? "Button_SkipBonus" : "Button_Bonus");
      return;
    }
    if (AnimationManager::instance->tournamentActive || UIManager::instance->Active(panel::tournament)) {
      Touch(10);
      return;
    }
    if (GameSceneManager::instance->gameState != GameState::playing) {
      Touch(1);
      return;
    }
    UIManager& ui = *UIManager::instance;
    burst_ = 0;
    switch (Chance(10)) {
      case 0: case 1: case 2: case 3: case 4: case 5:
        AimAtNextMove();
        break;
      case 6: {  // any move, or hold power
        const int move = Chance(18);
        Aim(FindMove(move)->button, 2, 1 + Chance(10));
        break;
      }
      case 7:
        if (!ui.Shown(panel::boosts)) TryClick("Button_Boosts");
        boostClicks += TryClick(std::string(FindBoost(1 + Chance(6))->button));
        break;
      default:
        held_ = true;  // hold the needle until the next decision
        break;
    }
  }

  // Clicks `button` (on tab `tab`) `times` times over the next frames.
  void Aim(std::string_view button, int tab, int times) {
    UIManager& ui = *UIManager::instance;
    if (!ui.Shown(tab)) TryClick(tab == 2 ? "Button_Upgrades" : "Button_Skills");
    target_ = std::string(button);
    burst_ = times;
  }
  // Works towards the first locked move: raises the level or skill it asks for, or unlocks it.
  void AimAtNextMove() {
    const SaveGameData& d = *SaveManager::data;
    const MoveInfo* next = nullptr;
    for (const MoveInfo& m : Moves())
      if (m.moveNum >= 2 && !IsUnlocked(m, d)) {
        next = &m;
        break;
      }
    if (!next) {  // everything unlocked: level the moves up
      Aim(FindMove(1 + Chance(17))->button, 2, 7);
      return;
    }
    const MoveEconomy& e = *FindMoveEconomy(next->moveNum);
    std::vector<int32_t SaveGameData::*> wanted;
    if (e.allMaxed) {
      for (const MoveInfo& m : Moves())
        if (m.moveNum >= 1 && m.moveNum <= 16 && d.*m.level < kMaxMoveLevel) wanted.push_back(m.level);
      for (const SkillInfo& k : Skills())
        if (d.*k.level < kMaxSkillLevel) wanted.push_back(k.level);
    } else {
      for (const LevelCondition& c : {e.first, e.second})
        if (c.field && d.*c.field < c.atLeast) wanted.push_back(c.field);
    }
    if (wanted.empty()) {
      Aim(next->button, 2, 1);
      return;
    }
    const auto field = wanted[static_cast<size_t>(Chance(static_cast<int>(wanted.size())))];
    for (const MoveInfo& m : Moves())
      if (m.level == field) return Aim(m.button, 2, 7);
    for (const SkillInfo& k : Skills())
      if (k.level == field) return Aim(k.button, 3, 7);
  }

  HostOptions options_;
  std::unique_ptr<GameHost> host_;
  std::mt19937 random_{97};
  bool held_ = false;
  std::string target_;  // the button being clicked
  int burst_ = 0;       // clicks left on it
};

TEST(Soak, ThirtyDaysOfPlayAndAbsence) {
  TempFolder folder;
  Player player(folder.path());
  player.Start();
  player.ChooseGymnast();
  if (HasFatalFailure()) return;

  std::vector<size_t> heap(kDays + 1), resident(kDays + 1);
  std::vector<uintmax_t> folderBytes(kDays + 1);
  std::vector<size_t> events(kDays + 1), haptics(kDays + 1);
  const double away = (86400.0 - kSessionsPerDay * kSessionSeconds) / kSessionsPerDay;
  for (int day = 1; day <= kDays; ++day) {
    if (day == kRestartDay) player.Restart();
    for (int s = 0; s < kSessionsPerDay; ++s) {
      player.Play(kSessionSeconds);
      // Absences of every band: seconds, minutes, hours and, on the last session of some
      // days, a whole day more.
      const double gap = s == 0 ? 40 : s == 1 ? 20 * 60 : away;
      player.Away(gap + (s == 2 && day % 7 == 0 ? 86400 : 0));
    }
    // The pause put the record on the device: it reads back as the live record.
    std::vector<uint8_t> live;
    EncodeRecord(*SaveManager::data, 0, live);
    EXPECT_EQ(ReadBytes(folder / "Data"), live) << "day " << day;
    ExpectInRange(*SaveManager::data, player.Now());
    ExpectBoostsSound();
    if (HasFailure()) {
      ADD_FAILURE() << "stopped on day " << day;
      return;
    }
    heap[day] = LiveHeapBytes();
    resident[day] = ResidentBytes();
    folderBytes[day] = FolderBytes(folder.path());
    events[day] = player.host().local().eventAnalytics().sent().size();
    haptics[day] = player.host().local().localHaptics().played().size();
  }
  const SaveGameData& d = *SaveManager::data;
  int boostsBought = 0;
  for (const BoostInfo& b : Boosts()) boostsBought += d.*b.purchasedCount;
  std::printf("[ soak     ] %d days, %lld frames, %d clicks (%d on upgrades and skills, %d on boosts), %d boosts "
              "bought, %d tournaments, %d prestige offers (%d taken), %d restarts; level %d, prestige %d, energy %lld, "
              "gems %d\n",
              kDays, static_cast<long long>(player.frames), player.clicks, player.upgradeClicks, player.boostClicks,
              boostsBought, player.tournaments, player.offers, player.prestigesTaken, player.restarts, d.currentLevel,
              d.prestige, static_cast<long long>(d.currentEnergy), d.currency);
  for (int day : {1, 5, 10, 15, 17, 20, kRestartDay - 1, kRestartDay, kDays})
    std::printf("[ soak     ] day %2d: live heap %8zu B, resident %6zu KiB, data folder %7ju B; "
                "analytics events %zu, haptics %zu held in memory\n",
                day, heap[day], resident[day] / 1024, folderBytes[day], events[day], haptics[day]);

  // The player got somewhere: the month was not spent stuck behind a dialog.
  EXPECT_GT(player.upgradeClicks, 10000);
  EXPECT_GT(boostsBought, 100);
  EXPECT_GT(player.tournaments, 5);
  EXPECT_GT(d.prestige, 0);
  // Memory: once the services' bounded lists of recent events are full (within two weeks),
  // the live heap stays where it was for the rest of the run (a little slack for containers
  // that grow to a new capacity), and a restart does not leave it higher. Under
  // AddressSanitizer freed memory is held in quarantine, so the resident size is only checked
  // without it.
  constexpr size_t kSlack = 128 * 1024;
  auto growth = [&](int from, int to) {
    return "the live heap grew from " + std::to_string(heap[from]) + " B on day " + std::to_string(from) + " to " +
           std::to_string(heap[to]) + " B on day " + std::to_string(to) + ", while the services held " +
           std::to_string(events[from]) + " -> " + std::to_string(events[to]) + " analytics events and " +
           std::to_string(haptics[from]) + " -> " + std::to_string(haptics[to]) + " haptic kinds in memory";
  };
  constexpr int kSettled = 17;
  EXPECT_LE(heap[kRestartDay - 1], heap[kSettled] + kSlack) << growth(kSettled, kRestartDay - 1);
  EXPECT_LE(heap[kDays], heap[kRestartDay - 1] + kSlack) << growth(kRestartDay - 1, kDays);
#ifndef TUMBLE_SOAK_ASAN
  EXPECT_LE(resident[kRestartDay - 1], resident[kSettled] + (size_t{4} << 20)) << "the resident size grew";
#endif
  // The data folder: the record, its backup, the preferences and the analytics log, which
  // is rotated at 1 MiB (so at most two of them).
  EXPECT_LE(folderBytes[kDays], 2 * (uintmax_t{1} << 20) + 64 * 1024);
}

}  // namespace
