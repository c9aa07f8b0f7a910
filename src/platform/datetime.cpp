/*
 * Converts between tick counts and calendar fields, reads and writes their fixed-width text, and
 * supplies the clocks. Parsing goes from text to CivilDateTime to TicksFromCivil, which does the
 * range checks; formatting goes through CivilFromTicks, which clamps, and then PutDateTime. The
 * text functions work with exact lengths and positions, so their buffers carry no terminator. The
 * real clock reads the system time afresh on each call, while ManualClock answers from stored
 * values.
 */
#include "platform/datetime.h"

#include <time.h>

#include <algorithm>
#include <cmath>

#include "platform/numeric.h"

namespace platform {
namespace {

constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr int64_t kDaysPer400Years = 146097;
constexpr int64_t kDaysPer100Years = 36524;
constexpr int64_t kDaysPer4Years = 1461;

// Days from 0001-01-01 to 1 January of `year`: 365 for each earlier year plus one for each leap
// year among them. For 2024 that is 738395 + 505 - 20 + 5 = 738885.
int64_t DaysBeforeYear(int year) {
  int64_t y = year - 1;
  return 365 * y + y / 4 - y / 100 + y / 400;
}

// Value of `count` decimal digits at text[pos]; -1 if any is not a digit.
int Digits(std::string_view text, size_t pos, size_t count) {
  // The caller has to make sure that pos + count lies within the text; nothing checks it here.
  int v = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

// Fills from the right, with leading zeros, and writes exactly `count` characters; higher digits
// that do not fit are dropped. The value must not be negative, which is why FormatUtcOffset passes
// a magnitude.
void PutDigits(char* out, int64_t value, int count) {
  for (int i = count - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

// "YYYY-MM-DD HH:MM:SS" of t into out[0..18], with `dateTimeSep` between date and time.
void PutDateTime(char* out, const CivilDateTime& t, char dateTimeSep) {
  PutDigits(out, t.year, 4);
  out[4] = '-';
  PutDigits(out + 5, t.month, 2);
  out[7] = '-';
  PutDigits(out + 8, t.day, 2);
  out[10] = dateTimeSep;
  PutDigits(out + 11, t.hour, 2);
  out[13] = ':';
  PutDigits(out + 14, t.minute, 2);
  out[16] = ':';
  PutDigits(out + 17, t.second, 2);
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<int64_t> TicksFromCivil(const CivilDateTime& t) {
  // The month is tested before DaysInMonth is asked and before the table lookup below, so
  // kDaysBeforeMonth is indexed with 0..11 only.
  if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > DaysInMonth(t.year, t.month) || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
      t.minute > 59 || t.second < 0 || t.second > 59 || t.fraction < 0 ||
      t.fraction >= kTicksPerSecond)
    return std::nullopt;
  int64_t days = DaysBeforeYear(t.year) + kDaysBeforeMonth[t.month - 1] + (t.day - 1);
  // The table counts a common year, so from March on a leap year adds its 29 February: 2024-03-01
  // is day 738885 + 59 + 0 + 1 = 738945.
  if (t.month > 2 && IsLeapYear(t.year)) ++days;
  return days * kTicksPerDay + t.hour * kTicksPerHour + t.minute * kTicksPerMinute +
         t.second * kTicksPerSecond + t.fraction;
}

CivilDateTime CivilFromTicks(int64_t ticks) {
  ticks = std::clamp<int64_t>(ticks, 0, kMaxTicks);
  CivilDateTime t;
  int64_t days = ticks / kTicksPerDay;
  int64_t inDay = ticks % kTicksPerDay;

  // Whole 400-, 100-, 4- and 1-year spans; the last century of a cycle and the last year of a
  // four-year span are one day longer, which the clamps to 3 account for.
  int64_t n400 = days / kDaysPer400Years;
  days %= kDaysPer400Years;
  int64_t n100 = std::min<int64_t>(days / kDaysPer100Years, 3);
  days -= n100 * kDaysPer100Years;
  int64_t n4 = days / kDaysPer4Years;
  days -= n4 * kDaysPer4Years;
  // On the last day of year 400, day 146096, the century count 4 is clamped to 3, leaving 36524
  // days; 24 four-year spans leave 1460, and 1460 / 365 = 4 is clamped to 3 again. The year is 300
  // + 96 + 3 + 1 = 400, with day 365 of it left over.
  int64_t n1 = std::min<int64_t>(days / 365, 3);
  days -= n1 * 365;
  t.year = static_cast<int>(n400 * 400 + n100 * 100 + n4 * 4 + n1 + 1);

  const bool leap = IsLeapYear(t.year);
  // Walks back from December to the last month that starts on or before the zero-based day of the
  // year. In a leap year day 60 stops at March, which starts at 59 + 1, and gives day 1.
  int month = 12;
  while (month > 1 && days < kDaysBeforeMonth[month - 1] + (leap && month > 2 ? 1 : 0)) --month;
  t.month = month;
  t.day = static_cast<int>(days - kDaysBeforeMonth[month - 1] - (leap && month > 2 ? 1 : 0)) + 1;

  t.hour = static_cast<int>(inDay / kTicksPerHour);
  t.minute = static_cast<int>(inDay % kTicksPerHour / kTicksPerMinute);
  t.second = static_cast<int>(inDay % kTicksPerMinute / kTicksPerSecond);
  t.fraction = inDay % kTicksPerSecond;
  return t;
}

std::optional<int64_t> ParseDateTime(std::string_view text) {
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  CivilDateTime t;
  t.year = Digits(text, 0, 4);
  t.month = Digits(text, 5, 2);
  t.day = Digits(text, 8, 2);
  t.hour = Digits(text, 11, 2);
  t.minute = Digits(text, 14, 2);
  t.second = Digits(text, 17, 2);
  return TicksFromCivil(t);  // a field of -1 (not digits) is out of range
}

std::string FormatDateTime(int64_t ticks) {
  char buf[19];
  PutDateTime(buf, CivilFromTicks(ticks), ' ');
  return std::string(buf, sizeof buf);
}

std::string FormatUtcStamp(int64_t utcTicks) {
  char buf[20];
  PutDateTime(buf, CivilFromTicks(utcTicks), 'T');
  buf[19] = 'Z';
  return std::string(buf, sizeof buf);
}

std::string FormatIsoDateTime(int64_t ticks) {
  const CivilDateTime t = CivilFromTicks(ticks);
  char buf[27];
  PutDateTime(buf, t, 'T');
  buf[19] = '.';
  PutDigits(buf + 20, t.fraction, 7);
  return std::string(buf, sizeof buf);
}

std::optional<int64_t> ParseUtcOffset(std::string_view text) {
  if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':') return std::nullopt;
  const int hours = Digits(text, 1, 2);
  const int minutes = Digits(text, 4, 2);
  // The lower bounds also catch the -1 that Digits returns for a character that is no digit.
  if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59) return std::nullopt;
  const int64_t ticks = hours * kTicksPerHour + minutes * kTicksPerMinute;
  return text[0] == '-' ? -ticks : ticks;
}

std::string FormatUtcOffset(int64_t offsetTicks) {
  // Clamped to a day, so negating cannot overflow.
  const int64_t minutes =
      std::clamp<int64_t>(offsetTicks, -kTicksPerDay, kTicksPerDay) / kTicksPerMinute;
  // The sign is taken from whole minutes, so an offset of -30 seconds prints as "+00:00" and one
  // of -90 seconds as "-00:01".
  const int64_t magnitude = minutes < 0 ? -minutes : minutes;
  char buf[6];
  buf[0] = minutes < 0 ? '-' : '+';
  PutDigits(buf + 1, magnitude / 60, 2);
  buf[3] = ':';
  PutDigits(buf + 4, magnitude % 60, 2);
  return std::string(buf, sizeof buf);
}

int64_t UtcNowTicks() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return kUnixEpochTicks + static_cast<int64_t>(ts.tv_sec) * kTicksPerSecond + ts.tv_nsec / 100;
}

LocalNow LocalNowTicks() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  const time_t seconds = ts.tv_sec;
  tm local{};
  // The offset is the one in force at this very reading, daylight saving included; if the
  // conversion fails, local time equals universal time.
  const int64_t offset = localtime_r(&seconds, &local) ? local.tm_gmtoff * kTicksPerSecond : 0;
  const int64_t utc =
      kUnixEpochTicks + static_cast<int64_t>(ts.tv_sec) * kTicksPerSecond + ts.tv_nsec / 100;
  return {utc + offset, offset};
}

int64_t SystemClock::NowLocalTicks() { return LocalNowTicks().localTicks; }

int64_t SystemClock::UtcOffsetTicks() { return LocalNowTicks().utcOffsetTicks; }

void ManualClock::Advance(double seconds) {
  // The sum is held at 0 or above, so a large step back stops at the first tick. Advance(0.5) adds
  // 5,000,000 ticks.
  now_ = std::max<int64_t>(0, num::SaturatingAdd(now_, num::SaturateRound<int64_t>(seconds * kTicksPerSecond)));
}

}  // namespace platform
