#include "scene/scene_components.h"

#include <algorithm>
#include <cmath>

#include "platform/scene.h"

void CompanionObject::OnEnable() {
  if (companion) companion->SetActive(showWithThis);
}

void CompanionObject::OnDisable() {
  if (companion) companion->SetActive(!showWithThis);
}

float ScrollArea::MaxOffset() const { return std::max(0.f, contentHeight - size.y); }

void ScrollArea::ScrollTo(float offset) {
  offset_ = std::clamp(offset, 0.f, MaxOffset());
  if (content) content->localPosition.y = size.y * 0.5f + offset_;
}

void ScrollArea::ScrollBy(float dy) { ScrollTo(offset_ + dy); }

bool ScrollArea::Contains(platform::Vec2 canvasPoint) const {
  const platform::Vec2 centre = platform::Scene::CanvasPosition(gameObject);
  return std::fabs(canvasPoint.x - centre.x) <= size.x * 0.5f && std::fabs(canvasPoint.y - centre.y) <= size.y * 0.5f;
}
