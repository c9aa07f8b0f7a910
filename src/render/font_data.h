#pragma once
// The interface font, baked at build time into signed-distance glyph bitmaps (font_bake.cpp):
// one byte a pixel, 128 + distance * 128 / kPad, the distance to the outline in pixels at the
// baked size, positive inside. kBitmaps holds each glyph's first row as it is and every further
// row as its bytewise difference (mod 256) from the row above: a distance field changes
// smoothly, so the differences repeat and the page compresses them to far fewer bytes.
#include <cstdint>

namespace render::font_data {

struct Glyph {
  uint32_t codepoint;
  int16_t width, height;  // bitmap size, pixels (0 for a blank glyph)
  int16_t xoff, yoff;     // bitmap top-left from the pen position on the baseline, y down
  float advance;          // pen advance, pixels
  uint32_t offset;        // first byte in kBitmaps
};

struct Kern {
  uint32_t first, second;
  float amount;  // pixels added to the advance between the pair
};

extern const int kPixelHeight;  // the size the glyphs were baked at (ascent - descent)
extern const int kPad;          // distance range each side of the outline, pixels
extern const float kAscent, kDescent, kLineGap;  // pixels at the baked size (descent negative)
extern const float kEm;         // the em square, pixels at the baked size
extern const Glyph kGlyphs[];   // sorted by codepoint
extern const int kGlyphCount;
extern const Kern kKerns[];     // sorted by (first, second)
extern const int kKernCount;
extern const unsigned char kBitmaps[];

}  // namespace render::font_data
