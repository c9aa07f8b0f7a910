#include "interface/feedback.h"

#include <algorithm>
#include <cmath>

#include "economy/economy_tables.h"
#include "economy/xp_manager.h"
#include "interface/effects.h"
#include "interface/game_settings.h"
#include "interface/ui_manager.h"
#include "performance/camera_follow_player.h"
#include "performance/power_manager.h"
#include "platform/scene.h"

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

Feedback* Feedback::instance = nullptr;

namespace {

constexpr Color kIncomeColor{0.55f, 0.92f, 1.0f, 1};    // the energy icon's blue, lighter
constexpr Color kPurchaseColor{1.0f, 0.86f, 0.35f, 1};  // gold
constexpr float kPunchSeconds = 0.25f;
constexpr float kPunchAmount = 0.12f;
constexpr float kShakeAmplitude = 18;  // canvas units
constexpr float kShakeHertz = 14;
// Where a credit rises from: above the gymnast's head, in world units over its feet.
constexpr float kHeadHeight = 1.0f;
// How wide a rising text's ink is, per character, in ems (a sign, digits and a unit letter are
// narrower), and the gap it keeps under what stands over it; canvas units.
constexpr float kInkPerCharacter = 0.62f;
constexpr float kOverheadGap = 8;

// A canvas rectangle (origin at the canvas centre), empty until something is added.
struct Extent {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  bool empty() const { return x0 > x1; }
};

// The scale an object's parents draw it at.
Vec2 Scale(const platform::Transform* t) {
  Vec2 s(1, 1);
  for (; t && !t->gameObject->GetComponent<platform::Canvas>(); t = t->parent())
    s *= Vec2(t->localScale.x, t->localScale.y);
  return s;
}

// Grows `e` by the graphics of `obj` and of its children, where shown; `scale` is what its
// parents draw it at.
void AddExtent(const GameObject* obj, Vec2 scale, Extent& e) {
  if (!obj->activeInHierarchy()) return;
  scale *= Vec2(obj->transform.localScale.x, obj->transform.localScale.y);
  if (const auto* g = obj->GetComponent<platform::Graphic>(); g && g->enabled()) {
    const Vec2 c = platform::Scene::CanvasPosition(obj), half = glm::abs(g->size * scale) * 0.5f;
    e.x0 = std::min(e.x0, c.x - half.x), e.x1 = std::max(e.x1, c.x + half.x);
    e.y0 = std::min(e.y0, c.y - half.y), e.y1 = std::max(e.y1, c.y + half.y);
  }
  for (const platform::Transform* child : obj->transform.children()) AddExtent(child->gameObject, scale, e);
}

// Buttons that already animate their own scale are left to it.
bool AnimatesItself(const GameObject* obj) {
  return obj->GetComponent<AnimateButton>() || obj->GetComponent<Tween_Button>();
}

// "1:05": minutes and seconds, rounded up to the next second.
std::string TimeLeft(float seconds) {
  // 64.2 seconds become 65 and show as "1:05"; a timer past its end shows "0:00" rather than a
  // negative time.
  const int s = std::max(0, static_cast<int>(std::ceil(seconds)));
  const int sec = s % 60;
  return std::to_string(s / 60) + (sec < 10 ? ":0" : ":") + std::to_string(sec);
}

// The canvas point (origin at the centre) at which the main camera shows a world point.
bool CanvasPointOf(const platform::Scene& scene, Vec3 world, Vec2* out) {
  const platform::Camera* cam = scene.mainCamera;
  if (!cam) return false;
  const glm::vec4 clip = cam->ProjectionMatrix() * cam->ViewMatrix() * glm::vec4(world, 1);
  // With w at or below zero the point is not in front of the camera, and dividing by it would give
  // a false position.
  if (clip.w <= 0) return false;
  const Vec2 view{(clip.x / clip.w + 1) * platform::kReferenceWidth / 2,
                  (clip.y / clip.w + 1) * platform::kReferenceHeight / 2};
  *out = scene.screen.ViewToCanvas(view) - Vec2(platform::kReferenceWidth / 2, platform::kReferenceHeight / 2);
  return true;
}

}  // namespace

