#pragma once
// The one formatter of energy amounts shown to the player.
#include <cstdint>
#include <string>

#include "platform/culture.h"

// Short text of an energy amount in `culture`: below 1000 (and for 0 and every negative amount)
// the plain integer; then two decimals and K, M, B or T ("1.23K", "56,79K", "2.15B"); from 16
// digits on the plain integer again. The digit count and the quotient are single precision, and
// the quotient is rounded first to 7 significant digits, then to two decimals, halves away from
// zero each time. Plain integers carry no group separators and use the culture's minus sign.
std::string FormatValue(int64_t num, const platform::Culture& culture);

// How the player chose to see energy amounts.
enum class NumberStyle : uint8_t {
  standard,     // the suffix letters above
  scientific,   // from 1000 on two decimals and a power of ten: "1.23e3", "1.23e15"
  engineering,  // the same with a power that is a multiple of three: "12.35e3", "123.46e6"
};

// `num` in `style`. Standard is FormatValue above. The other two write amounts below 1000 (and
// every amount of 0 or less) as plain integers too; larger ones are rounded from the exact
// amount to two decimals, halves away from zero, with the culture's decimal separator; a carry
// moves to the next power ("9995" is "1.00e4").
std::string FormatValue(int64_t num, const platform::Culture& culture, NumberStyle style);
