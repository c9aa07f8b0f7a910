// The font the game draws from outlines as it starts: every glyph image is exactly the one
// stb_truetype makes of the font file, and the drawing alone comes close enough that the
// corrections stay few.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#define STB_TRUETYPE_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "render/atlas.h"
#include "render/font.h"
#include "render/font_data.h"
#include "render/glyph_field.h"

namespace {

namespace fd = render::font_data;

// Keeps the font file's bytes beside `info`, which points into them, so the bytes must live
// unchanged for as long as `info` is used.
struct FontFile {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  float scale = 0;

  FontFile() {
    std::ifstream in(TUMBLE_FONT_FILE, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that is missing, empty or rejected leaves `scale` at 0. Both tests assert on that
    // before they use `info`, which is not set up then.
    if (bytes.empty() || !stbtt_InitFont(&info, bytes.data(), 0)) return;
    scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(fd::kPixelHeight));
  }

  // stb_truetype's distance field of a glyph, empty for a blank one.
  std::vector<uint8_t> Field(uint32_t codepoint, int* w, int* h, int* xoff, int* yoff) const {
    *w = *h = *xoff = *yoff = 0;
    // The outline's edge is 128 and each pixel of distance counts 128 / kPad, so the value reaches
    // 0 exactly kPad pixels outside: 128 - kPad * (128 / kPad) = 0.
    unsigned char* sdf = stbtt_GetCodepointSDF(&info, scale, static_cast<int>(codepoint), fd::kPad, 128,
                                               128.f / fd::kPad, w, h, xoff, yoff);
    // A glyph without an outline, such as the space, gives null, and the sizes stay at the zeros
    // set above.
    if (!sdf) return {};
    std::vector<uint8_t> out(sdf, sdf + static_cast<size_t>(*w) * *h);
    stbtt_FreeSDF(sdf, nullptr);
    return out;
  }

  // The vertices stay in the font's unscaled units; `scale` is applied only when drawing.
  std::vector<render::OutlineVertex> Outline(uint32_t codepoint) const {
    stbtt_vertex* v = nullptr;
    const int n = stbtt_GetCodepointShape(&info, static_cast<int>(codepoint), &v);
    std::vector<render::OutlineVertex> out;
    // The cast needs OutlineVertex::Kind to number its kinds as stb_truetype does. A blank glyph
    // has n = 0 and gives an empty outline.
    for (int i = 0; i < n; ++i)
      out.push_back({static_cast<render::OutlineVertex::Kind>(v[i].type), v[i].x, v[i].y, v[i].cx, v[i].cy});
    stbtt_FreeShape(&info, v);
    return out;
  }
};

TEST(GlyphField, EveryGlyphInTheAtlasIsTheFontsOwnDistanceField) {
  const FontFile font;
  ASSERT_GT(font.scale, 0) << TUMBLE_FONT_FILE;
  EXPECT_EQ(font.scale, fd::kScale);
  render::Atlas atlas{1024, 1024};
  render::Font loaded;
  ASSERT_TRUE(loaded.Load(atlas));
  for (int i = 0; i < fd::kGlyphCount; ++i) {
    const uint32_t cp = fd::kGlyphs[i].codepoint;
    int w, h, xoff, yoff;
    const std::vector<uint8_t> want = font.Field(cp, &w, &h, &xoff, &yoff);
    const render::GlyphInfo* glyph = loaded.Find(cp);
    ASSERT_NE(glyph, nullptr) << cp;
    // The sizes must agree before the pixel loop, which uses `w` and `h` to index both the atlas
    // and `want`.
    ASSERT_EQ(glyph->rect.w, w) << cp;
    ASSERT_EQ(glyph->rect.h, h) << cp;
    EXPECT_EQ(glyph->xoff, xoff) << cp;
    EXPECT_EQ(glyph->yoff, yoff) << cp;
    // Counted per glyph, so a bad one reports a single failure instead of one per pixel.
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        wrong += atlas.pixels()[static_cast<size_t>(glyph->rect.y + y) * atlas.width() + glyph->rect.x + x] !=
                 want[static_cast<size_t>(y) * w + x];
    EXPECT_EQ(wrong, 0) << "U+" << std::hex << cp;
  }
}

TEST(GlyphField, OutlinesReadBackAsPackedAndTheDrawingNeedsFewCorrections) {
  const FontFile font;
  ASSERT_GT(font.scale, 0) << TUMBLE_FONT_FILE;
  size_t pixels = 0, corrected = 0;
  std::vector<uint8_t> packed, drawn;
  std::vector<render::OutlineVertex> back;
  for (int i = 0; i < fd::kGlyphCount; ++i) {
    const uint32_t cp = fd::kGlyphs[i].codepoint;
    const std::vector<render::OutlineVertex> outline = font.Outline(cp);
    packed.clear();
    render::PackOutline(outline, packed);
    packed.push_back(0xA5);  // whatever follows stays unread
    // The end returned must be the extra byte's position: 20 packed bytes make a size of 21, and
    // reading must stop at offset 20.
    ASSERT_EQ(render::UnpackOutline(packed.data(), back), packed.data() + packed.size() - 1) << cp;
    ASSERT_EQ(back.size(), outline.size()) << cp;
    for (size_t k = 0; k < outline.size(); ++k) {
      const render::OutlineVertex &a = outline[k], &b = back[k];
      // Control points are compared for curves only; other kinds do not use them.
      EXPECT_TRUE(a.kind == b.kind && a.x == b.x && a.y == b.y &&
                  (a.kind != render::OutlineVertex::Curve || (a.cx == b.cx && a.cy == b.cy)))
          << "U+" << std::hex << cp << " vertex " << std::dec << k;
    }
    int w, h, xoff, yoff;
    const std::vector<uint8_t> want = font.Field(cp, &w, &h, &xoff, &yoff);
    drawn.assign(want.size(), 0);
    // Takes stb_truetype's offsets and size, so both fields cover the same pixel grid and can
    // differ only in values.
    render::DrawDistanceField(outline, font.scale, xoff, yoff, w, h, fd::kPad, drawn.data());
    for (size_t p = 0; p < want.size(); ++p) corrected += drawn[p] != want[p];
    pixels += want.size();
  }
  // Fewer than one pixel in a hundred may differ: of 100000, 999 pass and 1000 fail.
  EXPECT_LT(corrected * 100, pixels) << corrected << " of " << pixels << " pixels differ";
}

}  // namespace
