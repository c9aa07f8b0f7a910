#pragma once
// The notice that a new version of the game is ready, with the button that takes it.
#include "platform/object.h"

class UpdateNotice : public platform::Component {
 public:
  // The notice's own object, shown while a new version waits.
  platform::GameObject* notice = nullptr;

  // Follows the application: shows the notice while a new version waits.
  void Update() override;
  // The notice's button: the game is saved and the new version starts.
  static void Take(platform::Scene& scene);

 private:
  bool shown_ = false;
};
