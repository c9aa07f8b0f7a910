/*
 * Draws the interface glyphs from baked outlines and turns UTF-8 text into positioned glyphs. Load
 * has to succeed before anything is measured, since Layout reaches the glyph table through Find.
 * Layout decodes the text, breaks it into lines and places the glyphs; FitOneLine and FitBox run
 * it at trial sizes and look only at the extents. Metrics stay in baked pixels throughout, and
 * Layout scales them by fontSize over the baked em. The placed glyphs point into the font's own
 * table, so a layout must not outlive the font or a second Load.
 */
#include "render/font.h"

#include <algorithm>

#include "render/font_data.h"
#include "render/glyph_field.h"

namespace render {

namespace fd = font_data;

std::vector<uint32_t> DecodeUtf8(std::string_view s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra;
    uint32_t cp;
    if (c < 0x80) {
      extra = 0, cp = c;
    } else if ((c >> 5) == 6) {
      extra = 1, cp = c & 0x1F;
    } else if ((c >> 4) == 14) {
      extra = 2, cp = c & 0x0F;
    } else if ((c >> 3) == 30) {
      extra = 3, cp = c & 0x07;
    } else {
      // A continuation byte without a lead, or a byte that can start no sequence.
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size()) {
        ok = false;
        break;
      }
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC, the
      // euro sign.
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      // Only the lead byte is dropped, so a valid character right after a cut sequence is still
      // decoded.
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

bool Font::Load(Atlas& atlas) {
  glyphs_.clear();
  glyphs_.reserve(fd::kGlyphCount);
  std::vector<uint8_t> bitmap;
  std::vector<OutlineVertex> outline;
  for (int i = 0; i < fd::kGlyphCount; ++i) {
    const fd::Glyph& g = fd::kGlyphs[i];
    GlyphInfo info;
    info.codepoint = g.codepoint;
    info.xoff = g.xoff;
    info.yoff = g.yoff;
    info.advance = g.advance;
    UnpackOutline(fd::kOutlines + g.outline, outline);
    bitmap.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
    DrawDistanceField(outline, fd::kScale, g.xoff, g.yoff, g.width, g.height, fd::kPad, bitmap.data());
    // The corrections were baked against this same drawing, so they must follow it, with the same
    // scale and pad.
    ApplyCorrections(fd::kFixes + g.fixes, bitmap.data());
    if (!atlas.Add(g.width, g.height, bitmap.data(), &info.rect)) return false;
    // Find's binary search relies on the baked table being in ascending codepoint order, which is
    // kept here.
    glyphs_.push_back(info);
  }
  return true;
}

const GlyphInfo* Font::Find(uint32_t cp) const {
  auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), cp,
                             [](const GlyphInfo& g, uint32_t c) { return g.codepoint < c; });
  if (it != glyphs_.end() && it->codepoint == cp) return &*it;
  // Ends the recursion when even '?' is lacking; callers must therefore handle null.
  if (cp == '?') return nullptr;
  return Find('?');
}

// Binary search over pairs ordered by first, then second codepoint; an unlisted pair gives 0. The
// amount is in baked pixels.
float Font::Kerning(uint32_t a, uint32_t b) const {
  const fd::Kern* end = fd::kKerns + fd::kKernCount;
  const fd::Kern* it = std::lower_bound(fd::kKerns, end, std::make_pair(a, b), [](const fd::Kern& k, auto key) {
    return k.first < key.first || (k.first == key.first && k.second < key.second);
  });
  return it != end && it->first == a && it->second == b ? it->amount : 0.f;
}

float Font::distanceRange() const { return static_cast<float>(fd::kPad); }
float Font::bakedEm() const { return fd::kEm; }

float TextLayout::width() const {
  float w = 0;
  for (float lw : lineWidths) w = std::max(w, lw);
  return w;
}

namespace {
// A line's height in ems, as Layout spaces lines.
const float kLinePerEm = (fd::kAscent - fd::kDescent + fd::kLineGap) / fd::kEm * 1.02f;
}  // namespace

