/*
 * Decodes a PNG into RGBA bytes and reduces parts of it to numbers a test can compare.
 * Measurements that take a region convert its fractions to pixels through Pixels, then scan that
 * box, keeping no state between calls. ColumnCounts output can go on to ColumnRuns, which
 * separates shapes standing side by side.
 */
#include "images.h"

#include <algorithm>
#include <cstdlib>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace shots {

namespace {
struct Box {
  int x0, y0, x1, y1;
};
// The box is half-open: x1 and y1 are excluded, so regions sharing an edge share no pixels.
// Products truncate, so 0.5 of 101 columns gives 50; clamping keeps the loops inside the image.
Box Pixels(const Image& img, Region r) {
  auto clampi = [](int v, int hi) { return std::clamp(v, 0, hi); };
  return {clampi(static_cast<int>(r.x0 * img.width), img.width), clampi(static_cast<int>(r.y0 * img.height), img.height),
          clampi(static_cast<int>(r.x1 * img.width), img.width), clampi(static_cast<int>(r.y1 * img.height), img.height)};
}
}  // namespace

Image Load(const std::string& path) {
  Image img;
  int w = 0, h = 0, n = 0;
  // The final 4 forces four channels whatever the file holds, matching the stride in Image::at.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) return img;
  img.width = w;
  img.height = h;
  img.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return img;
}

Blob Find(const Image& img, Region region, const std::function<bool(Rgb)>& match) {
  const Box b = Pixels(img, region);
  Blob out;
  double sx = 0, sy = 0;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x)
      if (match(img.at(x, y))) {
        ++out.count;
        sx += x;
        sy += y;
      }
  if (out.count) {
    out.cx = sx / out.count;
    out.cy = sy / out.count;
  }
  return out;
}

std::vector<int> ColumnCounts(const Image& img, Region region, const std::function<bool(Rgb)>& match) {
  const Box b = Pixels(img, region);
  // Sized to the whole image, so indices are image columns and those outside the region stay 0.
  std::vector<int> counts(img.width, 0);
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x)
      if (match(img.at(x, y))) counts[x]++;
  return counts;
}

std::vector<std::pair<int, int>> ColumnRuns(const std::vector<int>& counts, int minCount) {
  std::vector<std::pair<int, int>> runs;
  int start = -1;
  // Goes one past the end to close a run touching the last column: {0, 3, 4} with minCount 2 gives
  // {1, 2}.
  for (int x = 0; x <= static_cast<int>(counts.size()); ++x) {
    const bool on = x < static_cast<int>(counts.size()) && counts[x] >= minCount;
    if (on && start < 0) start = x;
    if (!on && start >= 0) {
      runs.push_back({start, x - 1});
      start = -1;
    }
  }
  return runs;
}

Rgb Mean(const Image& img, Region region) {
  const Box b = Pixels(img, region);
  long long r = 0, g = 0, bl = 0, n = 0;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x) {
      const Rgb p = img.at(x, y);
      r += p.r, g += p.g, bl += p.b, ++n;
    }
  if (!n) return {0, 0, 0};
  return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(bl / n)};
}

double ChangedFraction(const Image& a, const Image& b, Region region, int threshold) {
  // The box comes from a alone, so a smaller b would be read out of bounds.
  const Box box = Pixels(a, region);
  long long changed = 0, n = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      const Rgb p = a.at(x, y), q = b.at(x, y);
      if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > threshold) ++changed;
      ++n;
    }
  return n ? static_cast<double>(changed) / n : 0;
}

}  // namespace shots
