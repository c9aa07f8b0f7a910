/*
 * Each Update asks the application whether a new version is ready and touches the notice only when
 * the answer changes; Take asks again before starting it.
 */
#include "interface/update_notice.h"

#include "platform/scene.h"
#include "platform/services.h"

void UpdateNotice::Update() {
  platform::IApplication* app = scene().services.app;
  const bool ready = app && app->NewVersionReady();
  if (ready == shown_) return;
  shown_ = ready;
  if (notice) notice->SetActive(ready);
}

void UpdateNotice::Take(platform::Scene& scene) {
  if (scene.services.app && scene.services.app->NewVersionReady()) scene.services.app->StartNewVersion();
}
