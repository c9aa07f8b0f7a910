#pragma once
// UTF-8 text, byte by byte.
#include <string_view>

namespace platform {

// For `s` starting with a byte of 0x80 or more: the length of the well-formed UTF-8 sequence at
// its start, or, when it is ill-formed, minus the number of its bytes that begin one (at least
// one).
int Utf8Sequence(std::string_view s);

}  // namespace platform
