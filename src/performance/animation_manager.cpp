// AnimationManager: dresses, places and shows the gymnast, and chooses its next move.
#include "performance/animation_manager.h"

#include "economy/xp_manager.h"
#include "interface/ui_manager.h"
#include "performance/camera_follow_player.h"
#include "performance/game_scene_manager.h"
#include "performance/power_manager.h"
#include "platform/scene.h"
#include "record/achievements.h"
#include "record/catalogue.h"
#include "record/clips.h"
#include "record/looks.h"
#include "record/save_manager.h"

AnimationManager* AnimationManager::instance = nullptr;

namespace {
// Where PlaceGymnast puts the gymnast before the entrance, an unlock and a tournament.
const platform::Vec3 kMark{-0.25f, 0.05f, 0};
const platform::Vec3 kFacing{0, 130, 0};
}  // namespace

void AnimationManager::Awake() {
  instance = this;
  tournamentActive = false;
}

void AnimationManager::OnDestroy() {
  // Clears the pointer only while it is still this object's, so a director destroyed late doesn't
  // unregister one that has since taken its place.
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
  // Of the character selection's assets, only the title stays active.
  for (size_t i = 0; i < ui->characterSelectAssets.size(); ++i)
    if (i != char_select_asset::title) ui->characterSelectAssets[i]->SetActive(false);
}

// The record counts gymnasts from 1 and the list from 0: player 2 is anims[1]. No record, player 0
// or a number past the list gives nullptr, which callers must check.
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
  // Any player other than 1 or 2 becomes -1, which skips the camera, the showing and the dressing;
  // the selection panel is closed all the same.
  const int chosen = d.player == 1 ? 0 : d.player == 2 ? 1 : -1;
  if (chosen >= 0 && chosen < static_cast<int>(anims.size())) {
    if (platform::Camera* cam = scene().mainCamera)
      if (auto* follow = cam->gameObject->GetComponent<CameraFollowPlayer>())
        follow->target = &anims[chosen]->transform();
    for (size_t i = 0; i < anims.size(); ++i) anims[i]->gameObject->SetActive(static_cast<int>(i) == chosen);
    DressGymnast();
  }
  UIManager* ui = UIManager::instance;
  platform::Vec3& floorScale = ui->floor->transform.localScale;
  floorScale = platform::Vec3(floorScale.x, 0.1f, floorScale.z);
  ui->SetActive(panel::characterSelection, false);
  PlayStartingAnimation();
}

void AnimationManager::DressGymnast() {
  const SaveGameData& d = *SaveManager::data;
  platform::Renderer* rend = d.player == 1 ? playerRend_Male : d.player == 2 ? playerRend_Female : nullptr;
  // The renderer must carry at least two materials, or nothing is dressed. The first takes the
  // skin value; without a SideStore the look passed on is 0.
  if (!rend || rend->materials.size() < 2) return;
  rend->materials[0].SetFloat("_Metallic", d.skinColor);
  DressOutfit(rend->materials, SideStore::instance ? WornLook(SideStore::instance->data()) : 0, d);
}

void AnimationManager::PlayStartingAnimation() {
  platform::Animator* a = PlayerAnimator();
  if (!a) return;
  PlaceGymnast();
  a->gameObject->SetActive(true);
  PlayAnim(ClipState::Entrance);
}

void AnimationManager::PlayInitialHandstand() {
  PlayAnim(SaveManager::data->anim_HandstandRoll ? ClipState::HandstandRoll : ClipState::Handstand);
}

// The gymnast is moved while inactive, and the move is requested only after reactivation, so that
// the request reaches the restarted animator.
void AnimationManager::PlayUnlockAnimation(int animNum) {
  platform::Animator* a = PlayerAnimator();
  if (!a) return;
  a->gameObject->SetActive(false);
  PlaceGymnast();
  a->gameObject->SetActive(true);  // restarts the animator from its entry state
  PlayAnim(animNum);
}

// Relies on currentAnimNum, which AnimationEvents::Transition sets when a clip reports its start,
// a failed move counting as the move itself. The routine climbs the chain until the next move is
// locked, then returns to the Handstand Roll. Before the Cartwheel is unlocked, only the roll or
// the handstand repeats.
void AnimationManager::DetermineNextAnimation() {
  const SaveGameData& d = *SaveManager::data;
  if (!d.anim_Cartwheel) {
    PlayAnim(d.anim_HandstandRoll ? ClipState::HandstandRoll : ClipState::Handstand);
    return;
  }
  const ClipState current{currentAnimNum};
  if (current == ClipState::HandstandRoll) {
    // Two rolls before each Cartwheel.
    if (animCount == 1) {
      PlayAnim(ClipState::Cartwheel);
      animCount = 0;
    } else {
      // With the count at 0, the first roll's end makes it 1 and asks for a second roll; that
      // one's end finds 1, plays the Cartwheel and sets the count back to 0.
      animCount += 1;
      PlayAnim(ClipState::HandstandRoll);
    }
    return;
  }
  if (current == ClipState::TripleTwistingBackLayout) {
    PlayAnim(ClipState::HandstandRoll);
    return;
  }
  // From the Cartwheel on, each move leads to the next row of the chain when it is unlocked.
  const MoveInfo* move = FindMoveByState(current);
  if (!move || move->moveNum < 3) return;  // not a move of the chain: wait for another report
  // When move 3 ends, row 4 is looked up: unlocked, its state plays; locked or absent, the
  // Handstand Roll does.
  const MoveInfo* next = FindMove(move->moveNum + 1);
  PlayAnim(next && IsUnlocked(*next, d) ? next->state : ClipState::HandstandRoll);
}

