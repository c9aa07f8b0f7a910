#pragma once
// Keeps the main camera trailing the gymnast, farther back while a panel covers the screen, and
// slower to follow with reduce motion on.
#include "platform/components.h"

class CameraFollowPlayer : public platform::Component {
 public:
  platform::Transform* target = nullptr;
  void Awake() override;
  void Update() override;

 private:
  platform::Transform* _transform = nullptr;
};