void Feedback::Awake() { instance = this; }

void Feedback::OnDestroy() {
  // Clears the pointer only while it is still this one, so a newer Feedback that has taken over
  // stays registered.
  if (instance == this) instance = nullptr;
}

GameObject* Feedback::Rise(Vec2 at, const std::string& text, Color color, bool underOverhead) {
  if (!risingLayer || GameSettings::Calm()) return nullptr;
  GameObject* obj = scene().CreateObject("Feedback_Rising", risingLayer);
  obj->layer = risingLayer->layer;
  obj->transform.localPosition = Vec3(at, 0);
  auto* label = obj->AddComponent<platform::Text>();
  label->text = text;
  label->fontSize = risingFontSize;
  label->bold = true;
  label->color = color;
  label->size = {600, risingFontSize * 1.4f};
  obj->AddComponent<XPText>();  // drifts upward
  rising_.push_back({obj, label, 0, underOverhead});
  if (underOverhead) KeepUnderOverhead(rising_.back());
  return obj;
}

std::vector<platform::Text*> Feedback::RisingTexts() const {
  std::vector<platform::Text*> out;
  for (const Rising& r : rising_) out.push_back(r.text);
  return out;
}

bool Feedback::Shaking(const GameObject* obj) const {
  return std::any_of(shakes_.begin(), shakes_.end(), [&](const Shake& s) { return s.target == &obj->transform; });
}

void Feedback::Pressed(GameObject* button) {
  if (!button || AnimatesItself(button) || GameSettings::Calm()) return;
  platform::Transform* t = &button->transform;
  auto it = std::find_if(punches_.begin(), punches_.end(), [&](const Punch& p) { return p.target == t; });
  if (it != punches_.end()) {
    it->age = 0;  // punched again: start over from the same rest scale
    return;
  }
  // The rest scale is read only when no punch is running on this button. Read in mid-punch, at
  // 1.096 say, it would become the scale the button returns to, and quick presses would make it
  // grow.
  punches_.push_back({t, t->localScale, 0});
}

void Feedback::Refused(GameObject* button) {
  if (!button) return;
  platform::Transform* t = &button->transform;
  auto it = std::find_if(shakes_.begin(), shakes_.end(), [&](const Shake& s) { return s.target == t; });
  if (it != shakes_.end()) {
    it->age = 0;
    return;
  }
  // The rest x is likewise read only when no shake is running, so repeated refusals cannot shift
  // the button sideways.
  shakes_.push_back({t, t->localPosition.x, 0});
}

void Feedback::Purchased(GameObject* button, const std::string& text) {
  if (!button) return;
  Pressed(button);
  float top = 0;
  // Starts the text half the graphic's height above the button's position, or at the position
  // itself when there is no Graphic.
  if (auto* g = button->GetComponent<platform::Graphic>()) top = g->size.y * 0.5f;
  Rise(platform::Scene::CanvasPosition(button) + Vec2(0, top), text, kPurchaseColor);
}

void Feedback::Credited(int64_t amount) {
  if (amount <= 0 || !UIManager::instance) return;
  const platform::Scene& s = scene();
  const auto* follow = s.mainCamera ? s.mainCamera->gameObject->GetComponent<CameraFollowPlayer>() : nullptr;
  if (!follow || !follow->target) return;
  Vec2 at;
  if (!CanvasPointOf(s, follow->target->position() + Vec3(0, kHeadHeight, 0), &at)) return;
  Rise(at, "+" + UIManager::instance->ValueFormat(amount), kIncomeColor, true);
}