// Until the roll is unlocked the two handstand states alternate. The choice reads the animator's
// own "State", not currentAnimNum: on Handstand it asks for SecondHandstand, on anything else for
// Handstand.
void AnimationManager::DetermineNextHandstand() {
  if (SaveManager::data->anim_HandstandRoll) {
    PlayAnim(ClipState::HandstandRoll);
    return;
  }
  platform::Animator* a = PlayerAnimator();
  const bool onFirst = a && a->GetInteger("State") == Value(ClipState::Handstand);
  PlayAnim(onFirst ? ClipState::SecondHandstand : ClipState::Handstand);
}

void AnimationManager::RotateToNextAnimation(bool shouldRotate) {
  PlayAnim(shouldRotate ? ClipState::Turn : ClipState::HandstandRoll);
}

void AnimationManager::AttemptToPlayAnimation(bool shouldPlay, int animNumber) {
  PlayAnim(shouldPlay ? animNumber : Value(ClipState::HandstandRoll));
}

// Only writes the animator's "State"; currentAnimNum follows later, when the clip reports its
// start. Move states go through the failure choice, which writes "State" itself instead of calling
// back here. Without a PowerManager no move fails.
void AnimationManager::PlayAnim(int anim) {
  if (CanFailMove(anim)) {
    DetermineAnimationBasedOnSuccess(anim, PowerManager::instance && PowerManager::instance->canAnimationsFail);
    return;
  }
  if (platform::Animator* a = PlayerAnimator()) a->SetInteger("State", anim);
}

void AnimationManager::PlayAnim(ClipState anim) { PlayAnim(Value(anim)); }

bool AnimationManager::CanFailMove(int anim) const { return IsMoveState(ClipState{anim}); }

void AnimationManager::DetermineAnimationBasedOnSuccess(int anim, bool fail) {
  if (!IsMoveState(ClipState{anim})) return;
  int state = anim;
  const ClipFacts* clip = FindClip(ClipState{anim});
  // From the Back Tuck on, moves have no failure; the Cartwheel draws one of its two.
  if (fail && clip->failsAs != ClipState::None) {
    // A move's failure states must be numbered consecutively from failsAs: with two variants the
    // draw is between first and first + 1. Transition later maps the failed state back to its
    // move.
    const int first = Value(clip->failsAs);
    state = clip->failureVariants > 1 ? scene().services.random->Range(first, first + clip->failureVariants) : first;
  }
  if (platform::Animator* a = PlayerAnimator()) a->SetInteger("State", state);
}

// A cooldown, or any game state but playing, overrides the requested speed with 1; a missing
// GameSceneManager counts as not playing. Inactive gymnasts keep the speed they had.
void AnimationManager::SetAnimationSpeed(float animSpeed) {
  const bool cooling = PowerManager::instance && PowerManager::instance->cooldown;
  const bool playing = GameSceneManager::instance && GameSceneManager::instance->gameState == GameState::playing;
  const float speed = cooling || !playing ? 1.f : animSpeed;
  for (platform::Animator* a : anims)
    if (a->gameObject->activeInHierarchy()) a->speed = speed;
}

// Only prepares the stage: tournamentActive stays as it is until StartTournament. The gymnast is
// placed before the camera is moved, because the camera takes its x from the gymnast's position.
void AnimationManager::InitializeTournament() {
  GameSceneManager::instance->SetScenery(1);
  UIManager::instance->activeTournamentUI[tournament_ui::running]->SetActive(true);
  platform::Animator* a = PlayerAnimator();
  if (!a) return;
  PlaceGymnast();
  a->speed = 1;
  a->SetInteger("State", Value(ClipState::Stand));
  if (platform::Camera* cam = scene().mainCamera)
    cam->transform().SetPosition(platform::Vec3(a->transform().position().x, 0.2f, -3.f));
}

void AnimationManager::StartTournament() {
  // Raised before the first step is requested, so that the step's reports go to
  // CheckTournamentAnimation and not to the usual choice of moves. A level without a routine still
  // sets the flag but requests no clip; a routine must have at least one step.
  tournamentActive = true;
  if (platform::Animator* a = PlayerAnimator()) a->speed = 1;
  if (const TournamentRoutine* routine = RoutineFor(SaveManager::data->currentLevel))
    PlayAnim(routine->steps.front());
}
