/*
 * Maps locale names to number-writing conventions and upper-cases UTF-8 text to suit the language.
 * A locale string loses its encoding and modifier suffix, is looked up in a fixed table by full
 * name and then by language, and otherwise ends at the neutral culture. Lookups hand out
 * references or pointers to static objects, which callers must not free. ToUpper decodes one
 * letter at a time, maps it and encodes it again, taking the Turkish rule from the culture's own
 * name.
 */
#include "platform/culture.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace platform {
namespace {

constexpr const char* kMinus = "-";
constexpr const char* kMinusSign = "\xE2\x88\x92";  // U+2212

const std::array<Culture, 19>& Known() {
  // Built on the first call and constant afterwards. Row order matters: a search by language takes
  // the first match, so plain "en" gives en-US, not en-GB. The array size must match the rows,
  // since too large a size would leave entries with empty names.
  static const std::array<Culture, 19> cultures = {{
      {"en-US", ".", kMinus},
      {"en-GB", ".", kMinus},
      {"de-DE", ",", kMinus},
      {"fr-FR", ",", kMinus},
      {"es-ES", ",", kMinus},
      {"it-IT", ",", kMinus},
      {"pt-BR", ",", kMinus},
      {"nl-NL", ",", kMinus},
      {"pl-PL", ",", kMinus},
      {"ru-RU", ",", kMinus},
      {"el-GR", ",", kMinus},
      {"tr-TR", ",", kMinus},
      {"az-AZ", ",", kMinus},
      {"sv-SE", ",", kMinusSign},
      {"nb-NO", ",", kMinusSign},
      {"fi-FI", ",", kMinusSign},
      {"ja-JP", ".", kMinus},
      {"zh-CN", ".", kMinus},
      {"ko-KR", ".", kMinus},
  }};
  return cultures;
}

// Unlike tolower, this does not depend on the C locale of the process.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal ignoring ASCII case, with '_' and '-' the same.
bool SameName(std::string_view a, std::string_view b) {
  // Also keeps b[i] in range in the loop below.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] == '_' ? '-' : LowerAscii(a[i]);
    char y = b[i] == '_' ? '-' : LowerAscii(b[i]);
    if (x != y) return false;
  }
  return true;
}

// Gives "de" for "de_AT" and the whole name when there is no separator. The result is a view into
// the caller's text and must not outlive it.
std::string_view Language(std::string_view name) {
  size_t cut = name.find_first_of("-_");
  return cut == std::string_view::npos ? name : name.substr(0, cut);
}

// Simple (one code point to one code point) upper-case mapping of the supported blocks.
char32_t UpperOf(char32_t c, bool turkish) {
  if (c < 0x80) {
    if (c == U'i' && turkish) return 0x130;
    return (c >= U'a' && c <= U'z') ? c - 0x20 : c;
  }
  if (c < 0x100) {
    if (c == 0xB5) return 0x39C;  // micro sign -> capital mu
    if (c == 0xFF) return 0x178;
    // U+00F7 is the division sign, which sits among the small letters but has no capital.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    return c;  // includes U+00DF, which has no single-letter capital
  }
  if (c < 0x180) {
    if (c == 0x131) return U'I';  // dotless i
    if (c == 0x17F) return U'S';  // long s
    // The parity rule below would get U+0149 wrong: it is odd and outside the odd-capital ranges,
    // so it would turn into U+0148.
    if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x178) return c;
    // Pairs start on an even code point up to U+0137 and from U+014A to U+0177,
    // on an odd one from U+0139 to U+0148 and from U+0179 to U+017E.
    bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    // U+0142 is even in an odd-capital range, so it becomes U+0141; U+0119 is odd in an
    // even-capital range, so it becomes U+0118.
    bool isLower = oddUpper ? (c % 2 == 0) : (c % 2 == 1);
    return isLower ? c - 1 : c;
  }
  if (c >= 0x370 && c < 0x400) {
    // Accented vowels and final sigma, whose capitals lie outside the plain offset.
    static constexpr char32_t kPairs[][2] = {{0x3AC, 0x386}, {0x3AD, 0x388}, {0x3AE, 0x389},
                                             {0x3AF, 0x38A}, {0x3C2, 0x3A3}, {0x3CC, 0x38C},
                                             {0x3CD, 0x38E}, {0x3CE, 0x38F}};
    for (const auto& pair : kPairs)
      if (c == pair[0]) return pair[1];
    // The gap at U+03C2 is final sigma, already handled by the table.
    if ((c >= 0x3B1 && c <= 0x3C1) || (c >= 0x3C3 && c <= 0x3CB)) return c - 0x20;
    return c;
  }
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // Every mapped letter lies below U+10000.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string Culture::ToUpper(std::string_view utf8) const {
  const std::string_view lang = Language(name);
  const bool turkish = SameName(lang, "tr") || SameName(lang, "az");
  std::string out;
  // A Turkish or Azerbaijani i grows from one byte to two; the spare bytes cover a few of these
  // before the string has to reallocate.
  out.reserve(utf8.size() + 4);
  size_t i = 0;
  while (i < utf8.size()) {
    const auto b0 = static_cast<unsigned char>(utf8[i]);
    if (b0 < 0x80) {
      AppendUtf8(out, UpperOf(b0, turkish));
      ++i;
      continue;
    }
    // Only two-byte sequences hold letters that change; decode those, copy anything else.
    if (b0 >= 0xC2 && b0 <= 0xDF && i + 1 < utf8.size()) {
      const auto b1 = static_cast<unsigned char>(utf8[i + 1]);
      // If the second byte is not a continuation byte, only the first is copied and the second is
      // examined afresh on the next pass.
      if ((b1 & 0xC0) == 0x80) {
        // Bytes C3 A9 give (3 << 6) | 0x29 = U+00E9, which is mapped to U+00C9 and written as C3
        // 89.
        char32_t c = (static_cast<char32_t>(b0 & 0x1F) << 6) | (b1 & 0x3F);
        AppendUtf8(out, UpperOf(c, turkish));
        i += 2;
        continue;
      }
    }
    out += static_cast<char>(b0);
    ++i;
  }
  return out;
}

const Culture& Culture::Invariant() {
  static const Culture invariant{"invariant", ".", kMinus};
  return invariant;
}

const Culture* Culture::Find(std::string_view name) {
  // The neutral culture is not in the table, so it needs its own test.
  if (SameName(name, "invariant")) return &Invariant();
  for (const Culture& c : Known())
    if (SameName(c.name, name)) return &c;
  return nullptr;
}

const Culture& Culture::FromPosixLocale(std::string_view locale) {
  size_t cut = locale.find_first_of(".@");
  if (cut != std::string_view::npos) locale = locale.substr(0, cut);
  // Tested after the cut, so "C.UTF-8" counts as "C" too.
  if (locale.empty() || locale == "C" || locale == "POSIX") return Invariant();
  if (const Culture* exact = Find(locale)) return *exact;
  // "de_AT.UTF-8" arrives here as "de_AT", has no exact entry and falls to de-DE through "de".
  const std::string_view lang = Language(locale);
  for (const Culture& c : Known())
    if (SameName(Language(c.name), lang)) return c;
  return Invariant();
}

const Culture& Culture::FromEnvironment() {
  for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(var);
    // The first non-empty variable decides alone: an unknown language in LC_ALL gives the neutral
    // culture even if LANG names a known one.
    if (value && *value) return FromPosixLocale(value);
  }
  return Invariant();
}

}  // namespace platform
