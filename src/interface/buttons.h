#pragma once
// The click handler of every control: dispatches on the clicked object's name.
#include <map>
#include <string_view>

#include "platform/object.h"

namespace platform {
class Scene;
class Sprite;
}

// Colours a tab (palette::kTabSelected or kTabUnselected) and shows its first child, its
// selection marker, while it is selected.
void SetTabLook(platform::Sprite* tab, bool selected);

// What a click on a button of that name does.
struct ButtonCommand {
  enum class Kind {
    upgrade,  // an upgrade row's button, while the upgrades panel is shown; `number` is its moveNum
    skill,    // a skill's button, while the skills panel is shown; `number` is its skillNum
    boost,    // a boost's button; `number` is its boostNum
    general,  // runs `run` on every click, paused or not
    setting,  // a setting's button, on every click; `number` is its index in SettingControls()
    look,     // a look's button on the Achievements page, on every click; `number` is its look
    challenge,  // a challenge's row in the list, on every click; `number` is its place in kChallenges
  };
  Kind kind = Kind::general;
  int number = 0;
  void (*run)(platform::Scene&) = nullptr;
};

// The one table of button commands by object name (compared exactly), built on first use.
const std::map<std::string_view, ButtonCommand>& ButtonCommands();
// The command of a button name; nullptr when no button of the game carries that name.
const ButtonCommand* FindButtonCommand(std::string_view objectName);

class Buttons : public platform::Component {
 public:
  void Awake() override;  // listens to the Button on the same object
  // Runs the command, then lets the interface answer the press (punch, shake or a rising text).
  void OnClick();
  // Records the first upgrade when its hint is showing, and hides the hint.
  static void CheckTutorialAsset();

 private:
  // Runs the command of the clicked name; returns it (nullptr for none).
  const ButtonCommand* Dispatch();
  bool purchaseTried_ = false;  // the last click reached a purchase
};
