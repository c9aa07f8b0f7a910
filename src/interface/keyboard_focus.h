#pragma once
// Playing with the keyboard. Tab and Shift+Tab, and the arrow keys, move a focus through what a
// player can press, in the order of the screen's widget list (Down and Right to the next, Up and
// Left to the one before; on a slider Left and Right move its value); Enter or Space presses the
// widget as a tap on it would; Escape closes the open dialog or panel, or puts the focus away;
// 1 to 3 pick the main screen's tabs. The scene's focus ring shows the focus. Space held while the
// focus is away holds the pointer down (platform::PointerRouter's hold key). A press of the pointer
// puts the focus away; a focused widget that goes (a dialog opened over it) hands the focus on to
// the first one a tap can reach.
#include <string>
#include <string_view>

#include "platform/components.h"

class KeyboardFocus : public platform::Component {
 public:
  static KeyboardFocus* instance;

  // How far Left and Right move a slider, of its whole range.
  static constexpr float kSliderStep = 0.1f;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // The widget the focus is on (its id in the widget list); empty while it is away.
  const std::string& focused() const { return focused_; }
  // Puts the focus on widget `id` (a page element of it got the browser's focus); empty, or an id
  // the list does not hold: away.
  void Focus(std::string_view id);

 private:
  void Step(int by);
  void Close();
  void ShowRing();
  std::string focused_;
  bool keyboard_ = false;  // the player moves the focus: it comes back when what it marks goes
};
