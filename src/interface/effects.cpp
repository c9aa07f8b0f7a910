#include "interface/effects.h"

#include <algorithm>
#include <string>

#include "interface/game_settings.h"
#include "platform/numeric.h"
#include "platform/scene.h"

using platform::Color;
using platform::NextFrame;
using platform::Task;
using platform::Vec3;
using platform::Wait;

namespace {
// Uniform local scale blended from `from` to `to` at t, in single precision.
Vec3 ScaleBlend(float from, float to, float t) {
  const float s = from + (to - from) * t;
  return {s, s, s};
}
}  // namespace

// ---- Star ----

void Star::OnEnable() {
  _transform = &transform();
  r = gameObject->GetComponent<platform::Sprite>();
  if (!r) return;
  r->color = Color(1.f, 0.8862745f, 0.46666667f, 1.f);
  platform::IRandom* random = scene().services.random;
  const int big = random ? random->Range(0, 2) : 0;
  r->size = big == 1 ? platform::Vec2(100, 100) : platform::Vec2(50, 50);
  StartCoroutine(Fade());
}

void Star::Update() { _transform->Translate(Vec3(0, 0.25f * scene().time.deltaTime, 0)); }

Task Star::Fade() {
  co_await Wait(1);
  const Color clear(0, 0, 0, 0);
  float t = 0;
  while (t < 2) {
    // Blends from whatever the previous step left, so the fade speeds up.
    r->color = platform::Lerp(r->color, clear, t / 2);
    co_await NextFrame();
    t += scene().time.deltaTime;
  }
}

// ---- XPText ----

void XPText::OnEnable() { _transform = &transform(); }

void XPText::Update() { _transform->Translate(Vec3(0, scene().time.deltaTime / 5, 0)); }

// ---- Blink ----

void Blink::OnEnable() { StartCoroutine(Cycle()); }

Task Blink::Cycle() {
  while (gameObject->activeInHierarchy()) {
    auto* sprite = gameObject->GetComponent<platform::Sprite>();
    if (sprite) sprite->SetEnabled(true);
    co_await Wait(1);
    if (sprite) sprite->SetEnabled(false);
    co_await Wait(0.5f);
  }
}

// ---- AnimateButton ----

void AnimateButton::OnEnable() {
  _transform = &transform();
  StartCoroutine(Pulse());
}

Task AnimateButton::Pulse() {
  // With reduce motion on the button rests at its size while the pulse's time runs on.
  auto show = [this](Vec3 scale) { _transform->localScale = GameSettings::Calm() ? Vec3(1.f) : scale; };
  while (gameObject->activeInHierarchy()) {
    float t = 0;
    while (t < 0.5f) {
      show(ScaleBlend(1.f, 1.2f, 2 * t));
      co_await NextFrame();
      t += scene().time.deltaTime;
    }
    show(Vec3(1.2f));
    t = 0;
    while (t < 0.5f) {
      show(ScaleBlend(1.2f, 1.f, 2 * t));
      co_await NextFrame();
      t += scene().time.deltaTime;
    }
    show(Vec3(1.f));
  }
}

// ---- Tween_Button ----

void Tween_Button::OnEnable() { StartCoroutine(Punch()); }

Task Tween_Button::Punch() {
  for (;;) {
    co_await Wait(delay);
    // The punch plays during the next wait; none with reduce motion on.
    if (!GameSettings::Calm()) scene().tweens.PunchScale(&transform(), Vec3(0.5f), 0.5f, 5, 0.5f);
  }
}

// ---- HandSlide ----

void HandSlide::OnEnable() { _transform = &transform(); }

void HandSlide::Update() {
  const float step = 0.5f * scene().time.deltaTime;
  if (currentPos == 0) {
    if (_transform->localPosition.x > -200) {
      _transform->Translate(Vec3(-step, 0, 0));
    } else {
      currentPos = 1;
    }
  }
  if (currentPos == 1) {
    if (_transform->localPosition.x < 200) {
      _transform->Translate(Vec3(step, 0, 0));
    } else {
      currentPos = 0;
    }
  }
}

// ---- ScaleUI ----

void ScaleUI::OnEnable() {
  auto* sprite = gameObject->GetComponent<platform::Sprite>();
  if (!sprite) return;
  // The interface root: the nearest canvas above the object, or the top of its tree.
  platform::Transform* root = nullptr;
  for (platform::Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject->GetComponent<platform::Canvas>()) {
      root = t;
      break;
    }
  if (!root) root = transform().root();
  if (root->childCount() == 0) return;
  auto* camera = root->GetChild(0)->gameObject->GetComponent<platform::Camera>();
  if (!camera) return;
  sprite->size.x = static_cast<float>(num::RoundToInt32(3.f + camera->aspect * platform::kReferenceHeight));
}

// ---- DestroyOverTime ----

void DestroyOverTime::OnEnable() { StartCoroutine(Remove()); }

Task DestroyOverTime::Remove() {
  co_await Wait(destroyTime);
  if (destroy) {
    scene().Destroy(gameObject);
  } else {
    gameObject->SetActive(false);
  }
}

// ---- TakeSS ----

void TakeSS::Update() {
  const platform::Input& input = scene().input;
  if (input.GetKeyDown("I")) StartCoroutine(Capture());
  if (input.GetKeyDown("O")) StopAllCoroutines();
}

Task TakeSS::Capture() {
  // Numbering goes on from the pictures already there, so no earlier one is overwritten.
  if (platform::IApplication* app = scene().services.app)
    shotNumber = std::max(shotNumber, app->HighestScreenshotNumber("SS_"));
  for (;;) {
    shotNumber += 1;
    if (platform::IApplication* app = scene().services.app) app->CaptureScreenshot("SS_" + std::to_string(shotNumber));
    co_await Wait(1);
  }
}
