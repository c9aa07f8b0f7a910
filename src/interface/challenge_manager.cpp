/*
 * Carries a challenge from pick to end. The pick lives only in memory, while the running
 * challenge, its start and the gems held for it live in the side store, so most functions here ask
 * that store what runs. Starting writes those entries and saves them before the run is reset; from
 * then on the frame update watches for the goal and the time limit. Reaching the goal, running out
 * of time and abandoning all finish through End, which returns held gems and saves the record
 * before it clears the entries.
 */
#include "interface/challenge_manager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "economy/currency_manager.h"
#include "economy/xp_manager.h"
#include "interface/achievement_tracker.h"
#include "interface/settings_panel.h"
#include "interface/value_format.h"
#include "interface/ui_manager.h"
#include "performance/animation_manager.h"
#include "performance/game_scene_manager.h"
#include "platform/scene.h"
#include "record/achievements.h"
#include "record/looks.h"
#include "record/palette.h"
#include "record/save_manager.h"
#include "record/statistics.h"

ChallengeManager* ChallengeManager::instance = nullptr;

namespace {

constexpr int64_t kMinuteMs = 60'000;

// Play time in the game's time style.
std::string Played(int64_t ms) { return FormatDuration(ms / 1000, false); }

// Pointer distance from the start of the table, so `c` must be an element of kChallenges itself; a
// copy would give a meaningless place.
int Place(const Challenge& c) { return static_cast<int>(&c - kChallenges); }

void Announce(std::string heading, std::string name) {
  if (AchievementTracker* t = AchievementTracker::instance) t->Announce(std::move(heading), std::move(name));
}

const Challenge* Running() { return SideStore::instance ? RunningChallenge(SideStore::instance->data()) : nullptr; }

// What starting `c` does, said before it is started.
std::string Warning(const Challenge& c) {
  std::string text = std::string(c.name) + ": " + std::string(c.ruleText) + ". " + ChallengeGoalText(c) + ".";
  if (const Achievement* a = ChallengeAchievement(Place(c)); a && a->look > 0)
    text += " Earns the " + std::string(kLooks[a->look].name) + " outfit.";
  // Left without a full stop because the return below finishes the sentence according to the rule.
  text += " Starting it resets your run as a prestige does, without its discount: moves, skills and energy start "
          "over at level 1. Hold power and prestiges are kept";
  return text + (c.rule == ChallengeRule::fromScratch ? "; your gems are set aside until it ends." : ", and your gems.");
}

}  // namespace

std::string ChallengeButtonName(const Challenge& c) { return "Button_Challenge_" + std::string(c.id); }

void ChallengeManager::Awake() {
  instance = this;
  Close();
}

void ChallengeManager::OnDestroy() {
  // A newer instance that has already taken the pointer keeps it.
  if (instance == this) instance = nullptr;
}

// Measured on the play-time statistic that Begin stored as the start, not on a clock.
int64_t ChallengeManager::ElapsedMs() {
  if (!SideStore::instance || !Statistics::instance || !Running()) return 0;
  return ChallengeElapsedMs(SideStore::instance->data(), Statistics::instance->values().millisecondsPlayed);
}

void ChallengeManager::Update() {
  if (!SaveManager::data || SaveManager::data->player <= 0) return;
  if (const Challenge* c = Running()) {
    // The goal is tested before the limit, so reaching it in the very frame the time runs out
    // still counts as complete.
    if (SaveManager::data->currentLevel >= c->goalLevel) {
      End(true);
    } else if (c->rule == ChallengeRule::timeLimit && ElapsedMs() >= c->minutes * kMinuteMs) {
      End(false);
      Announce("Time is up", std::string(c->name) + " ended");
    }
  }
  sinceRefresh_ += scene().time.unscaledDeltaTime;
  if (sinceRefresh_ >= 1) Refresh();
}

void ChallengeManager::Open() {
  const Challenge* c = Running();
  picked_ = c ? Place(*c) : -1;
  if (UIManager* ui = UIManager::instance) ui->SetActive(panel::challenges, true);
  Refresh();
}

void ChallengeManager::Close() {
  if (UIManager* ui = UIManager::instance) ui->SetActive(panel::challenges, false);
}

void ChallengeManager::Pick(int challenge) {
  // Keeps picked_ either -1 or a valid index, which Begin and Refresh rely on when they index
  // kChallenges.
  if (challenge < 0 || challenge >= kChallengeCount) return;
  picked_ = challenge;
  Refresh();
}

