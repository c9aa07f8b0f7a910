#pragma once
// A vertically scrolling list area of the interface: the renderer clips the object's children to
// its viewport, and the pointer router (pointer_router.h) drags (and flings) its content.
#include <algorithm>
#include <cmath>

#include "platform/object.h"
#include "platform/scene.h"
#include "platform/spread.h"

namespace platform {

class ScrollView : public Component {
 public:
  // The visible rectangle, centred on the object, in canvas units.
  Vec2 viewport{1000, 800};
  // The object moved by scrolling (usually a child); its local y when shown at the top is taken
  // when the view wakes, or at the first scroll of a view that has not woken yet.
  GameObject* content = nullptr;
  // Height of everything the content holds; scrolling stops at its ends.
  float contentHeight = 0;
  // 0 at the top, MaxScroll() at the bottom.
  float scroll = 0;
  // Canvas units per second left over from a fling.
  float velocity = 0;

  float MaxScroll() const { return std::max(0.f, contentHeight - viewport.y); }

  // Moves the content up by `dy` (showing what lies below), within the ends.
  void ScrollBy(float dy) {
    scroll = std::clamp(scroll + dy, 0.f, MaxScroll());
    Apply();
  }
  // Lets go with a speed; the list glides on and slows down.
  void Fling(float v) { velocity = v; }
  void Stop() { velocity = 0; }
  // Shows the first rows again, at rest.
  void ScrollToTop() {
    Stop();
    ScrollBy(-scroll);
  }

  // Spreads the content's rows apart for texts drawn `scale` times their size (Canvas::textScale):
  // the rows and the groups and shapes in them stand `scale` times as far from their parent's
  // centre in height as designed, and the texts' boxes and the rows' backgrounds (as wide as the
  // viewport) grow as tall, so that the texts have room to grow; buttons, badges and icons keep
  // their size, and what lies on a shape its place on it. 1 puts everything back as designed.
  void StretchRows(float scale);

  void Awake() override { TakeOrigin(); }
  void Update() override {
    if (velocity == 0) return;
    const float dt = scene().time.unscaledDeltaTime;
    ScrollBy(velocity * dt);
    velocity *= std::exp(-4.f * dt);
    if (std::fabs(velocity) < 20 || scroll <= 0 || scroll >= MaxScroll()) velocity = 0;
  }

 private:
  void TakeOrigin() {
    if (originTaken_ || !content) return;
    origin_ = content->transform.localPosition.y;
    originTaken_ = true;
  }
  void Apply() {
    TakeOrigin();
    if (content) content->transform.localPosition.y = origin_ + scroll;
  }
  float origin_ = 0;
  bool originTaken_ = false;
  // As designed, taken at the first stretch: the rows and the content's height.
  Spread rows_;
  float designedHeight_ = 0;
};

}  // namespace platform
