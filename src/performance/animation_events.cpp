// AnimationEvents: the one way back from the gymnast's clips into the game.
#include "performance/animation_events.h"

#include "economy/xp_manager.h"
#include "interface/ui_manager.h"
#include "performance/animation_manager.h"
#include "performance/game_scene_manager.h"
#include "performance/power_manager.h"
#include "record/clips.h"
#include "record/save_manager.h"

void AnimationEvents::Awake() {
  if (platform::Animator* a = animator()) a->onEvent = [this](int code) { Transition(code); };
}

platform::Animator* AnimationEvents::animator() const { return gameObject->GetComponent<platform::Animator>(); }

void AnimationEvents::Transition(int animState) {
  AnimationManager* director = AnimationManager::instance;
  platform::Animator* anim = animator();
  if (!director || !anim) return;
  const SaveGameData& d = *SaveManager::data;
  const ClipState state{anim->GetInteger("State")};
  const ClipCode code{animState};

  if (code == ClipCode::MoveEnded || code == ClipCode::TurnDecision || code == ClipCode::HandstandEnded) {
    // A failed move has just finished: the next one plays normally.
    if (IsFailureState(state) && PowerManager::instance) PowerManager::instance->canAnimationsFail = false;
    // A full level bar opens the tournament instead of another move.
    if (XPManager::instance->xpProgressBar->value >= 1 && !director->tournamentActive) {
      UIManager::instance->DisplayPrestige(true, true);
      return;
    }
  }

  if (code == ClipCode::Started) {
    // A failed move counts as the move that failed.
    const ClipState failed = FailedMoveState(state, d.anim_HandstandRoll);
    director->currentAnimNum = Value(failed != ClipState::None ? failed : state);
  }

  if (director->tournamentActive) {
    CheckTournamentAnimation(animState);
    return;
  }

  const ClipState current{director->currentAnimNum};
  if (code != ClipCode::MoveEnded && code != ClipCode::HandstandEnded && code != ClipCode::Started) {
    // Turn decision: the turn only where a backward move follows.
    if (current == ClipState::Roundoff || current == ClipState::RoundoffAlias) {
      director->RotateToNextAnimation(d.anim_BackHandspring);
    } else if (current == ClipState::BackHandspring) {
      director->RotateToNextAnimation(d.anim_BackTuck);
    } else {
      director->PlayAnim(animState);
    }
    return;
  }

  if (code == ClipCode::MoveEnded) {
    director->DetermineNextAnimation();
  } else if (code == ClipCode::HandstandEnded) {
    if (current == ClipState::Cartwheel && d.anim_Roundoff) {
      director->PlayAnim(ClipState::Roundoff);
    } else {
      director->DetermineNextHandstand();
    }
  }
}

void AnimationEvents::CheckTournamentAnimation(int animState) {
  AnimationManager* director = AnimationManager::instance;
  platform::Animator* anim = animator();
  if (!director || !anim) return;
  const ClipState current{director->currentAnimNum};
  const ClipCode code{animState};

  if (code == ClipCode::CelebrationEnded) {
    GameSceneManager::instance->NotifyBonus();
    director->PlayAnim(ClipState::Stand);
    return;
  }
  // A routine danced as one clip ends with that clip's own report, whatever the level.
  const ClipFacts* currentClip = FindClip(current);
  if (code == ClipCode::RoutineEnded && currentClip && currentClip->closesWith == ClipCode::RoutineEnded)
    GameSceneManager::instance->StartEndTournament();

  // The level's routine: a step's closing report requests the next step, the last one's ends
  // the tournament. A step that reports no start (the turn) never becomes current, so the
  // first event after its request moves on past it.
  const TournamentRoutine* routine = RoutineFor(SaveManager::data->currentLevel);
  if (!routine) return;
  const std::vector<ClipState>& steps = routine->steps;
  for (size_t i = 0; i < steps.size(); ++i) {
    const ClipFacts& step = *FindClip(steps[i]);
    const bool last = i + 1 == steps.size();
    if (!step.reportsStart) {
      if (!last && anim->GetInteger("State") == Value(steps[i])) director->PlayAnim(steps[i + 1]);
      continue;
    }
    if (step.closesWith == ClipCode::RoutineEnded) continue;  // ended above
    if (current != steps[i] || code != step.closesWith) continue;
    if (last) {
      GameSceneManager::instance->StartEndTournament();
      continue;
    }
    const ClipState next = steps[i + 1];
    if (FindClip(next)->reportsStart) {
      director->PlayAnim(next);
    } else if (anim->GetInteger("State") != Value(next)) {
      director->PlayAnim(next);  // the next event goes on past it
      return;
    }
  }
}