void ChallengeManager::Begin() {
  if (picked_ < 0 || Running() || !SideStore::instance || !Statistics::instance) return;
  if (AnimationManager::instance->tournamentActive || UIManager::instance->Active(panel::tournament)) return;
  const Challenge& c = kChallenges[picked_];
  Close();
  if (SettingsPanel::instance) SettingsPanel::instance->Close();
  // Stored one higher than the place, because End writes 0 for none: the first challenge is kept
  // as 1.
  SideStore::Set(kChallengeRunning, picked_ + 1);
  SideStore::Set(kChallengeStartedAt, Statistics::instance->values().millisecondsPlayed);
  const bool bare = c.rule == ChallengeRule::fromScratch;
  if (bare) SideStore::Set(kChallengeHeldGems, CurrencyManager::instance->SetAside());
  // Kept before the record that no longer holds the gems set aside.
  SideStore::instance->Save();
  if (c.rule == ChallengeRule::noBoosts) XPManager::instance->EndBoosts();
  GameSceneManager::instance->ResetRun(bare ? 0 : 10);
  UIManager::instance->CheckBoostButtons();
  Refresh();
}

void ChallengeManager::Abandon() {
  if (!Running()) return;
  End(false);
  Close();
  if (SettingsPanel::instance) SettingsPanel::instance->Close();
}

// Needs a running challenge, since the result of Running() is dereferenced unchecked; Update and
// Abandon test for one first.
void ChallengeManager::End(bool reached) {
  const Challenge& c = *Running();
  if (reached) {
    // Read while the challenge is still marked as running; once that entry is cleared, ElapsedMs
    // returns 0.
    const int64_t elapsed = ElapsedMs();
    const int64_t best = SideStore::Get(c.bestMs);
    SideStore::Set(c.done, 1);
    // A stored best of 0 means no time yet. With a best of 90,000, finishing in 80,000 stores
    // 80,000 and finishing in 95,000 keeps 90,000; an elapsed 0 is stored as 1 so that it still
    // reads as a time.
    SideStore::Set(c.bestMs, best > 0 && best <= elapsed ? best : std::max<int64_t>(elapsed, 1));
    Announce("Challenge complete", std::string(c.name) + " in " + Played(elapsed));
  }
  const int64_t held = SideStore::Get(kChallengeHeldGems);
  // The gems come back in the record before the side store forgets them.
  if (held > 0) CurrencyManager::instance->GiveBack(static_cast<int32_t>(held));
  SaveManager::SaveGameData();
  SideStore::Set(kChallengeHeldGems, 0);
  SideStore::Set(kChallengeRunning, 0);
  SideStore::Set(kChallengeStartedAt, 0);
  UIManager::instance->CheckBoostButtons();
  Refresh();
}

void ChallengeManager::Refresh() {
  sinceRefresh_ = 0;
  if (!SideStore::instance) return;
  const SideStoreData& side = SideStore::instance->data();
  const Challenge* running = Running();
  // The opener lies outside the list, so its caption is written even while the list is closed;
  // everything after the panel check is skipped then.
  if (openerCaption)
    openerCaption->text = running ? "Challenge: " + std::string(running->name) : std::string("Challenges");
  if (!UIManager::instance || !UIManager::instance->Active(panel::challenges)) return;
  for (int i = 0; i < kChallengeCount; ++i) {
    if (!rows[i].status) continue;
    const Challenge& c = kChallenges[i];
    const int64_t best = side.Get(c.bestMs);
    // Running wins over an earlier best time, which shows again once the challenge ends.
    rows[i].status->text = running == &c ? std::string("Running")
                           : best > 0    ? "Best " + Played(best)
                                         : std::string("");
    rows[i].button->color = i == picked_ ? palette::kNavyLight : palette::kNavyDeep;
  }
  if (startButton) startButton->SetActive(picked_ >= 0 && !running);
  if (abandonButton) abandonButton->SetActive(running != nullptr);
  if (!detail) return;
  if (running) {
    std::string text = std::string(running->name) + " is running. " + ChallengeGoalText(*running) + ". Played " +
                       Played(ElapsedMs());
    if (running->rule == ChallengeRule::timeLimit) text += " of " + Played(running->minutes * kMinuteMs);
    text += ". Abandon it to play on as you are, without its rule";
    detail->text = text + (running->rule == ChallengeRule::fromScratch ? "; your gems come back." : ".");
  } else {
    detail->text = picked_ >= 0 ? Warning(kChallenges[picked_])
                                : "Pick a challenge: a run under a rule. Its goal earns an achievement and an outfit.";
  }
}
