#include "scene/scene_components.h"

void CompanionObject::OnEnable() {
  if (companion) companion->SetActive(showWithThis);
}

void CompanionObject::OnDisable() {
  if (companion) companion->SetActive(!showWithThis);
}
