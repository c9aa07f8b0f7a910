#pragma once
// Glyph outlines in a packed form, and the signed-distance images drawn from them. The font
// baker (font_bake.cpp, at build time) packs each glyph's outline; the game draws the images
// from the outlines as it starts, which is far smaller to ship than the images themselves.
// Self-contained (the standard library only), as the baker builds it with the host compiler.
//
// The arithmetic is single precision, plain IEEE operations and square roots only, in a fixed
// order: every compiler and machine draws the same bytes, so the baker can store, next to each
// outline, the few corrections that make the image exactly the one it baked.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace render {

// One vertex of an outline in font units, y up: a move starts a contour, a line or a curve
// (quadratic, through the control point cx, cy) ends at x, y. (HalfwayCurve is only packed: a
// curve that ends halfway between its control point and the next curve's.)
struct OutlineVertex {
  enum Kind : uint8_t { Move = 1, Line = 2, Curve = 3, HalfwayCurve = 4 };
  Kind kind;
  int16_t x, y, cx, cy;
};

// Appends the packed form of `vertices` to `out`: their count, their kinds, then their points'
// x and then y as zigzag varints, each relative to the point before.
void PackOutline(const std::vector<OutlineVertex>& vertices, std::vector<uint8_t>& out);
// Reads one packed outline at `data`; returns the byte after it.
const uint8_t* UnpackOutline(const uint8_t* data, std::vector<OutlineVertex>& vertices);

// The image of an outline scaled by `scale` (font units to pixels), w x h pixels whose top left
// is (xoff, yoff) pixels from the origin, y down: each pixel 128 + distance * 128 / pad from
// its centre to the outline, positive inside, truncated to 0..255.
void DrawDistanceField(const std::vector<OutlineVertex>& vertices, float scale, int xoff, int yoff, int w, int h,
                       int pad, uint8_t* pixels);

// Appends the corrections that turn `drawn` into `wanted` (both n pixels) to `out`: their
// count, then for each the pixels skipped before it and the difference (mod 256).
void PackCorrections(const uint8_t* drawn, const uint8_t* wanted, size_t n, std::vector<uint8_t>& out);
// Applies the corrections at `data` to `pixels`; returns the byte after them.
const uint8_t* ApplyCorrections(const uint8_t* data, uint8_t* pixels);

}  // namespace render
