/*
 * Polls the save store each frame and touches the label and the notice only when the status
 * differs from the last one shown.
 */
#include "interface/save_notice.h"

#include "platform/scene.h"
#include "platform/ui.h"

const char* SaveNotice::Message(platform::SaveStatus status) {
  switch (status) {
    case platform::SaveStatus::ok: return "";
    case platform::SaveStatus::diskFull: return "Progress can't be saved: the disk is full";
    case platform::SaveStatus::readOnly: return "Progress can't be saved: the folder is read-only";
    case platform::SaveStatus::failed: return "Progress can't be saved";
  }
  return "";
}

void SaveNotice::Update() {
  platform::ISaveStore* saves = scene().services.saves;
  const platform::SaveStatus status = saves ? saves->Status() : platform::SaveStatus::ok;
  // The remembered status starts as ok, so a healthy store changes nothing and the notice's object
  // has to start out hidden.
  if (status == shown_) return;
  shown_ = status;
  if (label) label->text = Message(status);
  if (notice) notice->SetActive(status != platform::SaveStatus::ok);
}
