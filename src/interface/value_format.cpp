#include "interface/value_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "platform/digits.h"
#include "platform/numeric.h"

namespace {

constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11};
constexpr uint64_t kPow10Int[] = {1,       10,       100,       1000,       10000,      100000,
                                  1000000, 10000000, 100000000, 1000000000, 10000000000};

// Single-precision divisors of the K, M, B and T bands (10^12 is not exact: 999999995904).
constexpr float kDivisors[4] = {1e3f, 1e6f, 1e9f, 1e12f};
constexpr char kSuffixes[4] = {'K', 'M', 'B', 'T'};

// q rounded to 7 significant digits, then to hundredths, halves away from zero each time, as a
// count of hundredths. Exact for 1e-5 <= q < 1e7: q has 24 significant bits and 10^j (j <= 11)
// adds at most 26 more beyond its power of two, so q * 10^j is an exact double.
uint64_t RoundToHundredths(float q) {
  const double v = q;
  int j = 6;  // decimals kept by the 7-digit stage: 10^6 <= v * 10^j < 10^7
  double scaled = v * kPow10[j];
  while (scaled >= 1e7 && j > 0) scaled = v * kPow10[--j];
  while (scaled < 1e6 && j < 11) scaled = v * kPow10[++j];
  // round() of an exact double is exactly half away from zero.
  double r = std::round(scaled);
  if (r >= 1e7) {  // the carry made 8 digits: 9999999.5 -> 10000000 = 1000000 * 10
    r = 1e6;
    --j;
  }
  const auto digits7 = static_cast<uint64_t>(r);
  if (j <= 2) return digits7 * kPow10Int[2 - j];
  const uint64_t unit = kPow10Int[j - 2];
  const uint64_t rest = digits7 % unit;
  return digits7 / unit + (2 * rest >= unit ? 1 : 0);
}

constexpr uint64_t kPow10Wide[] = {1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull,
                                   10000000ull, 100000000ull, 1000000000ull, 10000000000ull, 100000000000ull,
                                   1000000000000ull, 10000000000000ull, 100000000000000ull,
                                   1000000000000000ull, 10000000000000000ull, 100000000000000000ull,
                                   1000000000000000000ull};

// A positive amount from 1000 on as a mantissa with two decimals and a power of ten; with
// `engineering` the power is a multiple of three.
std::string PowerOfTen(uint64_t amount, const platform::Culture& culture, bool engineering) {
  int digits = 1;
  while (digits < 19 && amount >= kPow10Wide[digits]) ++digits;
  int power = digits - 1;
  if (engineering) power -= power % 3;
  const uint64_t unit = kPow10Wide[power - 2];  // power >= 3
  uint64_t hundredths = amount / unit + (amount % unit >= unit - amount % unit ? 1 : 0);
  // The rounding carried into a digit the style has no room for: 10.00e3 or 1000.00e3.
  const int room = engineering ? 5 : 3;
  if (hundredths >= kPow10Wide[room]) {
    hundredths = 100;
    power += engineering ? 3 : 1;
  }
  std::string out = std::to_string(hundredths / 100);
  out += culture.decimalSeparator;
  const auto cents = static_cast<unsigned>(hundredths % 100);
  out += static_cast<char>('0' + cents / 10);
  out += static_cast<char>('0' + cents % 10);
  out += 'e';
  out += std::to_string(power);
  return out;
}

std::string PlainInteger(int64_t num, const platform::Culture& culture) {
  char buf[24];
  char* end = std::to_chars(buf, buf + sizeof buf, num).ptr;  // 20 characters at most
  if (num >= 0) return std::string(buf, end);
  std::string out = culture.negativeSign;
  out.append(buf + 1, end);
  return out;
}

}  // namespace

std::string FormatValue(int64_t num, const platform::Culture& culture) {
  const float x = static_cast<float>(num);
  const float log = static_cast<float>(std::log10(static_cast<double>(x)));
  const int32_t d = num::SaturateTrunc<int32_t>(std::floor(log + 1.0f));
  if (d <= 3 || d >= 16) return PlainInteger(num, culture);

  const int band = (d - 4) / 3;
  const int minIntegerDigits = (d - 4) % 3 + 1;
  const float q = x / kDivisors[band];
  const uint64_t hundredths = RoundToHundredths(q);

  // Integer part, zero-padded to the band's width, written right to left.
  char digits[24];
  char* start = digits + sizeof digits;
  uint64_t whole = hundredths / 100;
  int written = 0;
  do {
    *--start = static_cast<char>('0' + whole % 10);
    whole /= 10;
    ++written;
  } while (whole != 0 || written < minIntegerDigits);

  const auto cents = static_cast<unsigned>(hundredths % 100);
  std::string out;
  out.reserve(static_cast<size_t>(digits + sizeof digits - start) +
              culture.decimalSeparator.size() + 3);
  out.append(start, digits + sizeof digits);
  out += culture.decimalSeparator;
  out += static_cast<char>('0' + cents / 10);
  out += static_cast<char>('0' + cents % 10);
  out += kSuffixes[band];
  return out;
}

std::string FormatValue(int64_t num, const platform::Culture& culture, NumberStyle style) {
  if (style == NumberStyle::standard) return FormatValue(num, culture);
  if (num < 1000) return PlainInteger(num, culture);
  return PowerOfTen(static_cast<uint64_t>(num), culture, style == NumberStyle::engineering);
}

std::string FormatDuration(int64_t seconds, bool roundUp) {
  using platform::Digits;
  if (seconds < 60) return Digits(seconds) + "s";
  // The pairs of units, each for spans of fewer than `below` of its smaller unit.
  struct Units {
    int64_t smaller;  // seconds
    int64_t perLarger;
    int64_t below;
    char larger, smallerName;
  };
  constexpr Units kUnits[] = {{1, 60, 3600, 'm', 's'}, {60, 60, 24 * 60, 'h', 'm'}, {3600, 24, INT64_MAX, 'd', 'h'}};
  for (const Units& u : kUnits) {
    const int64_t n = seconds / u.smaller + (roundUp && seconds % u.smaller > 0 ? 1 : 0);
    if (n >= u.below) continue;
    return Digits(n / u.perLarger) + u.larger + " " + Digits(n % u.perLarger, 2) + u.smallerName;
  }
  return {};  // not reached: the days take any span
}

std::string TimeToAfford(int64_t balance, int64_t income, int64_t needed) {
  balance = std::max<int64_t>(balance, 0);
  if (needed <= balance || income <= 0) return "";
  const int64_t missing = needed - balance;
  return "in " + FormatDuration(missing / income + (missing % income > 0 ? 1 : 0), true);
}
