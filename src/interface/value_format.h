#pragma once
// The formatters of the amounts and spans of time shown to the player.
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

// A span of whole seconds in the game's time style, in its two largest units: "45s", "2m 05s",
// "3h 07m", "12d 04h". From an hour on the seconds, and from a day on the minutes, are left out:
// cut off for a time that has passed, rounded up (`roundUp`) for one still to wait, so that a
// wait is never shown shorter than it is.
std::string FormatDuration(int64_t seconds, bool roundUp);

// How long until `balance` reaches `needed` with `income` credited once a second: "in 2m 10s";
// "" when the balance is enough already or nothing comes in.
std::string TimeToAfford(int64_t balance, int64_t income, int64_t needed);
