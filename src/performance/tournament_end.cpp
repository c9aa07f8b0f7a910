// GameSceneManager: the end of a tournament routine and the bonus offer that follows it.
#include "economy/currency_manager.h"
#include "interface/game_settings.h"
#include "interface/sound_cues.h"
#include "interface/ui_manager.h"
#include "performance/animation_manager.h"
#include "performance/game_scene_manager.h"
#include "performance/progress_bar_tournament.h"
#include "platform/scene.h"
#include "record/clips.h"
#include "record/save_manager.h"
#include "record/statistics.h"

// A coroutine that starts suspended: calling it runs none of the body until the scheduler resumes
// it.
platform::Task GameSceneManager::EndTournament() {
  AnimationManager* director = AnimationManager::instance;
  // Without an animator the turn is skipped, but the half-second wait below still passes. With
  // one, the wait equals the tween's length, so the celebration starts facing the judges.
  if (platform::Animator* a = director->PlayerAnimator())
    scene().tweens.Rotate(&a->transform(), platform::Vec3(0, 180, 0), 0.5f);  // face the judges
  co_await platform::Wait{0.5f};
  director->PlayAnim(ClipState::Celebration);
  SoundCues::Cue(platform::Sound::Cheer);
  Statistics::Add(Stat::tournamentsWon);
  // Records the level just won, so this has to run before Prestige raises currentLevel.
  Statistics::Add(Stat::bestLevelWon, SaveManager::data->currentLevel);
  if (!GameSettings::Calm()) CurrencyManager::instance->confettiFX->SetActive(true);  // none with reduce motion
  UIManager::instance->activeTournamentUI[tournament_ui::running]->SetActive(false);
  // State 1 is the figures' looping cheer clip.
  SetFigureStates(1);
}

// The task must go to StartCoroutine: a discarded Task destroys its coroutine before the first
// line runs.
void GameSceneManager::StartEndTournament() { StartCoroutine(EndTournament()); }

// Level 4 still gets the bonus offer; level 5 closes the tournament panel and forces the prestige
// dialog, with no skip timer started.
void GameSceneManager::NotifyBonus() {
  UIManager* ui = UIManager::instance;
  if (SaveManager::data->currentLevel > 4) {
    ui->SetActive(panel::tournament, false);
    DisplayPrestigeNotification(true);
    return;
  }
  ui->tournamentProgressBar->gameObject->SetActive(false);
  ui->activeTournamentUI[tournament_ui::running]->SetActive(false);
  ui->activeTournamentUI[tournament_ui::bonusCard]->SetActive(true);
  ui->activeTournamentUI[tournament_ui::bonusButton]->SetActive(true);
  StartCoroutine(EnableSkipButton());
}

// Waits in scaled game time, so a paused game delays the button.
platform::Task GameSceneManager::EnableSkipButton() {
  co_await platform::Wait{3.f};
  UIManager::instance->activeTournamentUI[tournament_ui::skipBonus]->SetActive(true);
}
