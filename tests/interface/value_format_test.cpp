#include "interface/value_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "platform/culture.h"

namespace {

using platform::Culture;

const Culture& Invariant() { return Culture::Invariant(); }

struct Case {
  int64_t num;
  const char* text;
};

TEST(FormatValue, BandsAndRounding) {
  const Case cases[] = {
      // Plain integers: 3 digits or less, zero and negatives.
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {-42, "-42"},
      {-1000000, "-1000000"},
      {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
      // One row per digit count.
      {1234, "1.23K"},
      {56789, "56.79K"},
      {999994, "999.99K"},
      {2500000, "2.50M"},
      {12345678, "12.35M"},
      {123456789, "123.46M"},
      {7654321098, "7.65B"},
      {25000000000, "25.00B"},
      {500000000000, "500.00B"},
      {2000000000000, "2.00T"},
      {40000000000000, "40.00T"},
      {150000000000000, "150.00T"},
      {5000000000000000, "5000000000000000"},
      {std::numeric_limits<int64_t>::max(), "9223372036854775807"},
      // Band starts.
      {1000, "1.00K"},
      {1001, "1.00K"},
      {1000000, "1.00M"},
      {1200000000, "1.20B"},
      {2147483647, "2.15B"},  // the new-game balance
      // Two-stage rounding: 1.005f is 1.00499999523, which 7 digits make 1.005000.
      {1005, "1.01K"},
      {1005000, "1.01M"},
      {2145, "2.15K"},
      {12345, "12.35K"},
      // A carry adds an integer digit but keeps the band.
      {9999, "10.00K"},
      {99999, "100.00K"},
      {999995, "1000.00K"},
      {999999, "1000.00K"},
      {99999999, "100.00M"},
      // A single-precision logarithm that rounds up moves the value to the next band.
      {9999994, "10.00M"},
      {9999999, "10.00M"},
      {999999999, "1.00B"},
      // 10^12 and 999999999999 both become 999999995904, the T divisor itself.
      {999999999999, "1.00T"},
      {1000000000000, "1.00T"},
      {999998000000000, "1000.00T"},
      // Just below 10^15 the logarithm already rounds to 15: 16 digits, plain.
      {999999999999999, "999999999999999"},
      {1000000000000000, "1000000000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatValue(c.num, Invariant()), c.text) << "num " << c.num;
}

TEST(FormatValue, CommaCultureChangesOnlyTheDecimalSeparator) {
  const Culture* german = Culture::Find("de-DE");
  ASSERT_NE(german, nullptr);
  EXPECT_EQ(FormatValue(1234, *german), "1,23K");
  EXPECT_EQ(FormatValue(2147483647, *german), "2,15B");
  EXPECT_EQ(FormatValue(999995, *german), "1000,00K");
  EXPECT_EQ(FormatValue(-42, *german), "-42");
  EXPECT_EQ(FormatValue(5000000000000000, *german), "5000000000000000");
}

// The player's other two styles: plain integers below 1000 as in Standard, then two decimals
// rounded from the exact amount and a power of ten (a multiple of three for Engineering).
TEST(FormatValue, ScientificAndEngineeringStyles) {
  struct StyleCase {
    int64_t num;
    const char* scientific;
    const char* engineering;
  };
  const StyleCase cases[] = {
      {-42, "-42", "-42"},
      {0, "0", "0"},
      {999, "999", "999"},
      {1000, "1.00e3", "1.00e3"},
      {1234, "1.23e3", "1.23e3"},
      {1235, "1.24e3", "1.24e3"},  // halves away from zero, on the exact amount
      {12345, "1.23e4", "12.35e3"},
      {99999, "1.00e5", "100.00e3"},
      {999995, "1.00e6", "1.00e6"},  // a carry past three integer digits moves the power
      {999994, "1.00e6", "999.99e3"},
      {2147483647, "2.15e9", "2.15e9"},
      {1230000000000000, "1.23e15", "1.23e15"},
      {12345678901234567, "1.23e16", "12.35e15"},
      {std::numeric_limits<int64_t>::max(), "9.22e18", "9.22e18"},
  };
  for (const StyleCase& c : cases) {
    EXPECT_EQ(FormatValue(c.num, Invariant(), NumberStyle::scientific), c.scientific) << c.num;
    EXPECT_EQ(FormatValue(c.num, Invariant(), NumberStyle::engineering), c.engineering) << c.num;
  }
  const Culture* german = Culture::Find("de-DE");
  ASSERT_NE(german, nullptr);
  EXPECT_EQ(FormatValue(56789, *german, NumberStyle::engineering), "56,79e3");
}

TEST(FormatValue, MinusSignCultureWritesItsOwnSign) {
  const Culture* swedish = Culture::Find("sv-SE");
  ASSERT_NE(swedish, nullptr);
  EXPECT_EQ(FormatValue(-42, *swedish), "\u221242");
  EXPECT_EQ(FormatValue(std::numeric_limits<int64_t>::min(), *swedish),
            "\u22129223372036854775808");
  EXPECT_EQ(FormatValue(0, *swedish), "0");
  EXPECT_EQ(FormatValue(56789, *swedish), "56,79K");
}

// Reference model: the same single-precision steps, then the two roundings done on the exact
// decimal expansion of the quotient as text.
std::string RoundOnDigits(float q, int minIntegerDigits, char suffix) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.40e", static_cast<double>(q));  // exact: q has < 40 digits
  std::string digits(1, buf[0]);
  const char* p = buf + 2;
  while (*p != 'e') digits += *p++;
  int exponent = std::atoi(p + 1);  // value = d.ddd... * 10^exponent

  // Rounds `digits` (an integer string) to its first `keep` digits, half away from zero;
  // returns the kept digits, possibly one longer after a carry.
  auto roundTo = [](std::string s, size_t keep) {
    if (s.size() <= keep) return s;
    const bool up = s[keep] >= '5';
    s.resize(keep);
    if (up) {
      size_t i = keep;
      while (i > 0 && s[i - 1] == '9') s[--i] = '0';
      if (i == 0)
        s.insert(s.begin(), '1');
      else
        ++s[i - 1];
    }
    return s;
  };
  std::string seven = roundTo(digits, 7);
  if (seven.size() == 8) {
    seven.pop_back();
    ++exponent;
  }
  // Integer digits of the 7-digit value: exponent + 1 (>= 1 here).
  const size_t intDigits = static_cast<size_t>(exponent + 1);
  std::string two = roundTo(seven, intDigits + 2);
  while (two.size() < intDigits + 2) two += '0';
  std::string whole = two.substr(0, two.size() - 2);
  while (whole.size() < static_cast<size_t>(minIntegerDigits)) whole.insert(whole.begin(), '0');
  return whole + "." + two.substr(two.size() - 2) + suffix;
}

std::string Reference(int64_t num) {
  const float x = static_cast<float>(num);
  const float log = static_cast<float>(std::log10(static_cast<double>(x)));
  const float d = std::floor(log + 1.0f);
  if (!(d >= 4 && d <= 15)) return std::to_string(num);
  const int digitCount = static_cast<int>(d);
  const float divisors[] = {1e3f, 1e6f, 1e9f, 1e12f};
  const int band = (digitCount - 4) / 3;
  return RoundOnDigits(x / divisors[band], (digitCount - 4) % 3 + 1, "KMBT"[band]);
}

TEST(FormatValue, AgreesWithDecimalTextRoundingOverEveryThousandsValue) {
  for (int64_t num = 900; num <= 1'100'000; ++num) {
    const std::string expected = Reference(num);
    ASSERT_EQ(FormatValue(num, Invariant()), expected) << "num " << num;
  }
}

TEST(FormatValue, AgreesWithDecimalTextRoundingAcrossAllBands) {
  std::mt19937_64 rng(12345);
  std::uniform_real_distribution<double> magnitude(3.0, 16.5);
  for (int i = 0; i < 300'000; ++i) {
    const auto base = static_cast<int64_t>(std::pow(10.0, magnitude(rng)));
    // Also the neighbours of a power of ten and of a value with a 5 in the third decimal.
    const int64_t scale = static_cast<int64_t>(std::pow(10.0, std::floor(magnitude(rng))));
    const int64_t candidates[] = {base, scale - 1 - i % 7, scale + i % 5,
                                  scale / 1000 * 1005 + i % 3};
    for (int64_t num : candidates) {
      const std::string expected = Reference(num);
      ASSERT_EQ(FormatValue(num, Invariant()), expected) << "num " << num;
    }
  }
}

// ---- Culture ----

TEST(Culture, FindsKnownCulturesByNameIgnoringCaseAndUnderscore) {
  const Culture* us = Culture::Find("en-US");
  ASSERT_NE(us, nullptr);
  EXPECT_EQ(us->decimalSeparator, ".");
  EXPECT_EQ(us->negativeSign, "-");
  const Culture* french = Culture::Find("FR_fr");
  ASSERT_NE(french, nullptr);
  EXPECT_EQ(french->name, "fr-FR");
  EXPECT_EQ(french->decimalSeparator, ",");
  const Culture* turkish = Culture::Find("tr-TR");
  ASSERT_NE(turkish, nullptr);
  EXPECT_EQ(turkish->decimalSeparator, ",");
  EXPECT_EQ(Culture::Find("sv-SE")->negativeSign, "\u2212");
  EXPECT_EQ(Culture::Find("invariant"), &Culture::Invariant());
  EXPECT_EQ(Culture::Find("xx-YY"), nullptr);
  EXPECT_EQ(Culture::Find("en"), nullptr);
  EXPECT_EQ(Culture::Find(""), nullptr);
}

TEST(Culture, ReadsPosixLocaleNames) {
  EXPECT_EQ(Culture::FromPosixLocale("de_DE.UTF-8").name, "de-DE");
  EXPECT_EQ(Culture::FromPosixLocale("sv_SE.UTF-8@euro").name, "sv-SE");
  EXPECT_EQ(Culture::FromPosixLocale("tr_TR").name, "tr-TR");
  EXPECT_EQ(Culture::FromPosixLocale("de_AT.UTF-8").name, "de-DE");  // same language
  EXPECT_EQ(&Culture::FromPosixLocale("C"), &Culture::Invariant());
  EXPECT_EQ(&Culture::FromPosixLocale("C.UTF-8"), &Culture::Invariant());
  EXPECT_EQ(&Culture::FromPosixLocale("POSIX"), &Culture::Invariant());
  EXPECT_EQ(&Culture::FromPosixLocale(""), &Culture::Invariant());
  EXPECT_EQ(&Culture::FromPosixLocale("xx_YY.UTF-8"), &Culture::Invariant());
}

class CultureEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* var : kVars) {
      const char* v = std::getenv(var);
      saved_.emplace_back(v != nullptr, v ? v : "");
      unsetenv(var);
    }
  }
  void TearDown() override {
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i].first)
        setenv(kVars[i], saved_[i].second.c_str(), 1);
      else
        unsetenv(kVars[i]);
    }
  }
  static constexpr const char* kVars[3] = {"LC_ALL", "LC_NUMERIC", "LANG"};
  std::vector<std::pair<bool, std::string>> saved_;
};

