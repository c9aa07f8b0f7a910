#include "scene/scene_components.h"

void CompanionObject::OnEnable() {
  if (companion) companion->SetActive(showWithThis);
}

void CompanionObject::OnDisable() {
  if (companion) companion->SetActive(!showWithThis);
}

void SwapOnFlag::Update() {
  const bool on = flag && *flag;
  if (whenFalse && whenFalse->activeSelf() == on) whenFalse->SetActive(!on);
  if (whenTrue && whenTrue->activeSelf() != on) whenTrue->SetActive(on);
}
