#pragma once
// Turns the primary pointer's presses, moves and releases into interface clicks, list drags and
// widget drags, the way a touch UI does: a click goes to the clickable object under the pointer
// when it is released over the same object it went down on; a press that moves too far becomes a
// drag of the ScrollView under it (never a click); a press on a Slider or a ColorPicker sets it
// from the pointer and follows the pointer until released. Shared by the desktop and web backends.
#include "platform/scene.h"

namespace platform {

class ScrollView;

class PointerRouter {
 public:
  // How far (canvas units) a press may travel and still be a click.
  static constexpr float kDragThreshold = 28.f;

  // Positions are canvas points with the origin at the bottom left; `time` in seconds.
  void Down(Scene& scene, Vec2 point, double time);
  void Move(Scene& scene, Vec2 point, double time);
  void Up(Scene& scene, Vec2 point, double time);
  // A mouse wheel: positive scrolls the list under the point towards its end.
  void Wheel(Scene& scene, Vec2 point, float canvasUnits);
  // Forgets a press in progress (the window lost the pointer).
  void Cancel();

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
  GameObject* widget_ = nullptr;
  bool down_ = false;
  bool dragging_ = false;
  GameObject* pressed_ = nullptr;
  ScrollView* scroller_ = nullptr;
  Vec2 start_{0, 0}, last_{0, 0};
  double lastTime_ = 0, lastMoveTime_ = 0;
  float speed_ = 0;  // smoothed drag speed, canvas units per second
};

}  // namespace platform
