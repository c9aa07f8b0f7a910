// AnimationEvents: the one way back from the gymnast's clips into the game.
#include "performance/animation_events.h"

#include "economy/xp_manager.h"
#include "interface/ui_manager.h"
#include "performance/animation_manager.h"
#include "performance/game_scene_manager.h"
#include "performance/power_manager.h"
#include "record/catalogue.h"
#include "record/save_manager.h"

namespace {
constexpr int kStarted = 101;
constexpr int kMoveEnded = 0;
constexpr int kHandstandEnded = 100;
constexpr int kTurnDecision = 1;
constexpr int kRoutineEnded = 200;
constexpr int kCelebrationEnded = 300;
}  // namespace

void AnimationEvents::Awake() {
  if (platform::Animator* a = animator()) a->onEvent = [this](int code) { Transition(code); };
}

platform::Animator* AnimationEvents::animator() const { return gameObject->GetComponent<platform::Animator>(); }

void AnimationEvents::Transition(int animState) {
  AnimationManager* director = AnimationManager::instance;
  platform::Animator* anim = animator();
  if (!director || !anim) return;
  const SaveGameData& d = *SaveManager::data;
  const int state = anim->GetInteger("State");

  if (animState == kMoveEnded || animState == kTurnDecision || animState == kHandstandEnded) {
    // A failed move has just finished: the next one plays normally.
    if (IsFailureState(state) && PowerManager::instance) PowerManager::instance->canAnimationsFail = false;
    // A full level bar opens the tournament instead of another move.
    if (XPManager::instance->xpProgressBar->value >= 1 && !director->tournamentActive) {
      UIManager::instance->DisplayPrestige(true, true);
      return;
    }
  }

  if (animState == kStarted) {
    // A failed move counts as the move that failed.
    const int failed = FailedMoveState(state, d.anim_HandstandRoll);
    director->currentAnimNum = failed != kNoState ? failed : state;
  }

  if (director->tournamentActive) {
    CheckTournamentAnimation(animState);
    return;
  }

  if (animState != kMoveEnded && animState != kHandstandEnded && animState != kStarted) {
    // Turn decision: the turn only where a backward move follows.
    const int current = director->currentAnimNum;
    if (current == 7 || current == anim_state::roundoffAlias) {
      director->RotateToNextAnimation(d.anim_BackHandspring);
    } else if (current == 8) {
      director->RotateToNextAnimation(d.anim_BackTuck);
    } else {
      director->PlayAnim(animState);
    }
    return;
  }

  if (animState == kMoveEnded) {
    director->DetermineNextAnimation();
  } else if (animState == kHandstandEnded) {
    if (director->currentAnimNum == 5 && d.anim_Roundoff) {
      director->PlayAnim(7);
    } else {
      director->DetermineNextHandstand();
    }
  }
}

void AnimationEvents::CheckTournamentAnimation(int animState) {
  AnimationManager* director = AnimationManager::instance;
  platform::Animator* anim = animator();
  if (!director || !anim) return;
  const int current = director->currentAnimNum;
  const int level = SaveManager::data->currentLevel;

  if (animState == kCelebrationEnded) {
    GameSceneManager::instance->NotifyBonus();
    director->PlayAnim(anim_state::tournamentStand);
    return;
  }
  if (animState == kRoutineEnded && (current == anim_state::tournamentLevel1 || current == anim_state::tournamentLevel2))
    GameSceneManager::instance->StartEndTournament();

  if (level == 3 && animState == kMoveEnded) {
    if (current == 16) director->PlayAnim(17);
    else if (current == 17) director->PlayAnim(18);
    else if (current == 18) GameSceneManager::instance->StartEndTournament();
  }
  if (level == 4 && animState == kMoveEnded) {
    if (current == 19) director->PlayAnim(20);
    else if (current == 20) director->PlayAnim(21);
    else if (current == 21) GameSceneManager::instance->StartEndTournament();
  }
  if (level == 5) {
    if (animState == kTurnDecision && current == 22 && anim->GetInteger("State") != anim_state::turn) {
      director->PlayAnim(anim_state::turn);
      return;
    }
    if (anim->GetInteger("State") == anim_state::turn) director->PlayAnim(23);
    if (animState == kMoveEnded && current == 23) GameSceneManager::instance->StartEndTournament();
  }
}