TextLayout Font::Layout(std::string_view utf8, float fontSize, float maxWidth) const {
  TextLayout out;
  out.scale = fontSize / fd::kEm;
  out.lineHeight = (fd::kAscent - fd::kDescent + fd::kLineGap) * out.scale * 1.02f;
  const std::vector<uint32_t> cps = DecodeUtf8(utf8);
  const float s = out.scale;

  // Break into lines: at '\n', and before a word that would pass maxWidth.
  std::vector<std::vector<uint32_t>> lines(1);
  auto measure = [&](const std::vector<uint32_t>& line) {
    float w = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      const GlyphInfo* g = Find(line[i]);
      if (g) w += g->advance * s;
      if (i + 1 < line.size()) w += Kerning(line[i], line[i + 1]) * s;
    }
    return w;
  };
  size_t i = 0;
  while (i < cps.size()) {
    if (cps[i] == '\n') {
      lines.emplace_back();
      ++i;
      continue;
    }
    // The next word with the spaces before it.
    size_t j = i;
    while (j < cps.size() && cps[j] == ' ') ++j;
    while (j < cps.size() && cps[j] != ' ' && cps[j] != '\n') ++j;
    std::vector<uint32_t> candidate = lines.back();
    candidate.insert(candidate.end(), cps.begin() + i, cps.begin() + j);
    // A word too wide for an empty line stays there whole, so a line can exceed maxWidth.
    if (maxWidth > 0 && !lines.back().empty() && measure(candidate) > maxWidth) {
      lines.emplace_back();
      size_t k = i;
      while (k < j && cps[k] == ' ') ++k;  // a wrapped line starts at its word
      lines.back().insert(lines.back().end(), cps.begin() + k, cps.begin() + j);
    } else {
      lines.back() = std::move(candidate);
    }
    i = j;
  }

  const float ascent = fd::kAscent * s;
  for (size_t li = 0; li < lines.size(); ++li) {
    float x = 0;
    // The line height's excess over ascent minus descent is split evenly above and below. With
    // ascent 30, descent -10, no gap and scale 1, a line is 40.8 tall and the first baseline lies
    // at 30 + 0.4.
    const float baseline = out.lineHeight * static_cast<float>(li) + ascent + (out.lineHeight - (fd::kAscent - fd::kDescent) * s) * 0.5f;
    const auto& line = lines[li];
    for (size_t k = 0; k < line.size(); ++k) {
      const GlyphInfo* g = Find(line[k]);
      if (!g) continue;
      if (g->rect.w > 0)
        out.glyphs.push_back({g, x + g->xoff * s, baseline + g->yoff * s, static_cast<int>(li)});
      x += g->advance * s;
      if (k + 1 < line.size()) x += Kerning(line[k], line[k + 1]) * s;
    }
    // Trailing spaces do not count towards alignment.
    float w = x;
    for (size_t k = line.size(); k > 0 && line[k - 1] == ' '; --k) {
      const GlyphInfo* g = Find(' ');
      if (g) w -= g->advance * s;
    }
    out.lineWidths.push_back(std::max(0.f, w));
  }
  return out;
}

float Font::FitOneLine(std::string_view utf8, float fontSize, float maxWidth) const {
  if (maxWidth <= 0 || utf8.empty()) return fontSize;
  const float width = Layout(utf8, fontSize, 0).width();
  // Width grows in proportion to size: 500 wide at size 40 with 400 allowed gives 32, then 31.84
  // after the margin.
  return width > maxWidth ? fontSize * maxWidth / width * 0.995f : fontSize;
}

float Font::FitBox(std::string_view utf8, float fontSize, float least, float width, float height, bool oneLine) const {
  auto fits = [&](float size) {
    const TextLayout layout = Layout(utf8, size, oneLine ? 0.f : width);
    return layout.width() <= width * 1.001f && layout.height() <= height * 1.001f;
  };
  // No taller than one line fills the box: most texts fit at once.
  float hi = std::max(least, std::min(fontSize, height / kLinePerEm));
  if (fits(hi)) return hi;
  // From here on lo always fits and hi never does, so returning lo is enough. Between 16 and 48,
  // five halvings leave a gap of 1.
  if (!fits(least)) return 0;
  // Halving the range five times finds the size within a thirty-second of it.
  float lo = least;
  for (int i = 0; i < 5; ++i) {
    const float mid = (lo + hi) * 0.5f;
    (fits(mid) ? lo : hi) = mid;
  }
  return lo;
}

}  // namespace render
