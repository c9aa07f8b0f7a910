#pragma once
// The interface font, baked at build time (font_bake.cpp): each glyph's metrics and outline, from
// which the game draws its signed-distance image as it starts (glyph_field.h), one byte a pixel,
// 128 + distance * 128 / kPad, the distance to the outline in pixels at the baked size, positive
// inside; and the few corrections that make each image exactly the one the baker made.
#include <cstdint>

namespace render::font_data {

struct Glyph {
  uint32_t codepoint;
  int16_t width, height;  // bitmap size, pixels (0 for a blank glyph)
  int16_t xoff, yoff;     // bitmap top-left from the pen position on the baseline, y down
  float advance;          // pen advance, pixels
  uint32_t outline;       // its packed outline in kOutlines
  uint32_t fixes;         // its corrections in kFixes
};

struct Kern {
  uint32_t first, second;
  float amount;  // pixels added to the advance between the pair
};

extern const int kPixelHeight;  // the size the glyphs were baked at (ascent - descent)
extern const int kPad;          // distance range each side of the outline, pixels
extern const float kScale;      // font units to pixels at the baked size
extern const float kAscent, kDescent, kLineGap;  // pixels at the baked size (descent negative)
extern const float kEm;         // the em square, pixels at the baked size
extern const Glyph kGlyphs[];   // sorted by codepoint
extern const int kGlyphCount;
extern const Kern kKerns[];     // sorted by (first, second)
extern const int kKernCount;
extern const unsigned char kOutlines[];
extern const unsigned char kFixes[];

}  // namespace render::font_data
