#pragma once
// The shortest decimal form of a float, for texts and JSON that a person reads back.
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {

// The double with the fewest significant digits that reads back as `f` in single precision,
// so that 0.7f shows as 0.7. Infinities and NaN are returned unchanged.
inline double ShortestDouble(float f) {
  if (!std::isfinite(f)) return f;
  char buf[32];
  for (int digits = 1; digits < 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
    if (std::strtof(buf, nullptr) == f) return std::strtod(buf, nullptr);
  }
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
  return std::strtod(buf, nullptr);
}

}  // namespace platform
