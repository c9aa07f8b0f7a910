#pragma once
// The tournament's countdown bar.
#include "platform/components.h"
#include "platform/ui.h"

class ProgressBar_Tournament : public platform::Component {
 public:
  float duration = 10;  // seconds
  float timer = 0;
  platform::ProgressBar* bar = nullptr;  // its own progress bar

  void Awake() override;
  void OnEnable() override;
  void Update() override;
};
