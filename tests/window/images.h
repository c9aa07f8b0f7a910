#pragma once
// Reading screenshots back and measuring what they show, for the window tests.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace shots {

struct Rgb {
  int r, g, b;
};

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  bool empty() const { return rgba.empty(); }
  Rgb at(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
};

// Loads a PNG; an empty image if it cannot be read.
Image Load(const std::string& path);

// A rectangle in fractions of the image (x0, y0 top left; y grows downwards).
struct Region {
  float x0, y0, x1, y1;
};

struct Blob {
  int count = 0;
  double cx = 0, cy = 0;  // centroid in pixels
};

// Count and centroid of the pixels in `region` that `match` accepts.
Blob Find(const Image& img, Region region, const std::function<bool(Rgb)>& match);
// For each column of `region`, how many of its pixels `match` accepts.
std::vector<int> ColumnCounts(const Image& img, Region region, const std::function<bool(Rgb)>& match);
// Runs of neighbouring columns with at least `minCount` matches: [first, last] pairs.
std::vector<std::pair<int, int>> ColumnRuns(const std::vector<int>& counts, int minCount);
// Mean colour of a region.
Rgb Mean(const Image& img, Region region);
// The part of a region's pixels whose colours differ between two images of the same size by
// more than `threshold` (sum of channel differences).
double ChangedFraction(const Image& a, const Image& b, Region region, int threshold);

}  // namespace shots
