#pragma once
// Receives the gymnast's clip events and hands the choice of the next move to the director
// or, during a tournament routine, to the tournament steps.
#include "platform/components.h"

class AnimationEvents : public platform::Component {
 public:
  void Awake() override;
  // Handler of every clip event of the gymnast's animator.
  void Transition(int animState);
  // Advances a tournament routine.
  void CheckTournamentAnimation(int animState);

 private:
  platform::Animator* animator() const;
};
