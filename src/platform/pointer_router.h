#pragma once
// The one press path of every backend. Turns the primary pointer's presses, moves and releases
// into the scene's input (down, held, up, position, touches begun) and into interface clicks, list
// drags and widget drags, the way a touch UI does: a click goes to the clickable object under the
// pointer when it is released over the same object it went down on; a press that moves too far
// becomes a drag of the ScrollView under it (never a click); a press on a Slider or a ColorPicker
// sets it from the pointer and follows the pointer until released. Keys come through it too: each
// goes down in the scene's input by its name, and the hold key held while the keyboard's focus
// marks no widget holds the pointer down as a finger away from every button does.
#include <string_view>

#include "platform/scene.h"

namespace platform {

class ScrollView;

class PointerRouter {
 public:
  // How far (canvas units) a press may travel and still be a click.
  static constexpr float kDragThreshold = 28.f;

  // The key that holds the pointer down away from the buttons (the power meter's hold).
  static constexpr std::string_view kHoldKey = "Space";

  // Positions are canvas points with the origin at the bottom left; `time` in seconds.
  void Down(Scene& scene, Vec2 point, double time);
  void Move(Scene& scene, Vec2 point, double time);
  void Up(Scene& scene, Vec2 point, double time);
  // A mouse wheel: positive scrolls the list under the point towards its end.
  void Wheel(Scene& scene, Vec2 point, float canvasUnits);
  // Forgets a press in progress and lets go of the pointer (the window lost it, a touch was
  // cancelled, the game went to the background).
  void Cancel(Scene& scene);
  // A key went down or up (not its repeats), by a backend's name for it (KeyName). Going down it
  // is put in the input's keysDown, Tab with Shift held as "Shift+Tab".
  void Key(Scene& scene, std::string_view name, bool down, bool shift);
  // The game's name of a key a backend names otherwise ("Return" and "Enter" are "Enter", " " is
  // "Space", "ArrowUp" is "Up"); other names as they are.
  static std::string_view KeyName(std::string_view name);
  // Whether a key moves the keyboard's focus, presses or holds (Tab, the arrows, Enter, Space).
  static bool Navigates(std::string_view name);
  // Whether the hold key holds the pointer down now.
  bool keyHolding() const { return keyHeld_; }

  // The clickable object at a point, taking the clipping of scrolling lists into account.
  static GameObject* ClickableAt(const Scene& scene, Vec2 point);
  // The topmost visible ScrollView whose viewport holds the point.
  static ScrollView* ScrollViewAt(const Scene& scene, Vec2 point);
  // The Slider or ColorPicker object at a point when it is the topmost thing there that takes
  // the pointer (nothing clickable or blocking drawn over it); nullptr otherwise.
  static GameObject* WidgetAt(const Scene& scene, Vec2 point);

  bool dragging() const { return dragging_; }

 private:
  void SetWidget(Vec2 point);
  void Reset();
  GameObject* widget_ = nullptr;
  bool keyHeld_ = false;  // the hold key is down and holds the pointer
  bool down_ = false;
  bool dragging_ = false;
  GameObject* pressed_ = nullptr;
  ScrollView* scroller_ = nullptr;
  Vec2 start_{0, 0}, last_{0, 0};
  double lastTime_ = 0, lastMoveTime_ = 0;
  float speed_ = 0;  // smoothed drag speed, canvas units per second
};

}  // namespace platform
