// AnimationManager: dresses, places and shows the gymnast, and chooses its next move.
#include "performance/animation_manager.h"

#include "economy/xp_manager.h"
#include "interface/ui_manager.h"
#include "performance/camera_follow_player.h"
#include "performance/game_scene_manager.h"
#include "performance/power_manager.h"
#include "platform/scene.h"
#include "record/catalogue.h"
#include "record/save_manager.h"

AnimationManager* AnimationManager::instance = nullptr;

namespace {
const platform::Vec3 kMark{-0.25f, 0.05f, 0};
const platform::Vec3 kFacing{0, 130, 0};
}  // namespace

void AnimationManager::Awake() {
  instance = this;
  tournamentActive = false;
}

void AnimationManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AnimationManager::Start() {
  if (SaveManager::data->player > 0) {
    ActivatePlayer();
    return;
  }
  // No gymnast yet: character selection stays on screen.
  for (platform::Animator* a : anims) a->gameObject->SetActive(false);
  UIManager* ui = UIManager::instance;
  ui->SetActive(panel::topBar, false);
  ui->SetActive(panel::controls, false);
  ui->SetActive(panel::upgrades, false);
  for (size_t i = 0; i < ui->characterSelectAssets.size(); ++i)
    if (i != char_select_asset::title) ui->characterSelectAssets[i]->SetActive(false);
}

platform::Animator* AnimationManager::PlayerAnimator() const {
  const int player = SaveManager::data ? SaveManager::data->player : 0;
  if (player < 1 || player > static_cast<int>(anims.size())) return nullptr;
  return anims[player - 1];
}

void AnimationManager::PlaceGymnast() {
  platform::Animator* a = PlayerAnimator();
  if (!a) return;
  a->transform().SetPosition(kMark);
  a->transform().SetEulerAngles(kFacing);
}

void AnimationManager::ActivatePlayer() {
  const SaveGameData& d = *SaveManager::data;
  const int chosen = d.player == 1 ? 0 : d.player == 2 ? 1 : -1;
  if (chosen >= 0 && chosen < static_cast<int>(anims.size())) {
    platform::Renderer* rend = chosen == 0 ? playerRend_Male : playerRend_Female;
    if (platform::Camera* cam = scene().mainCamera)
      if (auto* follow = cam->gameObject->GetComponent<CameraFollowPlayer>())
        follow->target = &anims[chosen]->transform();
    for (size_t i = 0; i < anims.size(); ++i) anims[i]->gameObject->SetActive(static_cast<int>(i) == chosen);
    if (rend && rend->materials.size() >= 2) {
      rend->materials[0].SetFloat("_Metallic", d.skinColor);
      rend->materials[1].color = d.outfitColor;
    }
  }
  UIManager* ui = UIManager::instance;
  platform::Vec3& floorScale = ui->floor->transform.localScale;
  floorScale = platform::Vec3(floorScale.x, 0.1f, floorScale.z);
  ui->SetActive(panel::characterSelection, false);
  PlayStartingAnimation();
}

void AnimationManager::PlayStartingAnimation() {
  platform::Animator* a = PlayerAnimator();
  if (!a) return;
  PlaceGymnast();
  a->gameObject->SetActive(true);
  PlayAnim(anim_state::entrance);
}

void AnimationManager::PlayInitialHandstand() { PlayAnim(SaveManager::data->anim_HandstandRoll ? 4 : 3); }

void AnimationManager::PlayUnlockAnimation(int animNum) {
  platform::Animator* a = PlayerAnimator();
  if (!a) return;
  a->gameObject->SetActive(false);
  PlaceGymnast();
  a->gameObject->SetActive(true);  // restarts the animator from its entry state
  PlayAnim(animNum);
}

