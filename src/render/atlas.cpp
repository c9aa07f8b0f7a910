/*
 * Fills each shelf from left to right and opens the next one below its tallest image, never going
 * back to a closed shelf.
 */
#include "render/atlas.h"

#include <algorithm>
#include <cstring>

namespace render {

bool Atlas::Add(int w, int h, const uint8_t* pixels, AtlasRect* where) {
  constexpr int kGap = 1;  // keeps bilinear samples from reaching a neighbour
  if (w <= 0 || h <= 0) {
    *where = AtlasRect{0, 0, 0, 0};
    return true;
  }
  if (shelfX_ + w + kGap > width_) {
    shelfY_ += shelfH_ + kGap;
    shelfX_ = kGap;
    shelfH_ = 0;
  }
  // The second gap is the margin at the left edge: a 64-wide atlas takes images up to 62 wide.
  if (shelfY_ + h + kGap > height_ || w + 2 * kGap > width_) return false;
  for (int row = 0; row < h && pixels; ++row)
    std::memcpy(&pixels_[static_cast<size_t>(shelfY_ + row) * width_ + shelfX_], pixels + static_cast<size_t>(row) * w, w);
  *where = AtlasRect{shelfX_, shelfY_, w, h};
  shelfX_ += w + kGap;
  shelfH_ = std::max(shelfH_, h);
  return true;
}

}  // namespace render
