#pragma once
// Force-included into every file of the web build. The emscripten release the web build uses
// ships libc++ 13, which lacks a few C++20 library pieces the game relies on: std::bit_cast and
// the floating-point overloads of std::to_chars / std::from_chars. This header supplies them
// with the standard's behaviour, so the game's code stays plain C++20. A newer libc++ has
// them and makes this header empty.
#include <version>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

namespace std {

template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

namespace web_compat {

// The shortest decimal form that reads back as `v`: fixed or scientific, whichever is shorter
// (fixed on a tie), as std::to_chars without a format writes it.
template <class F>
to_chars_result ShortestToChars(char* first, char* last, F v) {
  char out[64];
  int n = 0;
  if (std::isnan(v)) {
    n = std::snprintf(out, sizeof out, "%s", std::signbit(v) ? "-nan" : "nan");
  } else if (std::isinf(v)) {
    n = std::snprintf(out, sizeof out, "%s", v < 0 ? "-inf" : "inf");
  } else if (v == 0) {
    n = std::snprintf(out, sizeof out, "%s", std::signbit(v) ? "-0" : "0");
  } else {
    constexpr int kMaxDigits = is_same_v<F, float> ? 9 : 17;
    char sci[40];
    int digits = 1;
    for (; digits < kMaxDigits; ++digits) {
      std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(v));
      F back = is_same_v<F, float> ? static_cast<F>(std::strtof(sci, nullptr)) : static_cast<F>(std::strtod(sci, nullptr));
      if (back == v) break;
    }
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(v));
    // sci: [-]d[.ddd]e(+|-)XX
    const bool negative = sci[0] == '-';
    const char* p = sci + (negative ? 1 : 0);
    char mantissa[24];
    int m = 0;
    for (; *p && *p != 'e'; ++p)
      if (*p != '.') mantissa[m++] = *p;
    const int exponent = std::atoi(p + 1);
    // Scientific as to_chars writes it: at least two exponent digits.
    char scientific[48];
    int s = 0;
    if (negative) scientific[s++] = '-';
    scientific[s++] = mantissa[0];
    if (m > 1) {
      scientific[s++] = '.';
      for (int i = 1; i < m; ++i) scientific[s++] = mantissa[i];
    }
    s += std::snprintf(scientific + s, sizeof scientific - s, "e%c%02d", exponent < 0 ? '-' : '+',
                       exponent < 0 ? -exponent : exponent);
    char fixed[400];
    int f = 0;
    if (negative) fixed[f++] = '-';
    if (exponent < 0) {
      fixed[f++] = '0';
      fixed[f++] = '.';
      for (int i = -1; i > exponent; --i) fixed[f++] = '0';
      for (int i = 0; i < m; ++i) fixed[f++] = mantissa[i];
    } else {
      for (int i = 0; i <= exponent || i < m; ++i) {
        if (i == exponent + 1) fixed[f++] = '.';
        fixed[f++] = i < m ? mantissa[i] : '0';
      }
    }
    if (f <= s) {
      std::memcpy(out, fixed, f);
      n = f;
    } else {
      std::memcpy(out, scientific, s);
      n = s;
    }
  }
  if (n > last - first) return {last, errc::value_too_large};
  std::memcpy(first, out, n);
  return {first + n, errc()};
}

// std::from_chars in the general format: no leading space or '+', no hexadecimal prefix.
template <class F>
from_chars_result ParseFloat(const char* first, const char* last, F& value) {
  char buf[128];
  size_t len = static_cast<size_t>(last - first);
  if (len == 0 || len >= sizeof buf || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r'))
    return {first, errc::invalid_argument};
  std::memcpy(buf, first, len);
  buf[len] = '\0';
  // Stop a hexadecimal prefix from being read: "0x1" is "0" followed by "x1".
  char* x = buf + (buf[0] == '-' ? 1 : 0);
  if (x[0] == '0' && (x[1] == 'x' || x[1] == 'X')) x[1] = '\0';
  errno = 0;
  char* end = nullptr;
  F parsed;
  if constexpr (is_same_v<F, float>)
    parsed = std::strtof(buf, &end);
  else
    parsed = std::strtod(buf, &end);
  if (end == buf) return {first, errc::invalid_argument};
  const char* ptr = first + (end - buf);
  if (errno == ERANGE) return {ptr, errc::result_out_of_range};
  value = parsed;
  return {ptr, errc()};
}

}  // namespace web_compat

inline to_chars_result to_chars(char* first, char* last, float v) { return web_compat::ShortestToChars(first, last, v); }
inline to_chars_result to_chars(char* first, char* last, double v) { return web_compat::ShortestToChars(first, last, v); }
inline from_chars_result from_chars(const char* first, const char* last, double& v) {
  return web_compat::ParseFloat(first, last, v);
}
inline from_chars_result from_chars(const char* first, const char* last, float& v) {
  return web_compat::ParseFloat(first, last, v);
}

}  // namespace std

#endif
