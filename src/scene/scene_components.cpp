/*
 * Switches partner objects from activation callbacks or a flag polled every frame, and places
 * shifted objects afresh each update; null partners are skipped and a null flag counts as false.
 */
#include "scene/scene_components.h"

#include <algorithm>

#include "platform/scene.h"

void CompanionObject::OnEnable() {
  if (companion) companion->SetActive(showWithThis);
}

void CompanionObject::OnDisable() {
  if (companion) companion->SetActive(!showWithThis);
}

void SwapOnFlag::Update() {
  const bool on = flag && *flag;
  if (whenFalse) whenFalse->SetActive(!on);
  if (whenTrue) whenTrue->SetActive(on);
}

void ShiftForScreen::Update() {
  // Captured once, so shifts start from the designed position and never add up.
  if (!captured_) base_ = transform().localPosition, captured_ = true;
  const platform::Screen& screen = scene().screen;
  platform::Vec3 p = base_;
  if (screen.column) p += platform::Vec3(inColumn, 0);
  else if (belowTopBar) p.y += std::min(0.f, screen.topShift());
  if (transform().localPosition != p) transform().localPosition = p;
}
