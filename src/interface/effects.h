/*
 * Runs each effect from the life cycle of its own object: apart from the screenshot keys, which
 * are polled in Update, the work begins in OnEnable. Steady movers cache their transform there and
 * shift it in Update, which uses the pointer unchecked, so OnEnable has to come first. The other
 * timed effects are coroutines started from OnEnable.
 */
#pragma once
// Small components that give interface objects life: stars, drifting texts, blinking, pulsing,
// punching, a sliding hand, a screen-wide sprite, self-removal and the screenshot keys.
#include <cstdint>

#include "platform/components.h"
#include "platform/ui.h"

class Star : public platform::Component {
 public:
  void OnEnable() override;
  void Update() override;

 private:
  platform::Task Fade();
  platform::Transform* _transform = nullptr;
  platform::Sprite* r = nullptr;
};

class XPText : public platform::Component {
 public:
  void OnEnable() override;
  void Update() override;

 private:
  platform::Transform* _transform = nullptr;
};

class Blink : public platform::Component {
 public:
  void OnEnable() override;

 private:
  platform::Task Cycle();
};

class AnimateButton : public platform::Component {
 public:
  void OnEnable() override;

 private:
  platform::Task Pulse();
  platform::Transform* _transform = nullptr;
};

class Tween_Button : public platform::Component {
 public:
  float delay = 3;
  void OnEnable() override;

 private:
  platform::Task Punch();
};

// Turns round once local x has reached -200 or 200, and starts out moving right.
class HandSlide : public platform::Component {
 public:
  void OnEnable() override;
  void Update() override;
  int32_t direction() const { return currentPos; }

 private:
  platform::Transform* _transform = nullptr;
  int32_t currentPos = 1;  // 0 moving left, 1 moving right
};

class ScaleUI : public platform::Component {
 public:
  void OnEnable() override;
};

class DestroyOverTime : public platform::Component {
 public:
  float destroyTime = 1;
  // False only deactivates the object after destroyTime seconds; true destroys it.
  bool destroy = false;
  void OnEnable() override;

 private:
  platform::Task Remove();
};

class TakeSS : public platform::Component {
 public:
  void Update() override;
  int32_t shots() const { return shotNumber; }

 private:
  platform::Task Capture();
  // The last number used; each Capture first raises it to the highest existing one, then counts
  // on.
  int32_t shotNumber = 0;
};
