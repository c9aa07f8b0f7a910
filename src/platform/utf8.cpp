#include "platform/utf8.h"

namespace platform {

int Utf8Sequence(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  int length;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return -1;
  }
  for (int k = 1; k < length; ++k) {
    const auto c = static_cast<unsigned char>(k < static_cast<int>(s.size()) ? s[k] : 0);
    if (c < low || c > high) return -k;
    low = 0x80, high = 0xBF;
  }
  return length;
}

}  // namespace platform