void AnimationManager::DetermineNextAnimation() {
  const SaveGameData& d = *SaveManager::data;
  if (!d.anim_Cartwheel) {
    PlayAnim(d.anim_HandstandRoll ? 4 : 3);
    return;
  }
  if (currentAnimNum == 4) {
    // Two rolls before each Cartwheel.
    if (animCount == 1) {
      PlayAnim(5);
      animCount = 0;
    } else {
      animCount += 1;
      PlayAnim(4);
    }
    return;
  }
  if (currentAnimNum == 23) {
    PlayAnim(4);
    return;
  }
  // From the Cartwheel on, each move leads to the next row of the chain when it is unlocked.
  const MoveInfo* move = FindMoveByState(currentAnimNum);
  if (!move || move->moveNum < 3) return;  // not a move of the chain: wait for another report
  const MoveInfo* next = FindMove(move->moveNum + 1);
  PlayAnim(next && IsUnlocked(*next, d) ? next->state : 4);
}

void AnimationManager::DetermineNextHandstand() {
  if (SaveManager::data->anim_HandstandRoll) {
    PlayAnim(4);
    return;
  }
  platform::Animator* a = PlayerAnimator();
  PlayAnim(a && a->GetInteger("State") == 3 ? anim_state::secondHandstand : 3);
}

void AnimationManager::RotateToNextAnimation(bool shouldRotate) { PlayAnim(shouldRotate ? anim_state::turn : 4); }

void AnimationManager::AttemptToPlayAnimation(bool shouldPlay, int animNumber) { PlayAnim(shouldPlay ? animNumber : 4); }

void AnimationManager::PlayAnim(int anim) {
  if (CanFailMove(anim)) {
    DetermineAnimationBasedOnSuccess(anim, PowerManager::instance && PowerManager::instance->canAnimationsFail);
    return;
  }
  if (platform::Animator* a = PlayerAnimator()) a->SetInteger("State", anim);
}

bool AnimationManager::CanFailMove(int anim) const { return IsMoveState(anim); }

void AnimationManager::DetermineAnimationBasedOnSuccess(int anim, bool fail) {
  if (!IsMoveState(anim)) return;
  int state = anim;
  if (fail) {
    switch (anim) {
      case 3:
      case 4: state = anim_state::failedHandstand; break;
      case 5: state = scene().services.random->Range(25, 27); break;  // either failed cartwheel
      case 7: state = anim_state::failedRoundoff; break;
      case 8: state = anim_state::failedBackHandspring; break;
      default: break;  // from the Back Tuck on, moves never fail
    }
  }
  if (platform::Animator* a = PlayerAnimator()) a->SetInteger("State", state);
}

void AnimationManager::SetAnimationSpeed(float animSpeed) {
  const bool cooling = PowerManager::instance && PowerManager::instance->cooldown;
  const bool playing = GameSceneManager::instance && GameSceneManager::instance->gameState == GameState::playing;
  const float speed = cooling || !playing ? 1.f : animSpeed;
  for (platform::Animator* a : anims)
    if (a->gameObject->activeInHierarchy()) a->speed = speed;
}

void AnimationManager::InitializeTournament() {
  GameSceneManager::instance->SetScenery(1);
  UIManager::instance->activeTournamentUI[tournament_ui::running]->SetActive(true);
  platform::Animator* a = PlayerAnimator();
  if (!a) return;
  PlaceGymnast();
  a->speed = 1;
  a->SetInteger("State", anim_state::tournamentStand);
  if (platform::Camera* cam = scene().mainCamera)
    cam->transform().SetPosition(platform::Vec3(a->transform().position().x, 0.2f, -3.f));
}

void AnimationManager::StartTournament() {
  tournamentActive = true;
  if (platform::Animator* a = PlayerAnimator()) a->speed = 1;
  switch (SaveManager::data->currentLevel) {
    case 1: PlayAnim(anim_state::tournamentLevel1); break;
    case 2: PlayAnim(anim_state::tournamentLevel2); break;
    case 3: PlayAnim(16); break;
    case 4: PlayAnim(19); break;
    case 5: PlayAnim(22); break;
    default: break;
  }
}
