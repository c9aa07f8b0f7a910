// ProgressBar_Tournament: fills the tournament's countdown bar while a routine runs.
#include "performance/progress_bar_tournament.h"

#include "performance/animation_manager.h"
#include "platform/scene.h"

void ProgressBar_Tournament::Awake() { bar = gameObject->GetComponent<platform::ProgressBar>(); }

void ProgressBar_Tournament::OnEnable() { timer = 0; }

void ProgressBar_Tournament::Update() {
  if (!AnimationManager::instance || !AnimationManager::instance->tournamentActive) return;
  timer += scene().time.deltaTime;
  // Once the time is up the bar keeps its last value, just short of full.
  if (timer < duration && bar) bar->value = timer / duration;
}
