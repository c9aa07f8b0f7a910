#pragma once
// The extents of what is drawn: a box in space, and a rectangle of drawable pixels.
#include <algorithm>

#include "platform/math.h"

namespace render {

// A box in some space; empty while lo > hi.
struct Box {
  platform::Vec3 lo{1e30f}, hi{-1e30f};
  void Add(platform::Vec3 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bool empty() const { return lo.x > hi.x; }
};

// A rectangle of drawable pixels, GL's convention (origin at the bottom left), half-open.
struct Rect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
  void Add(const Rect& r) {
    if (r.empty()) return;
    if (empty()) {
      *this = r;
      return;
    }
    x0 = std::min(x0, r.x0), y0 = std::min(y0, r.y0), x1 = std::max(x1, r.x1), y1 = std::max(y1, r.y1);
  }
  Rect Cut(const Rect& r) const {
    return {std::max(x0, r.x0), std::max(y0, r.y0), std::min(x1, r.x1), std::min(y1, r.y1)};
  }
  bool Meets(const Rect& r) const { return !Cut(r).empty(); }
  long area() const { return empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
};

}  // namespace render
