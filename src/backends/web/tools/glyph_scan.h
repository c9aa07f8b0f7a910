#pragma once
// The glyphs the game can show, found in its C++ sources for the web build's font subset
// (tools/glyph_set.cpp runs it at configure time). Only string literals count: comments,
// character literals and numbers (with their ' separators) are skipped; escapes (\x, octal,
// \u, \U) and raw strings are read as the compiler reads them, the bytes taken as UTF-8.
#include <cstdint>
#include <set>
#include <string>

namespace glyphs {
namespace detail {

inline void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

inline int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Adds the codepoints of valid UTF-8 in `bytes` (invalid bytes are skipped).
inline void AddCodepoints(const std::string& bytes, std::set<uint32_t>& out) {
  for (size_t i = 0; i < bytes.size();) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    int n = b0 < 0x80 ? 0 : (b0 >> 5) == 6 ? 1 : (b0 >> 4) == 14 ? 2 : (b0 >> 3) == 30 ? 3 : -1;
    if (n < 0 || i + n >= bytes.size()) {
      ++i;
      continue;
    }
    uint32_t c = n == 0 ? b0 : b0 & (0x3F >> n);
    bool ok = true;
    for (int k = 1; k <= n; ++k) {
      const auto b = static_cast<unsigned char>(bytes[i + k]);
      if ((b & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (b & 0x3F);
    }
    if (!ok) {
      ++i;
      continue;
    }
    out.insert(c);
    i += n + 1;
  }
}

// The bytes of a string literal's body starting at s[i] (just after the opening quote);
// leaves i after the closing quote.
inline std::string ReadLiteral(const std::string& s, size_t& i) {
  std::string bytes;
  while (i < s.size() && s[i] != '"') {
    if (s[i] != '\\' || i + 1 >= s.size()) {
      bytes += s[i++];
      continue;
    }
    const char e = s[i + 1];
    i += 2;
    switch (e) {
      case 'n': bytes += '\n'; break;
      case 't': bytes += '\t'; break;
      case 'r': bytes += '\r'; break;
      case 'x': {
        uint32_t v = 0;
        while (i < s.size() && HexValue(s[i]) >= 0) v = v * 16 + static_cast<uint32_t>(HexValue(s[i++]));
        bytes += static_cast<char>(v & 0xFF);
        break;
      }
      case 'u':
      case 'U': {
        uint32_t v = 0;
        for (int k = 0; k < (e == 'u' ? 4 : 8) && i < s.size() && HexValue(s[i]) >= 0; ++k)
          v = v * 16 + static_cast<uint32_t>(HexValue(s[i++]));
        AppendUtf8(bytes, v);
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          uint32_t v = static_cast<uint32_t>(e - '0');
          for (int k = 0; k < 2 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++k) v = v * 8 + (s[i++] - '0');
          bytes += static_cast<char>(v & 0xFF);
        } else {
          bytes += e;  // \" \' \\ \? and the rest stand for themselves
        }
    }
  }
  ++i;
  return bytes;
}

inline bool IdentChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace detail

// Adds the codepoints of every string literal in one source text.
inline void ScanSource(const std::string& s, std::set<uint32_t>& out) {
  using namespace detail;
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      while (i < s.size() && s[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      const size_t end = s.find("*/", i + 2);
      i = end == std::string::npos ? s.size() : end + 2;
    } else if (IdentChar(c)) {
      // An identifier or a number (whose ' are digit separators), maybe a literal's prefix.
      const size_t start = i;
      const bool number = c >= '0' && c <= '9';
      while (i < s.size() && (IdentChar(s[i]) || (number && (s[i] == '\'' || s[i] == '.')))) ++i;
      const std::string word = s.substr(start, i - start);
      if (i < s.size() && s[i] == '"' && !word.empty() && word.back() == 'R' &&
          (word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR")) {
        const size_t open = s.find('(', i);
        if (open == std::string::npos) break;
        const std::string close = ")" + s.substr(i + 1, open - i - 1) + "\"";
        const size_t end = s.find(close, open);
        if (end == std::string::npos) break;
        AddCodepoints(s.substr(open + 1, end - open - 1), out);
        i = end + close.size();
      }
    } else if (c == '"') {
      ++i;
      AddCodepoints(ReadLiteral(s, i), out);
    } else if (c == '\'') {
      // A character literal: skipped whole.
      ++i;
      while (i < s.size() && s[i] != '\'') i += s[i] == '\\' ? 2 : 1;
      ++i;
    } else {
      ++i;
    }
  }
}

// The font's codepoint ranges ("32-126,304,8722") for the codepoints found in the game's
// literals: printable ASCII always, the capital dotted I of Turkish and Azerbaijani upper case,
// and every printable codepoint found beyond Latin-1's controls.
inline std::string FontRanges(const std::set<uint32_t>& found) {
  std::set<uint32_t> glyphs;
  for (uint32_t c = 32; c <= 126; ++c) glyphs.insert(c);
  glyphs.insert(0x130);  // the capital dotted I of Turkish and Azerbaijani upper case
  for (uint32_t c : found)
    if (c >= 160 && c != 0xFFFD && !(c >= 0xD800 && c <= 0xDFFF)) glyphs.insert(c);

  std::string ranges;
  for (auto it = glyphs.begin(); it != glyphs.end();) {
    uint32_t lo = *it, hi = lo;
    for (++it; it != glyphs.end() && *it == hi + 1; ++it) hi = *it;
    if (!ranges.empty()) ranges += ',';
    ranges += std::to_string(lo);
    if (hi != lo) ranges += "-" + std::to_string(hi);
  }
  return ranges;
}

}  // namespace glyphs
