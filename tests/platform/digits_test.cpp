// Whole numbers written as printf writes them with "%0*lld", "%0*llx" and "%0*llX".
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>

#include "platform/digits.h"

namespace {

TEST(Digits, WriteWholeNumbersAsPrintfDoes) {
  // The lowest value is the hard one: its magnitude does not fit in int64_t, so it cannot simply
  // be negated.
  constexpr int64_t kLowest = std::numeric_limits<int64_t>::min(), kHighest = std::numeric_limits<int64_t>::max();
  for (int64_t v : {int64_t{0}, int64_t{7}, int64_t{-5}, int64_t{59}, int64_t{255}, int64_t{4096}, int64_t{2027},
                    int64_t{0xDEADBEEF}, kLowest, kHighest}) {
    // The width is a minimum that counts the sign: -5 at width 4 is "-005", while 4096 at width 2
    // keeps its four digits.
    for (int width : {1, 2, 4, 8}) {
      char want[48];
      std::snprintf(want, sizeof want, "%0*lld", width, static_cast<long long>(v));
      EXPECT_EQ(platform::Digits(v, width), want) << v << " width " << width;
      // Negative values are compared in decimal only, as printf's hex would show their unsigned
      // bit pattern.
      if (v < 0) continue;
      std::snprintf(want, sizeof want, "%0*llx", width, static_cast<unsigned long long>(v));
      EXPECT_EQ(platform::Digits(v, width, 16), want) << v << " width " << width;
      std::snprintf(want, sizeof want, "%0*llX", width, static_cast<unsigned long long>(v));
      EXPECT_EQ(platform::Digits(v, width, 16, true), want) << v << " width " << width;
    }
  }
}

}  // namespace
