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
