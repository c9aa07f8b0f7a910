#pragma once
// The animation director: places and shows the gymnast, and chooses what it performs next.
#include <vector>

#include "platform/components.h"
#include "record/clips.h"

class AnimationManager : public platform::Component {
 public:
  static AnimationManager* instance;

  // Lists the fields tools read and set by name (performance_fields.cpp).
  static void Describe(platform::FieldVisitor<AnimationManager>& v);

  std::vector<platform::Animator*> anims;  // [0] male, [1] female
  int animCount = 0;       // Handstand Rolls since the last Cartwheel
  int currentAnimNum = 0;  // the "State" whose clip is playing, a failed move as the move
  platform::Renderer* playerRend_Male = nullptr;
  platform::Renderer* playerRend_Female = nullptr;
  bool tournamentActive = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Shows, dresses and places the chosen gymnast, then plays the entrance.
  void ActivatePlayer();
  // Dresses the chosen gymnast: the record's skin, and the look worn (record/looks.h) or the
  // record's outfit colour.
  void DressGymnast();
  // Places the gymnast and plays the entrance.
  void PlayStartingAnimation();
  // Begins the routine at the first touch of a level.
  void PlayInitialHandstand();
  // Restarts the gymnast on the spot with a newly unlocked move.
  void PlayUnlockAnimation(int animNum);
  // Chooses the move that follows the one just ended.
  void DetermineNextAnimation();
  // Chooses what follows a handstand.
  void DetermineNextHandstand();
  // Plays the turn when `shouldRotate`, the Handstand Roll otherwise.
  void RotateToNextAnimation(bool shouldRotate);
  void AttemptToPlayAnimation(bool shouldPlay, int animNumber);
  // Requests a "State", through the failure choice for move states.
  void PlayAnim(int anim);
  void PlayAnim(ClipState anim);
  bool CanFailMove(int anim) const;
  void DetermineAnimationBasedOnSuccess(int anim, bool fail);
  // Sets the playback speed of the shown gymnasts (1 during a cooldown or outside play).
  void SetAnimationSpeed(float animSpeed);
  // Sets the stage for a tournament.
  void InitializeTournament();
  // Starts the level's tournament routine.
  void StartTournament();

  // The animator of the chosen gymnast, or nullptr while none is chosen.
  platform::Animator* PlayerAnimator() const;

 private:
  void PlaceGymnast();
};
