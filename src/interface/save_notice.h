#pragma once
// A small notice that stays on screen while the game's progress cannot be stored.
#include "platform/object.h"
#include "platform/stores.h"

namespace platform {
class Text;
}

class SaveNotice : public platform::Component {
 public:
  // The notice's own object (shown only while saves fail) and its text.
  platform::GameObject* notice = nullptr;
  platform::Text* label = nullptr;

  // What the notice says for a failure; empty for SaveStatus::ok.
  static const char* Message(platform::SaveStatus status);

  // Follows the save store's newest outcome: shows the notice on a failure, hides it once a
  // save succeeds again.
  void Update() override;

 private:
  platform::SaveStatus shown_ = platform::SaveStatus::ok;
};
