#pragma once
// The click handler of every control: dispatches on the clicked object's name.
#include "platform/object.h"

class Buttons : public platform::Component {
 public:
  void Awake() override;  // listens to the Button on the same object
  void OnClick();
  // Records the first upgrade when its hint is showing, and hides the hint.
  static void CheckTutorialAsset();
};
