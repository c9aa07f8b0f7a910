#pragma once
// Numeric rules of the game: round half to even, truncating and saturating conversions.
// A float-to-integer cast outside the target's range is undefined behaviour, so every
// conversion in the game goes through these.
#include <cmath>
#include <cstdint>
#include <limits>

namespace num {

// Nearest integer with halves to the even neighbour, as a float (no range change).
inline float RoundHalfEven(float v) { return std::nearbyint(v); }  // default FE_TONEAREST
inline double RoundHalfEven(double v) { return std::nearbyint(v); }

// Saturating conversion of a float to an integer type after truncation toward zero.
// NaN converts to 0.
template <typename I, typename F>
I SaturateTrunc(F v) {
  if (std::isnan(v)) return 0;
  F t = std::trunc(v);
  constexpr I lo = std::numeric_limits<I>::min();
  constexpr I hi = std::numeric_limits<I>::max();
  if (t <= static_cast<F>(lo)) return lo;
  if (t >= static_cast<F>(hi)) return hi;  // static_cast<F>(hi) rounds up to 2^N: >= is right
  return static_cast<I>(t);
}

// Nearest integer (halves to even), saturated to the type's range; NaN gives 0.
template <typename I, typename F>
I SaturateRound(F v) {
  if (std::isnan(v)) return 0;
  return SaturateTrunc<I>(RoundHalfEven(v));
}

inline int64_t TruncToInt64(float v) { return SaturateTrunc<int64_t>(v); }
inline int32_t RoundToInt32(float v) { return SaturateRound<int32_t>(v); }
inline int32_t RoundToInt32(double v) { return SaturateRound<int32_t>(v); }

// 32-bit addition that stops at the ends of the range instead of wrapping.
inline int32_t SaturatingAdd(int32_t a, int32_t b) {
  int64_t s = static_cast<int64_t>(a) + b;
  if (s > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (s < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(s);
}

// 64-bit addition that stops at the ends of the range instead of wrapping.
inline int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_add_overflow(a, b, &r))
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return r;
}

// 64-bit subtraction that stops at the ends of the range instead of wrapping.
inline int64_t SaturatingSub(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_sub_overflow(a, b, &r))
    return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return r;
}

}  // namespace num
