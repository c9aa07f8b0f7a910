// GameSceneManager: the game state, the level's backdrop, the scenery and the quality setting.
#include "performance/game_scene_manager.h"

#include "performance/animation_manager.h"
#include "platform/scene.h"
#include "record/save_manager.h"

// Keeps the idle or playing state that the power meter and the playback speed depend on, and
// switches the stage between training and competition. Start returns play to idle and ends on the
// training floor, so a tournament has to ask for its scenery afterwards.
GameSceneManager* GameSceneManager::instance = nullptr;

void GameSceneManager::Awake() { instance = this; }

void GameSceneManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GameSceneManager::Start() {
  gameState = GameState::idle;
  EnableBackdrop();
  SetQuality();
  SetScenery(0);
}

void GameSceneManager::EnableBackdrop() {
  const int32_t level = SaveManager::data->currentLevel;
  // Level 3 shows backdrops[2]; a level outside the list hides them all.
  for (size_t i = 0; i < backdrops.size(); ++i) backdrops[i]->SetActive(level == static_cast<int32_t>(i) + 1);
}

void GameSceneManager::SetScenery(int sceneryType) {
  if (sceneryType == 0) {
    equipment->SetActive(true);
    tournamentAssets->SetActive(false);
    return;
  }
  equipment->SetActive(false);
  tournamentAssets->SetActive(true);
  // Comes after the assets are shown, and puts the figures back to standing from an earlier cheer.
  SetFigureStates(0);
}

void GameSceneManager::SetFigureStates(int state) {
  std::vector<platform::Animator*> figures;
  for (platform::Transform* child : tournamentAssets->transform.children())
    child->gameObject->GetComponentsInChildren<platform::Animator>(figures);
  for (platform::Animator* a : figures) a->SetInteger("State", state);
}

void GameSceneManager::SetQuality() {
  platform::Scene& s = scene();
  s.qualityLevel = 0;
  s.targetFrameRate = 60;
  // The scene keeps both values even when there is no app service to pass them to.
  if (s.services.app) {
    s.services.app->SetQualityLevel(0);
    s.services.app->SetTargetFrameRate(60);
  }
}

void GameSceneManager::HideChosenGymnast() {
  if (platform::Animator* a = AnimationManager::instance->PlayerAnimator()) a->gameObject->SetActive(false);
}
