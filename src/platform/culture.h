#pragma once
// The device's culture: how numbers are written and how text is upper-cased.
#include <string>
#include <string_view>

namespace platform {

struct Culture {
  std::string name;              // "en-US", "de-DE", ... or "invariant"
  std::string decimalSeparator;  // UTF-8, e.g. "." or ","
  std::string negativeSign;      // UTF-8, e.g. "-" or U+2212

  // Upper-cases UTF-8 text letter by letter (ASCII, Latin-1, Latin Extended-A, basic Greek and
  // Cyrillic); everything else, including bytes that are not valid UTF-8, is copied unchanged.
  // Turkish and Azerbaijani cultures map i to U+0130.
  std::string ToUpper(std::string_view utf8) const;

  // The culture-neutral one: "." and "-".
  static const Culture& Invariant();
  // A known culture by name, case-insensitive, '_' accepted for '-'; nullptr when unknown.
  static const Culture* Find(std::string_view name);
  // The culture of a POSIX locale name such as "de_DE.UTF-8" or "tr_TR@euro": the exact culture,
  // else the first known one of the same language, else the invariant one ("C" and "POSIX" too).
  static const Culture& FromPosixLocale(std::string_view locale);
  // The culture of the process's numeric locale: the first non-empty of LC_ALL, LC_NUMERIC, LANG.
  static const Culture& FromEnvironment();
};

}  // namespace platform
