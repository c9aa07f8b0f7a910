/*
 * Pins the edge behaviour of the numeric helpers and of the seeded generator with hand-picked
 * inputs. The conversion tests run tables or single values through rounding, truncation and
 * addition, and look at halves, at the ends of the 32-bit and 64-bit ranges, and at infinities and
 * NaN. The generator tests draw from fixed seeds, so a failure repeats on each run. No state is
 * shared between tests beyond the constants at the top.
 */
#include "platform/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <set>

#include "platform/random.h"

namespace {

constexpr int32_t kI32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t kI32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kI64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kI64Min = std::numeric_limits<int64_t>::min();
constexpr float kNaNf = std::numeric_limits<float>::quiet_NaN();
constexpr float kInff = std::numeric_limits<float>::infinity();

TEST(Numeric, RoundHalfEvenSendsHalvesToTheEvenNeighbour) {
  // 2.4999998f and 2.5000002f are the floats next to 2.5, so only an exact half may take the even
  // rule. 8388609 is 2^23 + 1, where floats are already whole numbers and must come back
  // unchanged. The comparison treats -0 and 0 as equal, so the sign of a zero result is not
  // pinned.
  const struct {
    float in, out;
  } cases[] = {{0.5f, 0},   {1.5f, 2},   {2.5f, 2},       {3.5f, 4},       {-0.5f, 0},
               {-1.5f, -2}, {-2.5f, -2}, {2.4999998f, 2}, {2.5000002f, 3}, {8388609.f, 8388609.f}};
  for (const auto& c : cases) {
    EXPECT_EQ(num::RoundHalfEven(c.in), c.out) << c.in;
    // Widening a float to double is exact, so one table serves both overloads.
    EXPECT_EQ(num::RoundHalfEven(static_cast<double>(c.in)), static_cast<double>(c.out)) << c.in;
  }
  EXPECT_EQ(num::RoundHalfEven(4503599627370497.0), 4503599627370497.0);  // beyond any fraction
}

TEST(Numeric, SaturateTruncToInt64FromFloat) {
  // The largest float below 2^63 converts exactly; 2^63 itself is one past the range.
  const float below = std::nextafter(9.2233720e18f, 0.f);
  const struct {
    float in;
    int64_t out;
  } cases[] = {
      {1.9f, 1},
      {-1.9f, -1},
      {-0.99f, 0},
      {below, static_cast<int64_t>(below)},
      {9.2233720e18f, kI64Max},  // 2^63
      {1e19f, kI64Max},
      {kInff, kI64Max},
      {-9.2233720e18f, kI64Min},  // -2^63, exactly the lowest value
      {-1e19f, kI64Min},
      {-kInff, kI64Min},
      {kNaNf, 0},
  };
  for (const auto& c : cases) {
    // Both functions must give the same answer for each row, NaN included.
    EXPECT_EQ(num::SaturateTrunc<int64_t>(c.in), c.out) << c.in;
    EXPECT_EQ(num::TruncToInt64(c.in), c.out) << c.in;
  }
  // Floats just below 2^63 are 2^39 apart, so the neighbour is 2^63 - 549755813888.
  EXPECT_EQ(static_cast<double>(below), 9223371487098961920.0);
}

TEST(Numeric, SaturateTruncToInt32AtTheEnds) {
  EXPECT_EQ(num::SaturateTrunc<int32_t>(2147483520.f), 2147483520);  // largest float below 2^31
  EXPECT_EQ(num::SaturateTrunc<int32_t>(2147483648.f), kI32Max);
  EXPECT_EQ(num::SaturateTrunc<int32_t>(-2147483648.f), kI32Min);
  // This is -2^31 - 256, the next float below the lowest int32.
  EXPECT_EQ(num::SaturateTrunc<int32_t>(-2147483904.f), kI32Min);
  EXPECT_EQ(num::SaturateTrunc<int32_t>(kNaNf), 0);
  EXPECT_EQ(num::SaturateTrunc<int32_t>(-kInff), kI32Min);
  // From double, where the ends are exact.
  EXPECT_EQ(num::SaturateTrunc<int32_t>(2147483646.9), 2147483646);
  // The fraction is dropped before the range matters: 2147483647.9 truncates to the maximum
  // itself, and -2147483648.9 below truncates to the minimum.
  EXPECT_EQ(num::SaturateTrunc<int32_t>(2147483647.9), kI32Max);
  EXPECT_EQ(num::SaturateTrunc<int32_t>(-2147483648.9), kI32Min);
  EXPECT_EQ(num::SaturateTrunc<int32_t>(-2147483647.9), -2147483647);
  EXPECT_EQ(num::SaturateTrunc<int32_t>(1e300), kI32Max);
  EXPECT_EQ(num::SaturateTrunc<int32_t>(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(Numeric, RoundToInt32RoundsHalvesToEvenThenSaturates) {
  EXPECT_EQ(num::RoundToInt32(2.5f), 2);
  EXPECT_EQ(num::RoundToInt32(3.5f), 4);
  EXPECT_EQ(num::RoundToInt32(-2.5f), -2);
  // This is the largest float below one half. Adding 0.5 and flooring in float would give 1,
  // because the sum rounds up to 1.0.
  EXPECT_EQ(num::RoundToInt32(0.49999997f), 0);
  EXPECT_EQ(num::RoundToInt32(1e10f), kI32Max);
  EXPECT_EQ(num::RoundToInt32(-1e10f), kI32Min);
  EXPECT_EQ(num::RoundToInt32(kNaNf), 0);
  EXPECT_EQ(num::RoundToInt32(172800.5), 172800);
  EXPECT_EQ(num::RoundToInt32(2147483646.5), 2147483646);
  EXPECT_EQ(num::RoundToInt32(2147483647.5), kI32Max);  // rounds to 2^31, then saturates
  EXPECT_EQ(num::RoundToInt32(-2147483648.5), kI32Min);
  EXPECT_EQ(num::SaturateRound<int64_t>(1e30), kI64Max);
  EXPECT_EQ(num::SaturateRound<int64_t>(-0.5), 0);
}

TEST(Numeric, SaturatingAddStopsAtTheEnds) {
  EXPECT_EQ(num::SaturatingAdd(int32_t{5}, int32_t{-7}), -2);
  EXPECT_EQ(num::SaturatingAdd(kI32Max, int32_t{1}), kI32Max);
  EXPECT_EQ(num::SaturatingAdd(kI32Max, kI32Max), kI32Max);
  EXPECT_EQ(num::SaturatingAdd(kI32Min, int32_t{-1}), kI32Min);
  // Opposite ends must not saturate: 2147483647 - 2147483648 is -1.
  EXPECT_EQ(num::SaturatingAdd(kI32Max, kI32Min), -1);
  EXPECT_EQ(num::SaturatingAdd(kI32Max - 1, int32_t{1}), kI32Max);

  EXPECT_EQ(num::SaturatingAdd(int64_t{5}, int64_t{-7}), -2);
  EXPECT_EQ(num::SaturatingAdd(kI64Max, int64_t{1}), kI64Max);
  EXPECT_EQ(num::SaturatingAdd(kI64Max, kI64Max), kI64Max);
  EXPECT_EQ(num::SaturatingAdd(kI64Min, int64_t{-1}), kI64Min);
  EXPECT_EQ(num::SaturatingAdd(kI64Min, kI64Min), kI64Min);
  EXPECT_EQ(num::SaturatingAdd(kI64Max, kI64Min), -1);
  // Neither operand fits in 32 bits, so the sum must be formed at full width.
  EXPECT_EQ(num::SaturatingAdd(int64_t{10000000000}, int64_t{-10000000001}), -1);
}

// ---- SeededRandom ----

TEST(SeededRandom, EmptyRangeGivesTheMinimum) {
  platform::SeededRandom random(1);
  EXPECT_EQ(random.Range(5, 5), 5);
  // An upper bound below the lower one counts as empty; the bounds are not swapped.
  EXPECT_EQ(random.Range(5, 3), 5);
  EXPECT_EQ(random.Range(-3, -2), -3);
}

TEST(SeededRandom, SameSeedSameSequenceOnEveryLibrary) {
  // The engine's output is fixed by the language; a range that needs no rejection maps it by
  // remainder, so the draws are pinned for any standard library.
  std::mt19937 engine(42);
  platform::SeededRandom a(42), b(42), other(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int draw = a.Range(-5, 5);
    // The upper bound is exclusive, so the width is 10: an engine output of 17 leaves 7 and gives
    // 2.
    EXPECT_EQ(draw, static_cast<int>(engine() % 10) - 5);
    EXPECT_EQ(b.Range(-5, 5), draw);
    // The non-short-circuit |= matters: other keeps drawing after the first difference.
    differs |= other.Range(-5, 5) != draw;
  }
  EXPECT_TRUE(differs);
}

TEST(SeededRandom, DrawsEveryValueOfTheRangeEvenly) {
  platform::SeededRandom random(7);
  int counts[10] = {};
  for (int i = 0; i < 20000; ++i) {
    const int v = random.Range(-5, 5);
    // These are ASSERTs because a value outside the range would index past counts.
    ASSERT_GE(v, -5);
    ASSERT_LT(v, 5);
    ++counts[v + 5];
  }
  for (int c : counts) {
    // 20000 draws over 10 values average 2000 each, so the limits allow 10 percent either way.
    EXPECT_GT(c, 1800);
    EXPECT_LT(c, 2200);
  }
  std::set<int> cartwheels;
  for (int i = 0; i < 100; ++i) cartwheels.insert(random.Range(25, 27));
  EXPECT_EQ(cartwheels, (std::set<int>{25, 26}));
}

TEST(SeededRandom, FullIntRangeStaysInRange) {
  platform::SeededRandom random(3);
  bool negative = false, positive = false;
  for (int i = 0; i < 1000; ++i) {
    // The width is 2^32 - 1, which an int cannot hold.
    const int v = random.Range(kI32Min, kI32Max);
    EXPECT_LT(v, kI32Max);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

}  // namespace