TEST_F(CultureEnvironment, FollowsTheLocaleVariablesInPrecedenceOrder) {
  EXPECT_EQ(&Culture::FromEnvironment(), &Culture::Invariant());
  setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ(Culture::FromEnvironment().name, "de-DE");
  setenv("LC_NUMERIC", "fr_FR.UTF-8", 1);
  EXPECT_EQ(Culture::FromEnvironment().name, "fr-FR");
  setenv("LC_ALL", "", 1);  // empty counts as unset
  EXPECT_EQ(Culture::FromEnvironment().name, "fr-FR");
  setenv("LC_ALL", "sv_SE.UTF-8", 1);
  EXPECT_EQ(Culture::FromEnvironment().name, "sv-SE");
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(&Culture::FromEnvironment(), &Culture::Invariant());
}

TEST(Culture, UpperCasesEachSupportedScript) {
  struct TextCase {
    const char* in;
    const char* out;
  };
  const TextCase cases[] = {
      {"Hold Power +3%", "HOLD POWER +3%"},
      // Latin-1: y with diaeresis and the micro sign leave the block; sharp s and the division
      // sign have no capital.
      {"\u00e0\u00e9\u00ee\u00f5\u00fc\u00fe\u00ff\u00b5 \u00df\u00f7",
       "\u00c0\u00c9\u00ce\u00d5\u00dc\u00de\u0178\u039c \u00df\u00f7"},
      // Latin Extended-A: pairs starting on even and on odd code points, dotless i, long s,
      // and kra, which has no capital.
      {"\u0105\u0107\u0119\u0142\u0144\u015b\u017a\u017c\u0151\u0101\u0131\u017f\u0138",
       "\u0104\u0106\u0118\u0141\u0143\u015a\u0179\u017b\u0150\u0100IS\u0138"},
      // Greek, with final sigma and accented vowels.
      {"\u03b1\u03b2\u03b3\u03c9 \u03c3\u03c2 \u03ac\u03ce\u03af",
       "\u0391\u0392\u0393\u03a9 \u03a3\u03a3 \u0386\u038f\u038a"},
      // Cyrillic, basic and extended lower-case rows.
      {"\u043f\u0440\u0438\u0432\u0435\u0442 \u0451\u0452\u045f",
       "\u041f\u0420\u0418\u0412\u0415\u0422 \u0401\u0402\u040f"},
      // Capitals, digits and other scripts stay as they are.
      {"ABC 123 \u00c9\u0100 \u65e5\u672c", "ABC 123 \u00c9\u0100 \u65e5\u672c"},
  };
  const Culture& en = *Culture::Find("en-US");
  for (const TextCase& c : cases) EXPECT_EQ(en.ToUpper(c.in), c.out) << c.in;
}

