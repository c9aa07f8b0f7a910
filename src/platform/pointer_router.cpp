/*
 * Turns raw press, move, release, wheel and key events into scene input flags, clicks, list
 * scrolling and widget changes. Down decides who owns the press: a slider or colour picker takes
 * it alone, otherwise a clickable object and a list may both be remembered. Move feeds the widget,
 * or turns the press into a drag once it passes the threshold, which gives up the click. Up runs
 * Move a last time, then flings the list or clicks, and Reset forgets the press. A held key acts
 * as a second pointer, so the held flag depends on both down_ and keyHeld_.
 */
#include "platform/pointer_router.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/scroll_view.h"
#include "platform/ui.h"

namespace platform {

namespace {

// Subtracting this from a pointer position, whose origin is a corner, gives the centre-origin
// coordinates that Scene::CanvasPosition uses.
constexpr Vec2 kCanvasHalf{kReferenceWidth / 2, kReferenceHeight / 2};

// Product of the panel alphas above and on the object.
float EffectiveAlpha(const GameObject* obj) {
  float a = 1;
  for (const Transform* t = &obj->transform; t; t = t->parent())
    if (auto* p = t->gameObject->GetComponent<Panel>()) a *= p->alpha;
  return a;
}

float CanvasScaleY(const GameObject* obj) {
  float s = 1;
  for (const Transform* t = &obj->transform; t && !t->gameObject->GetComponent<Canvas>();
       t = t->parent())
    s *= t->localScale.y;
  return s;
}

Vec2 CanvasScale(const GameObject* obj) {
  Vec2 s(1, 1);
  for (const Transform* t = &obj->transform; t && !t->gameObject->GetComponent<Canvas>();
       t = t->parent())
    s *= Vec2(t->localScale.x, t->localScale.y);
  // A mirrored object has a negative scale; without the absolute value its half size would be
  // negative and no point could lie inside it.
  return glm::abs(s);
}

// The rectangle a widget takes on the canvas (centre origin): centre and half size.
bool WidgetRect(const GameObject* obj, Vec2& centre, Vec2& half) {
  Vec2 size(0, 0);
  if (auto* s = obj->GetComponent<Slider>(); s && s->enabled()) size = s->size;
  else if (auto* p = obj->GetComponent<ColorPicker>(); p && p->enabled()) size = p->size;
  else return false;
  centre = Scene::CanvasPosition(obj);
  half = size * CanvasScale(obj) * 0.5f;
  return true;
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
  for (const Transform* t = hit->transform.parent(); t; t = t->parent())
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

// Colliders are walked too, because one drawn over a widget must hide it: the result is then null
// and the press goes on to the click and list tests.
GameObject* PointerRouter::WidgetAt(const Scene& scene, Vec2 point) {
  const Vec2 p = point - kCanvasHalf;
  GameObject* top = nullptr;
  bool topIsWidget = false;
  // Walk in drawing order; the last thing under the point that takes the pointer is on top.
  std::function<void(GameObject*, float)> walk = [&](GameObject* o, float alpha) {
    // Returning here skips the whole subtree, so children of an inactive or fully transparent
    // object are not considered.
    if (!o->activeSelf()) return;
    if (auto* panel = o->GetComponent<Panel>(); panel && panel->enabled()) alpha *= panel->alpha;
    if (alpha <= 0) return;
    Vec2 c, half;
    if (WidgetRect(o, c, half)) {
      if (std::fabs(p.x - c.x) <= half.x && std::fabs(p.y - c.y) <= half.y) top = o, topIsWidget = true;
    } else if (auto* col = o->GetComponent<Collider>(); col && col->enabled()) {
      const Vec2 s = CanvasScale(o);
      c = Scene::CanvasPosition(o) + Vec2(col->center.x, col->center.y) * s;
      half = Vec2(col->size.x, col->size.y) * s * 0.5f;
      if (std::fabs(p.x - c.x) <= half.x && std::fabs(p.y - c.y) <= half.y) top = o, topIsWidget = false;
    }
    for (Transform* ch : o->transform.children()) walk(ch->gameObject, alpha);
  };
  for (const auto& obj : scene.objects())
    if (!obj->transform.parent() && obj->GetComponent<Canvas>()) walk(obj.get(), 1.f);
  return topIsWidget ? top : nullptr;
}

void PointerRouter::SetWidget(Vec2 point) {
  Vec2 c, half;
  if (!widget_ || !widget_->activeInHierarchy() || !WidgetRect(widget_, c, half)) return;
  const Vec2 p = point - kCanvasHalf;
  if (auto* s = widget_->GetComponent<Slider>()) {
    // The knob's centre travels between the track's ends, a knob's radius in from each.
    const float knob = half.y;
    // With half sizes 100 and 10 and the centre at 0, the knob travels from -90 to 90, a span of
    // 180, so a press at 0 sets 90 / 180 = 0.5. The minimum keeps the division valid for a track
    // no longer than its knob.
    const float span = std::max(1e-3f, 2 * (half.x - knob));
    s->SetValue((p.x - (c.x - half.x + knob)) / span);
  } else if (auto* k = widget_->GetComponent<ColorPicker>()) {
    const float u = std::clamp((p.x - (c.x - half.x)) / (2 * half.x), 0.f, 1.f);
    // Canvas y grows upward while v grows downward, so the top edge gives 0 and the bottom edge 1.
    // Clamping lets a drag leave the picker and stay on its edge colour.
    const float v = std::clamp(((c.y + half.y) - p.y) / (2 * half.y), 0.f, 1.f);
    k->SetColor(ColorPicker::ColorAt(u, v));
  }
}

void PointerRouter::Down(Scene& scene, Vec2 point, double time) {
  Input& in = scene.input;
  in.pointerDown = true;
  in.pointerHeld = true;
  in.pointerPosition = point;
  in.touchesBegan++;
  down_ = true;
  dragging_ = false;
  start_ = last_ = point;
  lastTime_ = lastMoveTime_ = time;
  speed_ = 0;
  widget_ = WidgetAt(scene, point);
  if (widget_) {
    // A slider or colour picker takes the whole press.
    pressed_ = nullptr;
    scroller_ = nullptr;
    SetWidget(point);
    return;
  }
  pressed_ = ClickableAt(scene, point);
  scroller_ = ScrollViewAt(scene, point);
  if (scroller_) scroller_->Stop();
}

void PointerRouter::Move(Scene& scene, Vec2 point, double time) {
  scene.input.pointerPosition = point;
  if (!down_) return;
  if (widget_) {
    SetWidget(point);
    return;
  }
  if (!dragging_ && glm::length(point - start_) > kDragThreshold) {
    dragging_ = true;
    pressed_ = nullptr;  // a drag is never a click
  }
  // Until then the press may still be a click: the list waits, and then follows the finger from
  // where it went down.
  if (!dragging_) return;
  if (scroller_) {
    // last_ and lastTime_ are not updated before the drag begins, so the first step covers the
    // whole distance and time since the press.
    const float dy = (point.y - last_.y) / CanvasScaleY(scroller_->gameObject);
    scroller_->ScrollBy(dy);
    const double dt = time - lastTime_;
    // Running average that halves the weight of older samples: from rest, steps at 100 and then
    // 200 units per second give 50, then 125. Near-zero time steps are left out, as they would
    // give huge speeds.
    if (dt > 1e-4) speed_ = speed_ * 0.5f + static_cast<float>(dy / dt) * 0.5f;
  }
  // Kept apart from lastTime_, which advances even when the finger rests; Up uses it to tell a
  // flick from a drag that stopped before release.
  if (point != last_) lastMoveTime_ = time;
  last_ = point;
  lastTime_ = time;
}

void PointerRouter::Up(Scene& scene, Vec2 point, double time) {
  Input& in = scene.input;
  in.pointerUp = true;
  in.pointerHeld = keyHeld_;
  in.pointerPosition = point;
  if (!down_) return;
  Move(scene, point, time);
  if (dragging_) {
    if (scroller_ && time - lastMoveTime_ < 0.08) scroller_->Fling(speed_);
  } else if (pressed_ && ClickableAt(scene, point) == pressed_ && Scene::IsClickable(pressed_)) {
    Scene::Click(pressed_);
  }
  Reset();
}

void PointerRouter::Wheel(Scene& scene, Vec2 point, float canvasUnits) {
  if (ScrollView* sv = ScrollViewAt(scene, point)) sv->ScrollBy(canvasUnits);
}

void PointerRouter::Cancel(Scene& scene) {
  Input& in = scene.input;
  // The release is signalled only if something was held. Nothing is clicked or flung.
  if (in.pointerHeld) in.pointerUp = true;
  in.pointerHeld = false;
  keyHeld_ = false;
  Reset();
}

void PointerRouter::Key(Scene& scene, std::string_view backendName, bool down, bool shift) {
  const std::string_view name = KeyName(backendName);
  Input& in = scene.input;
  if (down) in.keysDown.insert(shift && name == "Tab" ? "Shift+Tab" : std::string(name));
  if (name != kHoldKey) return;
  // keyHeld_ keeps a repeated key-down from counting as another touch. The release below does not
  // look at the focus ring, so a hold still ends if the ring appears meanwhile.
  if (down && !keyHeld_ && !scene.focusRing.shown) {
    // A finger that comes down where nothing is pressed.
    keyHeld_ = true;
    in.pointerDown = true;
    in.pointerHeld = true;
    in.touchesBegan++;
  } else if (!down && keyHeld_) {
    keyHeld_ = false;
    in.pointerUp = true;
    // A pointer press still in progress keeps the held flag set after the key is released.
    in.pointerHeld = down_;
  }
}

// The result views either a constant or the caller's own text, so it must not outlive the
// argument.
std::string_view PointerRouter::KeyName(std::string_view name) {
  static constexpr std::string_view kNames[][2] = {
      {"Return", "Enter"}, {"Keypad Enter", "Enter"}, {" ", "Space"}, {"ArrowUp", "Up"},
      {"ArrowDown", "Down"}, {"ArrowLeft", "Left"}, {"ArrowRight", "Right"}, {"Esc", "Escape"},
  };
  for (const auto& n : kNames)
    if (n[0] == name) return n[1];
  return name;
}

bool PointerRouter::Navigates(std::string_view name) {
  static constexpr std::string_view kKeys[] = {"Tab", "Up", "Down", "Left", "Right", "Enter", kHoldKey};
  const std::string_view key = KeyName(name);
  for (std::string_view k : kKeys)
    if (k == key) return true;
  return false;
}

// Leaves keyHeld_ alone, so lifting the finger does not end a key hold; Cancel clears that itself.
void PointerRouter::Reset() {
  widget_ = nullptr;
  down_ = false;
  dragging_ = false;
  pressed_ = nullptr;
  scroller_ = nullptr;
}

}  // namespace platform
