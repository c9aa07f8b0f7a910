#include "platform/components.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene.h"

namespace platform {

Ray Camera::ScreenPointToRay(Vec2 canvasPoint) const {
  const Vec2 p = scene().screen.CanvasToView(canvasPoint);
  const float nx = p.x / kReferenceWidth * 2.f - 1.f;
  const float ny = p.y / kReferenceHeight * 2.f - 1.f;
  const float th = std::tan(glm::radians(fieldOfView) * 0.5f);
  const Vec3 local = glm::normalize(Vec3(nx * th * aspect, ny * th, 1.f));
  return Ray{transform().position(), glm::normalize(transform().rotation() * local)};
}

std::optional<Vec2> Camera::WorldToScreenPoint(const Vec3& world) const {
  const glm::vec4 clip = ProjectionMatrix() * ViewMatrix() * glm::vec4(world, 1.f);
  if (clip.w <= 0) return std::nullopt;
  const float nx = clip.x / clip.w, ny = clip.y / clip.w;
  return scene().screen.ViewToCanvas({(nx + 1.f) * 0.5f * kReferenceWidth, (ny + 1.f) * 0.5f * kReferenceHeight});
}

Mat4 Camera::ViewMatrix() const {
  // World is left-handed with +z forward; GL looks down -z: mirror z after the inverse pose.
  const Mat4 pose = glm::translate(Mat4(1.f), transform().position()) * glm::mat4_cast(transform().rotation());
  return glm::scale(Mat4(1.f), Vec3(1, 1, -1)) * glm::inverse(pose);
}

Mat4 Camera::ProjectionMatrix() const {
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

void Animator::OnEnable() {
  params_.clear();
  Enter(controller ? controller->entryState : 0);
}

void Animator::Enter(int state) {
  state_ = state;
  t_ = 0;
  entering_ = true;
}

void Animator::Advance(float dt) {
  if (!controller) return;
  const int wanted = GetInteger("State");
  if (wanted != state_ && controller->Find(wanted)) Enter(wanted);
  const Clip* clip = controller->Find(state_);
  if (!clip) return;

  // Events fire as playback passes their time; a clip's start events fire as it is entered.
  const float from = entering_ ? -1.f : t_;
  entering_ = false;
  const float to = t_ + dt * speed;
  auto fire = [&](float lo, float hi) {
    for (const ClipEvent& e : clip->events)
      if (e.time > lo && e.time <= hi && onEvent) onEvent(e.code);
  };
  if (to < clip->duration) {
    fire(from, to);
    t_ = to;
    return;
  }
  fire(from, clip->duration);
  t_ = clip->duration;
  // An event at the end may have asked for another clip: it starts at the next update.
  const int after = GetInteger("State");
  if (clip->loop && (after == state_ || !controller->Find(after))) {
    Enter(state_);
    entering_ = false;
    const float rest = std::fmod(to - clip->duration, clip->duration);
    fire(-1.f, rest);
    t_ = rest;
  }
}

}  // namespace platform
