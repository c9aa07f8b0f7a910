/*
 * Turns pointer presses, moves and releases into either one click or a list drag. Down remembers
 * the object and the list under the point, and Move gives up the click once the pointer has
 * travelled past the threshold. Up then clicks or flings and clears the press through Cancel, so
 * Move and Up do nothing until the next Down.
 */
#include "render/pointer_router.h"

#include <cmath>

#include "platform/ui.h"
#include "render/scroll_view.h"

namespace render {

using platform::GameObject;
using platform::Scene;
using platform::Vec2;

namespace {

// Subtracting this moves a point's origin from the canvas corner to its centre: (540, 960) becomes
// (0, 0).
constexpr Vec2 kCanvasHalf{540, 960};

// Product of the panel alphas above and on the object.
float EffectiveAlpha(const GameObject* obj) {
  float a = 1;
  for (const platform::Transform* t = &obj->transform; t; t = t->parent())
    if (auto* p = t->gameObject->GetComponent<platform::Panel>()) a *= p->alpha;
  return a;
}

float CanvasScaleY(const GameObject* obj) {
  // The walk stops before the canvas's own scale, because pointer positions are already in canvas
  // units.
  float s = 1;
  for (const platform::Transform* t = &obj->transform; t && !t->gameObject->GetComponent<platform::Canvas>();
       t = t->parent())
    s *= t->localScale.y;
  return s;
}

bool InViewport(const ScrollView* sv, Vec2 canvasPoint) {
  const Vec2 c = Scene::CanvasPosition(sv->gameObject);
  const Vec2 p = canvasPoint - kCanvasHalf;
  return std::fabs(p.x - c.x) <= sv->viewport.x * 0.5f && std::fabs(p.y - c.y) <= sv->viewport.y * 0.5f;
}

}  // namespace

GameObject* PointerRouter::ClickableAt(const Scene& scene, Vec2 point) {
  GameObject* hit = scene.HitTestUI(point);
  if (!hit) return nullptr;
  // A list clips its rows: a row scrolled out of sight cannot be clicked.
  for (const platform::Transform* t = hit->transform.parent(); t; t = t->parent())
    if (auto* sv = t->gameObject->GetComponent<ScrollView>())
      if (sv->enabled() && !InViewport(sv, point)) return nullptr;
  return hit;
}

ScrollView* PointerRouter::ScrollViewAt(const Scene& scene, Vec2 point) {
  ScrollView* found = nullptr;
  for (const auto& obj : scene.objects()) {
    auto* sv = obj->GetComponent<ScrollView>();
    if (!sv || !sv->isActiveAndEnabled() || EffectiveAlpha(obj.get()) < 1e-3f) continue;
    if (InViewport(sv, point)) found = sv;  // later objects draw on top
  }
  return found;
}

void PointerRouter::Down(Scene& scene, Vec2 point, double time) {
  down_ = true;
  dragging_ = false;
  start_ = last_ = point;
  lastTime_ = lastMoveTime_ = time;
  speed_ = 0;
  pressed_ = ClickableAt(scene, point);
  scroller_ = ScrollViewAt(scene, point);
  if (scroller_) scroller_->Stop();
}

void PointerRouter::Move(Scene& scene, Vec2 point, double time) {
  if (!down_) return;
  if (!dragging_ && glm::length(point - start_) > kDragThreshold) {
    dragging_ = true;
    pressed_ = nullptr;  // a drag is never a click
  }
  // Until then the press may still be a click: the list waits, and then follows the finger from
  // where it went down.
  if (!dragging_) return;
  if (scroller_) {
    // Under a scale of 0.5, 10 canvas units scroll the list by 20 of its own. On the first
    // dragging move last_ is still the press point, so the threshold distance is scrolled too.
    const float dy = (point.y - last_.y) / CanvasScaleY(scroller_->gameObject);
    scroller_->ScrollBy(dy);
    const double dt = time - lastTime_;
    // Averages out jitter: from rest, a steady 1000 units per second reads 500, 750, then 875.
    // Nearly simultaneous events are skipped to keep the division bounded.
    if (dt > 1e-4) speed_ = speed_ * 0.5f + static_cast<float>(dy / dt) * 0.5f;
  }
  // Repeated events at one point don't count as movement, so a finger that rests 0.08 s before
  // lifting gives no fling.
  if (point != last_) lastMoveTime_ = time;
  last_ = point;
  lastTime_ = time;
}

void PointerRouter::Up(Scene& scene, Vec2 point, double time) {
  if (!down_) return;
  // The release point can itself cross the threshold, turning the press into a drag before the
  // click is considered.
  Move(scene, point, time);
  if (dragging_) {
    if (scroller_ && time - lastMoveTime_ < 0.08) scroller_->Fling(speed_);
  } else if (pressed_ && ClickableAt(scene, point) == pressed_ && Scene::IsClickable(pressed_)) {
    Scene::Click(pressed_);
  }
  Cancel();
}

void PointerRouter::Wheel(Scene& scene, Vec2 point, float canvasUnits) {
  if (ScrollView* sv = ScrollViewAt(scene, point)) sv->ScrollBy(canvasUnits);
}

void PointerRouter::Cancel() {
  down_ = false;
  dragging_ = false;
  pressed_ = nullptr;
  scroller_ = nullptr;
}

}  // namespace render