void Feedback::KeepUnderOverhead(const Rising& r) const {
  const Vec2 at = platform::Scene::CanvasPosition(r.obj);
  const float halfWidth = kInkPerCharacter * r.text->fontSize * static_cast<float>(r.text->text.size()) * 0.5f;
  const float halfHeight = r.text->size.y * 0.5f;
  std::vector<Extent> above;
  for (const GameObject* o : overhead) {
    Extent e;
    AddExtent(o, Scale(o->transform.parent()), e);
    if (!e.empty() && e.x1 > at.x - halfWidth && e.x0 < at.x + halfWidth) above.push_back(e);
  }
  // Down under each one it meets, until it meets none.
  float top = at.y + halfHeight;
  for (bool moved = true; moved;) {
    moved = false;
    for (const Extent& e : above)
      if (e.y0 - kOverheadGap < top && e.y1 > top - 2 * halfHeight) top = e.y0 - kOverheadGap, moved = true;
  }
  // The layer stands at the canvas centre unscaled: canvas and local units agree.
  r.obj->transform.localPosition.y += top - (at.y + halfHeight);
}

void Feedback::Update() {
  const float dt = scene().time.deltaTime;
  for (auto it = rising_.begin(); it != rising_.end();) {
    it->age += dt;
    if (it->age >= kRisingSeconds) {
      scene().Destroy(it->obj);
      it = rising_.erase(it);
      continue;
    }
    // Full strength for the first half, then fading out.
    const float fade = std::clamp(2 * (1 - it->age / kRisingSeconds), 0.f, 1.f);
    it->text->color.a = fade;
    if (it->underOverhead) KeepUnderOverhead(*it);
    ++it;
  }
  for (auto it = shakes_.begin(); it != shakes_.end();) {
    it->age += dt;
    if (it->age >= kShakeSeconds) {
      it->target->localPosition.x = it->baseX;
      it = shakes_.erase(it);
      continue;
    }
    const float k = 1 - it->age / kShakeSeconds;
    it->target->localPosition.x = it->baseX + kShakeAmplitude * k * std::sin(it->age * kShakeHertz * 6.2831853f);
    ++it;
  }
  for (auto it = punches_.begin(); it != punches_.end();) {
    it->age += dt;
    if (it->age >= kPunchSeconds) {
      it->target->localScale = it->baseScale;
      it = punches_.erase(it);
      continue;
    }
    // Out and back once, with a small overshoot.
    const float u = it->age / kPunchSeconds;
    const float s = 1 + kPunchAmount * std::sin(u * 3.1415927f) * (1 - 0.4f * u);
    it->target->localScale = it->baseScale * s;
    ++it;
  }
  UpdateBadges();
  UpdateBurnoutNotice();
}

void Feedback::UpdateBadges() {
  XPManager* xp = XPManager::instance;
  if (!xp || badges.empty()) return;
  int shown = 0;
  for (size_t i = 0; i < badges.size(); ++i)
    if (xp->BoostActive(static_cast<int>(i) + 1)) ++shown;
  int slot = 0;
  for (size_t i = 0; i < badges.size(); ++i) {
    const int boost = static_cast<int>(i) + 1;
    const bool on = xp->BoostActive(boost);
    if (badges[i]->activeSelf() != on) badges[i]->SetActive(on);
    if (!on) continue;
    // Centres the shown badges without gaps, which is why they are counted first: at a spacing of
    // 200, two stand at -100 and 100, three at -200, 0 and 200.
    badges[i]->transform.localPosition.x = (static_cast<float>(slot) - (shown - 1) * 0.5f) * badgeSpacing;
    ++slot;
    const BoostEconomy* e = FindBoostEconomy(boost);
    if (i < badgeTimes.size() && e) {
      const std::string left = TimeLeft(e->duration - xp->BoostTimer(boost));
      if (badgeTimes[i]->text != left) badgeTimes[i]->text = left;
    }
  }
}

void Feedback::UpdateBurnoutNotice() {
  PowerManager* power = PowerManager::instance;
  if (!power || !burnoutNotice) return;
  // The cooldown alone is not enough: while the meter is hidden, so is the notice.
  const bool on = power->cooldown && power->powerMeter && power->powerMeter->activeInHierarchy();
  if (burnoutNotice->activeSelf() != on) burnoutNotice->SetActive(on);
  if (!on || !burnoutText || !power->countdownText) return;
  // The countdown the meter shows, in words.
  const std::string text = "Burned out \u2014 " + power->countdownText->text + " s";
  if (burnoutText->text != text) burnoutText->text = text;
}