// A time played is cut off to its two largest units; a wait is rounded up, so that it is never
// shown shorter than it is, and a carry moves into the larger unit.
TEST(FormatDuration, CutsOffWhatHasPassedAndRoundsUpWhatIsToCome) {
  const struct {
    int64_t seconds;
    const char* played;
    const char* wait;
  } cases[] = {
      {0, "0s", "0s"},
      {59, "59s", "59s"},
      {60, "1m 00s", "1m 00s"},
      {3599, "59m 59s", "59m 59s"},
      {3600, "1h 00m", "1h 00m"},
      {3601, "1h 00m", "1h 01m"},
      {86340, "23h 59m", "23h 59m"},
      {86399, "23h 59m", "1d 00h"},
      {90000, "1d 01h", "1d 01h"},
      {90001, "1d 01h", "1d 02h"},
      {std::numeric_limits<int64_t>::max(), "106751991167300d 15h", "106751991167300d 16h"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDuration(c.seconds, false), c.played) << c.seconds;
    EXPECT_EQ(FormatDuration(c.seconds, true), c.wait) << c.seconds;
  }
}

// Income is credited once a second, so a wait is the whole credits still missing.
TEST(TimeToAfford, BalanceIncomeAndPriceGiveTheWait) {
  const struct {
    int64_t balance, income, price;
    const char* text;
  } cases[] = {
      {100, 5, 100, ""},              // affordable exactly
      {5000, 5, 100, ""},             // and with plenty over
      {0, 0, 100, ""},                // nothing comes in
      {99, 5, 100, "in 1s"},          // one short: the next credit
      {0, 5, 100, "in 20s"},          // credits that add up exactly
      {0, 7, 100, "in 15s"},          // 14.3 credits: the 15th pays
      {10, 1, 130, "in 2m 00s"},
      {0, 1, 3600, "in 1h 00m"},
      {0, 1, 3601, "in 1h 01m"},      // rounded up past the hour
      {0, 3, 259201, "in 1d 01h"},    // 86401 credits: a second past a day, up to the next hour
      {0, 1, 355000000, "in 4108d 20h"},  // a top-level move's price at the least income
      {0, 1, std::numeric_limits<int64_t>::max(), "in 106751991167300d 16h"},
      {std::numeric_limits<int64_t>::max() - 1, std::numeric_limits<int64_t>::max(),
       std::numeric_limits<int64_t>::max(), "in 1s"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TimeToAfford(c.balance, c.income, c.price), c.text)
        << c.balance << " + " << c.income << "/s to " << c.price;
}

TEST(Culture, TurkishUpperCaseDotsTheI) {
  EXPECT_EQ(Culture::Find("tr-TR")->ToUpper("triple twisting \u0131"),
            "TR\u0130PLE TW\u0130ST\u0130NG I");
  EXPECT_EQ(Culture::Find("az-AZ")->ToUpper("i"), "\u0130");
  EXPECT_EQ(Culture::Invariant().ToUpper("triple \u0131"), "TRIPLE I");
}

TEST(Culture, UpperCaseCopiesInvalidUtf8Unchanged) {
  const Culture& inv = Culture::Invariant();
  EXPECT_EQ(inv.ToUpper("\xff"
                        "a\xc3"),
            "\xff"
            "A\xc3");                          // stray and truncated bytes
  EXPECT_EQ(inv.ToUpper("\xc3(b"), "\xc3(B");  // lead byte without continuation
  EXPECT_EQ(inv.ToUpper("\xc0\xa1"
                        "a"),
            "\xc0\xa1"
            "A");  // overlong form is not decoded
  EXPECT_EQ(inv.ToUpper(""), "");
}

}  // namespace
