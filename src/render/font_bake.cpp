// Build-time tool: bakes a TrueType font into C++ source: each glyph's metrics, its outline and
// the corrections that make the distance field the game draws from it (glyph_field.h) exactly
// the one stb_truetype makes. Compiled on its own with glyph_field.cpp and TUMBLE_FONT_BAKE_TOOL
// defined (cmake/render_assets.cmake); in the game's own build this file is empty.
//   font_bake FONT.ttf OUT.cpp PIXEL_HEIGHT PAD [CODEPOINTS]
// CODEPOINTS: comma-separated ranges such as 32-126,160-255,8364; the default covers ASCII,
// Latin-1 and the few extra marks the game's texts and cultures use.
#ifdef TUMBLE_FONT_BAKE_TOOL

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "render/glyph_field.h"

namespace {

std::vector<int> ParseRanges(const std::string& text) {
  std::vector<int> out;
  std::stringstream ss(text);
  std::string part;
  while (std::getline(ss, part, ',')) {
    if (part.empty()) continue;
    const size_t dash = part.find('-');
    const int lo = std::stoi(part.substr(0, dash));
    const int hi = dash == std::string::npos ? lo : std::stoi(part.substr(dash + 1));
    for (int c = lo; c <= hi; ++c) out.push_back(c);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// A float as a C++ literal.
std::string F(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4ff", v);
  return buf;
}

// A float as a C++ literal of exactly its value.
std::string Exact(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%af", v);
  return buf;
}

// Bytes as C++ string literals, 40 to a line.
std::string Bytes(const std::vector<uint8_t>& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % 40 == 0) out += i ? "\"\n\"" : "\"";
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\%03o", bytes[i]);
    out += buf;
  }
  return (bytes.empty() ? "\"" : out) + "\"\n";
}

std::vector<render::OutlineVertex> Outline(const stbtt_fontinfo& font, int codepoint) {
  stbtt_vertex* v = nullptr;
  const int n = stbtt_GetCodepointShape(&font, codepoint, &v);
  std::vector<render::OutlineVertex> out;
  for (int i = 0; i < n; ++i) {
    if (v[i].type != STBTT_vmove && v[i].type != STBTT_vline && v[i].type != STBTT_vcurve) {
      std::fprintf(stderr, "font_bake: U+%04X has a cubic curve; only TrueType outlines are supported\n", codepoint);
      std::exit(1);
    }
    out.push_back({static_cast<render::OutlineVertex::Kind>(v[i].type), v[i].x, v[i].y, v[i].cx, v[i].cy});
  }
  stbtt_FreeShape(&font, v);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: font_bake FONT.ttf OUT.cpp PIXEL_HEIGHT PAD [CODEPOINTS]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "font_bake: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const int pixelHeight = std::atoi(argv[3]);
  const int pad = std::atoi(argv[4]);
  const std::string ranges =
      argc > 5 ? argv[5] : "32-126,160-255,286-287,304-305,338-339,350-351,8211-8212,8216-8217,8220-8221,8226,"
                           "8230,8364,8722";
  stbtt_fontinfo font;
  if (!stbtt_InitFont(&font, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    std::fprintf(stderr, "font_bake: %s is not a TrueType font\n", argv[1]);
    return 1;
  }
  const float scale = stbtt_ScaleForPixelHeight(&font, static_cast<float>(pixelHeight));
  int ascent, descent, lineGap;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
  const int unitsPerEm = ttUSHORT(font.data + font.head + 18);

  std::vector<int> cps;
  for (int c : ParseRanges(ranges))
    if (stbtt_FindGlyphIndex(&font, c) != 0 || c == 32) cps.push_back(c);

  std::ostringstream glyphs;
  std::vector<uint8_t> outlines, fixes, drawn;
  for (int c : cps) {
    int w = 0, h = 0, xo = 0, yo = 0;
    unsigned char* sdf = stbtt_GetCodepointSDF(&font, scale, c, pad, 128, 128.f / pad, &w, &h, &xo, &yo);
    int adv, lsb;
    stbtt_GetCodepointHMetrics(&font, c, &adv, &lsb);
    glyphs << "    {" << c << ", " << (sdf ? w : 0) << ", " << (sdf ? h : 0) << ", " << xo << ", " << yo << ", "
           << F(adv * scale) << ", " << outlines.size() << ", " << fixes.size() << "},\n";
    // Drawn from the packed outline, as the game will.
    const size_t at = outlines.size();
    render::PackOutline(sdf ? Outline(font, c) : std::vector<render::OutlineVertex>{}, outlines);
    std::vector<render::OutlineVertex> outline;
    render::UnpackOutline(outlines.data() + at, outline);
    drawn.assign(static_cast<size_t>(w) * h, 0);
    if (sdf) render::DrawDistanceField(outline, scale, xo, yo, w, h, pad, drawn.data());
    render::PackCorrections(drawn.data(), sdf, sdf ? drawn.size() : 0, fixes);
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
  }

  std::ostringstream kerns;
  int kernCount = 0;
  for (int a : cps) {
    if (a > 126) continue;
    for (int b : cps) {
      if (b > 126) continue;
      const int k = stbtt_GetCodepointKernAdvance(&font, a, b);
      if (k == 0) continue;
      kerns << "    {" << a << ", " << b << ", " << F(k * scale) << "},\n";
      ++kernCount;
    }
  }
  if (kernCount == 0) kerns << "    {0, 0, 0.0f},\n";

  std::ofstream out(argv[2]);
  out << "// Generated by font_bake from " << argv[1] << "; do not edit.\n"
      << "#include \"render/font_data.h\"\n\n"
      << "namespace render::font_data {\n\n"
      << "const int kPixelHeight = " << pixelHeight << ";\n"
      << "const int kPad = " << pad << ";\n"
      << "const float kScale = " << Exact(scale) << ";\n"
      << "const float kAscent = " << F(ascent * scale) << ";\n"
      << "const float kDescent = " << F(descent * scale) << ";\n"
      << "const float kLineGap = " << F(lineGap * scale) << ";\n"
      << "const float kEm = " << F(unitsPerEm * scale) << ";\n"
      << "const int kGlyphCount = " << cps.size() << ";\n"
      << "const int kKernCount = " << kernCount << ";\n"
      << "const Glyph kGlyphs[] = {\n" << glyphs.str() << "};\n"
      << "const Kern kKerns[] = {\n" << kerns.str() << "};\n"
      << "const unsigned char kOutlines[] =\n" << Bytes(outlines) << ";\n"
      << "const unsigned char kFixes[] =\n" << Bytes(fixes) << ";\n\n"
      << "}  // namespace render::font_data\n";
  if (!out) {
    std::fprintf(stderr, "font_bake: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}

#endif  // TUMBLE_FONT_BAKE_TOOL
