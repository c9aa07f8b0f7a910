#pragma once
// One single-channel texture of signed-distance images (the font's glyphs and the icons), packed
// in shelves on the CPU and uploaded once.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace render {

struct AtlasRect {
  int x = 0, y = 0, w = 0, h = 0;
};

class Atlas {
 public:
  Atlas(int width, int height) : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

  // Copies a w x h image (rows top to bottom) into free space; false when full. Null `pixels`
  // only takes the space, left empty to be filled later.
  bool Add(int w, int h, const uint8_t* pixels, AtlasRect* where);
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
  int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
};

}  // namespace render
