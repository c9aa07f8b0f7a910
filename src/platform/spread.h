#pragma once
// Spreading a part of the interface apart in height for a larger text size (Canvas::textScale),
// so that its texts have room to grow as they are drawn larger.
#include <vector>

#include "platform/object.h"
#include "platform/ui.h"

namespace platform {

// What lies under a root as designed: each object's height above its parent's centre and the
// height of the texts' boxes and of the shapes as wide as the root's width.
class Spread {
 public:
  bool taken() const { return !designed_.empty(); }
  // Takes the design of everything under `root` down to the first shape: what lies on a shape (a
  // button, a badge, a row's background) keeps its place on it. Shapes at least `wide` across grow
  // as tall as the texts do.
  void Take(Transform* root, float wide);
  // Each object stands `scale` times as far from its parent's centre in height as designed, and
  // the texts' boxes and the wide shapes are `scale` times as tall; 1 puts everything back.
  void Apply(float scale) const;

 private:
  struct Designed {
    Transform* transform;
    float y;
    Graphic* stretched;  // a text or a wide shape, or none
    float height;
  };
  std::vector<Designed> designed_;
};

// A card (a dialog's) that grows taller with the text size, its contents spread apart over it.
class StretchBox : public Component {
 public:
  void Stretch(float scale);

 private:
  Spread contents_;
  float height_ = 0;  // the card's own, as designed
};

}  // namespace platform
