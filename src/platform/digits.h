#pragma once
// Whole numbers as text with leading zeros, as printf's "%0*lld", "%0*llx" and "%0*llX" write
// them, without printf: a call to it also brings its floating-point half into the web page.
#include <cstdint>
#include <string>

namespace platform {

// `value` in base 10 or 16 (hex digits upper case when `upper`), at least `width` characters
// with the minus sign of a negative value, zeros after the sign to fill them.
inline std::string Digits(int64_t value, int width = 1, int base = 10, bool upper = false) {
  const char* digit = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  uint64_t rest = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string out;
  do {
    out.insert(out.begin(), digit[rest % static_cast<uint64_t>(base)]);
    rest /= static_cast<uint64_t>(base);
  } while (rest > 0);
  const int fill = width - static_cast<int>(out.size()) - (value < 0);
  if (fill > 0) out.insert(0, static_cast<size_t>(fill), '0');
  return value < 0 ? "-" + out : out;
}

}  // namespace platform
