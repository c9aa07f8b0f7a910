#pragma once
// The interface font at run time: glyphs placed in the atlas, and text laid out in lines.
#include <cstdint>
#include <string_view>
#include <vector>

#include "render/atlas.h"

namespace render {

// A glyph at the baked size: its image in the atlas and metrics in baked pixels.
struct GlyphInfo {
  uint32_t codepoint = 0;
  AtlasRect rect;
  float xoff = 0, yoff = 0, advance = 0;
};

// One placed glyph of laid-out text, in units of the requested font size (em = fontSize),
// x right and y down from the top-left of the text block.
struct PlacedGlyph {
  const GlyphInfo* glyph;
  float x, y;  // top-left of the glyph's image
  int line;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  std::vector<float> lineWidths;
  float lineHeight = 0;  // per line
  float scale = 0;       // text pixels per baked pixel
  float width() const;
  float height() const { return lineHeight * static_cast<float>(lineWidths.size()); }
};

class Font {
 public:
  // Puts every baked glyph into the atlas; false if it did not fit.
  bool Load(Atlas& atlas);
  // The glyph of a codepoint, or of '?' when the font lacks it.
  const GlyphInfo* Find(uint32_t codepoint) const;
  float Kerning(uint32_t a, uint32_t b) const;
  // Lays out UTF-8 text at `fontSize` (the em size), wrapping at spaces to `maxWidth` when it is
  // above 0 and breaking at '\n'. Lines start at x 0; aligning them is the caller's.
  TextLayout Layout(std::string_view utf8, float fontSize, float maxWidth) const;
  // The size at which the text fits on one line of `maxWidth`: `fontSize` when it fits already,
  // otherwise a little under the size that fills the width exactly (so that the line does not
  // wrap again at that width).
  float FitOneLine(std::string_view utf8, float fontSize, float maxWidth) const;
  // The largest size up to `fontSize` at which the text fits a box of `width` by `height`:
  // wrapped to the width (on one line with `oneLine`), no line wider and the lines no taller
  // than the box; 0 when it does not fit even at `least`.
  float FitBox(std::string_view utf8, float fontSize, float least, float width, float height, bool oneLine) const;
  // Pixels of distance at the baked size that the atlas values span each side of the outline.
  float distanceRange() const;
  float bakedEm() const;

 private:
  std::vector<GlyphInfo> glyphs_;  // sorted by codepoint
};

// Decodes UTF-8 to codepoints; a malformed byte becomes U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view s);

}  // namespace render
