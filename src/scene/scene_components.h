#pragma once
// Components of the scene's own making: a world object that follows an interface panel's
// visibility, and the scrolling list of the upgrades panel.
#include "platform/components.h"
#include "platform/ui.h"

// Shows `companion` whenever this object becomes active in the scene and hides it whenever this
// object stops being active, or the other way round when `showWithThis` is false. Puts the 3D
// models of the character selection on and off screen with their panel, and takes the pick hint
// away once the selection's controls appear.
class CompanionObject : public platform::Component {
 public:
  platform::GameObject* companion = nullptr;
  bool showWithThis = true;
  void OnEnable() override;
  void OnDisable() override;
};

// A vertical list scrolled inside a clipping rectangle. The object carrying it is the viewport:
// a rectangle of `size` centred on the object. `content` is the list, a child of the viewport
// whose origin is the list's top edge; at offset 0 that edge is at the viewport's top, and the
// rows below it run down for `contentHeight`. Drawing clips the content to the viewport; input
// outside the viewport does not reach the content.
class ScrollArea : public platform::Component {
 public:
  platform::Transform* content = nullptr;
  platform::Vec2 size{0, 0};
  float contentHeight = 0;

  float offset() const { return offset_; }
  // The largest offset: the list's bottom at the viewport's bottom (0 when the list fits).
  float MaxOffset() const;
  // Moves the list up by `dy` canvas units (down for a negative `dy`), within 0..MaxOffset().
  void ScrollBy(float dy);
  void ScrollTo(float offset);
  // Whether a point of the canvas (reference units, origin at the canvas centre) is inside.
  bool Contains(platform::Vec2 canvasPoint) const;

 private:
  float offset_ = 0;
};
