/*
 * Passes an object's own enabling, or a flag polled each frame, on to other objects; null targets
 * are skipped and a null flag counts as false.
 */
#include "scene/scene_components.h"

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
