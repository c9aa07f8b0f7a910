/*
 * Checks the conversions between date text, calendar fields and ticks of 100 nanoseconds counted
 * from the start of year 1, and the clocks that report such ticks. Text goes through Ticks into a
 * plain number, which the tests compare with known moments or turn back into fields and text. The
 * manual clock is stepped by hand, so its results are exact, while the system clock is read under
 * a chosen zone and compared within a few seconds. Its fixture puts the process's TZ setting back
 * after each test.
 */
#include "platform/datetime.h"

#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

using namespace platform;

// Text that does not parse records a non-fatal failure and yields -1, just below the first valid
// tick 0, so the calling test carries on without reading an empty optional.
int64_t Ticks(const char* text) {
  const std::optional<int64_t> t = ParseDateTime(text);
  EXPECT_TRUE(t.has_value()) << text;
  return t.value_or(-1);
}

TEST(DateTime, KnownMoments) {
  EXPECT_EQ(Ticks("0001-01-01 00:00:00"), 0);
  EXPECT_EQ(Ticks("1970-01-01 00:00:00"), kUnixEpochTicks);
  // 730119 days lie between the two dates, and 730119 * 864000000000 ticks a day gives this
  // number.
  EXPECT_EQ(Ticks("2000-01-01 00:00:00"), 630822816000000000);
  EXPECT_EQ(Ticks("2024-01-01 00:00:00"), ManualClock::kDefaultStart);
  // The text stops at whole seconds, so one second less one tick is added to reach the last tick
  // of year 9999.
  EXPECT_EQ(Ticks("9999-12-31 23:59:59") + kTicksPerSecond - 1, kMaxTicks);
  EXPECT_EQ(Ticks("2024-03-10 13:45:30"), Ticks("2024-03-10 00:00:00") + 13 * kTicksPerHour +
                                              45 * kTicksPerMinute + 30 * kTicksPerSecond);
}

TEST(DateTime, LeapYears) {
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_TRUE(IsLeapYear(4));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_FALSE(IsLeapYear(2023));
  EXPECT_FALSE(IsLeapYear(1));
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(2023, 4), 30);
  // A month outside 1 to 12 is answered with 0 days.
  EXPECT_EQ(DaysInMonth(2023, 13), 0);
  // 29 February lies between these dates in 2024, giving two days; 1900 has no such day, giving
  // one.
  EXPECT_EQ(Ticks("2024-03-01 00:00:00") - Ticks("2024-02-28 00:00:00"), 2 * kTicksPerDay);
  EXPECT_EQ(Ticks("1900-03-01 00:00:00") - Ticks("1900-02-28 00:00:00"), kTicksPerDay);
  EXPECT_EQ(Ticks("2001-01-01 00:00:00") - Ticks("2000-01-01 00:00:00"), 366 * kTicksPerDay);
  EXPECT_EQ(CivilFromTicks(Ticks("2024-02-29 12:00:00")),
            (CivilDateTime{2024, 2, 29, 12, 0, 0, 0}));
  // The last day of each 4-, 100- and 400-year span.
  EXPECT_EQ(CivilFromTicks(Ticks("2000-12-31 00:00:00")).day, 31);
  // Splitting a day count by division goes wrong on such days: 2004-12-31 is day 1460 of its
  // four-year span, counted from 0, and 1460 / 365 is 4 where the year index must stay 3.
  EXPECT_EQ(CivilFromTicks(Ticks("1900-12-31 00:00:00")).month, 12);
  EXPECT_EQ(CivilFromTicks(Ticks("2004-12-31 23:59:59")).year, 2004);
}

// Each day is converted both ways and must follow the previous one by the calendar's rules, so a
// skipped or repeated date shows up at once.
TEST(DateTime, EveryDayRoundTripsAndFollowsTheCalendar) {
  const auto epoch = std::chrono::sys_days{std::chrono::year{1970} / 1 / 1};
  CivilDateTime previous = CivilFromTicks(0);
  EXPECT_EQ(previous, (CivilDateTime{1, 1, 1, 0, 0, 0, 0}));
  for (int64_t day = 1; day * kTicksPerDay <= kMaxTicks; ++day) {
    // The time of day varies with the day but stays inside it: at most 86399 seconds plus less
    // than one second of ticks. Day 86401 gets 1 second and 86401 ticks.
    const int64_t ticks = day * kTicksPerDay + (day % 86400) * kTicksPerSecond + day % 9999999;
    const CivilDateTime t = CivilFromTicks(ticks);
    // ASSERT ends the test at the first bad day; EXPECT could report millions of them.
    ASSERT_EQ(TicksFromCivil(t), ticks) << FormatIsoDateTime(ticks);
    const bool nextDay =
        t.day == previous.day + 1 && t.month == previous.month && t.year == previous.year;
    const bool nextMonth = t.day == 1 &&
                           previous.day == DaysInMonth(previous.year, previous.month) &&
                           ((t.month == previous.month + 1 && t.year == previous.year) ||
                            (t.month == 1 && previous.month == 12 && t.year == previous.year + 1));
    ASSERT_TRUE(nextDay || nextMonth) << FormatIsoDateTime(ticks);
    if (day % 997 == 0) {  // against the standard library's calendar
      // Day 0 here is 1 January of year 1, while sys_days counts from 1970, so the 719162 days
      // between them are subtracted.
      const std::chrono::year_month_day ymd{
          epoch + std::chrono::days{day - kUnixEpochTicks / kTicksPerDay}};
      ASSERT_EQ(static_cast<int>(ymd.year()), t.year);
      ASSERT_EQ(static_cast<unsigned>(ymd.month()), static_cast<unsigned>(t.month));
      ASSERT_EQ(static_cast<unsigned>(ymd.day()), static_cast<unsigned>(t.day));
    }
    previous = t;
  }
  EXPECT_EQ(previous.year, 9999);
}

TEST(DateTime, RejectsMalformedOrImpossibleText) {
  // Several entries have the right length of 19 characters, so only the check of each position can
  // refuse them: a sign in place of a digit, a T or slashes as separators, a one-digit month made
  // up by a trailing space.
  const char* bad[] = {
      "",
      "2024-01-01",
      "2024-01-01 00:00",
      "2024-01-01 00:00:00 ",
      " 2024-01-01 00:00:00",
      "2024-01-01T00:00:00",
      "2024/01/01 00:00:00",
      "2024-1-01 00:00:00 ",
      "+024-01-01 00:00:00",
      "2024-01-01 0a:00:00",
      "2024-01-01 -1:00:00",
      "0000-01-01 00:00:00",
      "2024-00-10 00:00:00",
      "2024-13-01 00:00:00",
      "2024-01-00 00:00:00",
      "2024-01-32 00:00:00",
      "2023-02-29 00:00:00",
      "1900-02-29 00:00:00",
      "2024-04-31 00:00:00",
      "2024-01-01 24:00:00",
      "2024-01-01 23:60:00",
      "2024-01-01 23:59:60",
  };
  for (const char* text : bad) EXPECT_FALSE(ParseDateTime(text).has_value()) << '"' << text << '"';
  // Calendar fields passed directly are range-checked too: the fraction must stay below one
  // second, the year within 9999 and the seconds at 0 or more.
  EXPECT_FALSE(TicksFromCivil({2024, 1, 1, 0, 0, 0, kTicksPerSecond}).has_value());
  EXPECT_FALSE(TicksFromCivil({10000, 1, 1, 0, 0, 0, 0}).has_value());
  EXPECT_FALSE(TicksFromCivil({2024, 1, 1, 0, 0, -1, 0}).has_value());
}

TEST(DateTime, FormatsBothWays) {
  for (const char* text :
       {"0001-01-01 00:00:00", "2024-02-29 23:59:59", "1999-12-31 07:08:09", "9999-12-31 23:59:59"})
    EXPECT_EQ(FormatDateTime(Ticks(text)), text);
  // 1234567 ticks are 0.1234567 s. The plain format drops the fraction; the ISO one writes all
  // seven digits.
  const int64_t t = Ticks("2024-02-29 23:59:59") + 1234567;
  EXPECT_EQ(FormatDateTime(t), "2024-02-29 23:59:59");
  EXPECT_EQ(FormatIsoDateTime(t), "2024-02-29T23:59:59.1234567");
  EXPECT_EQ(FormatIsoDateTime(kMaxTicks), "9999-12-31T23:59:59.9999999");
  // Ticks outside the calendar are clamped to its ends.
  EXPECT_EQ(FormatIsoDateTime(-1), "0001-01-01T00:00:00.0000000");
  EXPECT_EQ(FormatDateTime(std::numeric_limits<int64_t>::max()), "9999-12-31 23:59:59");
}

TEST(DateTime, UtcOffsets) {
  EXPECT_EQ(ParseUtcOffset("+02:00"), 2 * kTicksPerHour);
  // The sign covers the minutes as well as the hours, so this is minus 330 minutes, not minus 270.
  EXPECT_EQ(ParseUtcOffset("-05:30"), -(5 * kTicksPerHour + 30 * kTicksPerMinute));
  EXPECT_EQ(ParseUtcOffset("+00:00"), 0);
  EXPECT_EQ(ParseUtcOffset("-00:00"), 0);
  EXPECT_EQ(ParseUtcOffset("+23:59"), 23 * kTicksPerHour + 59 * kTicksPerMinute);
  for (const char* bad : {"", "02:00", "+2:00", "+02:0", "+24:00", "+05:60", "+05-30", "+05:30x",
                          "*05:30", "+0a:00", "+-1:00"})
    EXPECT_FALSE(ParseUtcOffset(bad).has_value()) << bad;
  EXPECT_EQ(FormatUtcOffset(-(5 * kTicksPerHour + 30 * kTicksPerMinute)), "-05:30");
  EXPECT_EQ(FormatUtcOffset(13 * kTicksPerHour + 45 * kTicksPerMinute), "+13:45");
  EXPECT_EQ(FormatUtcOffset(0), "+00:00");
}

TEST(ManualClock, MovesOnlyWhenTold) {
  ManualClock clock;
  EXPECT_EQ(clock.NowLocalTicks(), ManualClock::kDefaultStart);
  EXPECT_EQ(clock.UtcOffsetTicks(), 0);
  clock.Advance(1.5);
  EXPECT_EQ(clock.NowLocalTicks(), ManualClock::kDefaultStart + 15000000);
  clock.Advance(-3600);  // the clock set back
  EXPECT_EQ(clock.NowLocalTicks(), ManualClock::kDefaultStart + 15000000 - kTicksPerHour);
  // Less than half a tick leaves the clock where it was.
  clock.Advance(0.00000004);  // 0.4 ticks
  EXPECT_EQ(clock.NowLocalTicks(), ManualClock::kDefaultStart + 15000000 - kTicksPerHour);
  clock.Set(Ticks("2025-06-01 12:00:00"));
  clock.SetUtcOffset(2 * kTicksPerHour);
  EXPECT_EQ(FormatDateTime(clock.NowLocalTicks()), "2025-06-01 12:00:00");
  EXPECT_EQ(clock.UtcOffsetTicks(), 2 * kTicksPerHour);
  // The sum is held at the largest int64_t, which lies beyond kMaxTicks, instead of overflowing.
  clock.Advance(1e300);
  EXPECT_EQ(clock.NowLocalTicks(), std::numeric_limits<int64_t>::max());
  // Moved back in steps as a script may (10,000 years at most each), it stops at year 1.
  clock.Set(ManualClock::kDefaultStart);
  // Each step is about 3.16e18 ticks, so four of them added up would pass the lowest int64_t;
  // stopping at 0 each time keeps the sum in range.
  for (int step = 0; step < 4; ++step) clock.Advance(-10000.0 * 365.25 * 86400);
  EXPECT_EQ(clock.NowLocalTicks(), 0);
  clock.Advance(-1e300);
  EXPECT_EQ(clock.NowLocalTicks(), 0);
  ManualClock other(123, -kTicksPerHour);
  EXPECT_EQ(other.NowLocalTicks(), 123);
  EXPECT_EQ(other.UtcOffsetTicks(), -kTicksPerHour);
}

class SystemClockInZone : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    hadTz_ = tz != nullptr;
    // The text is copied because a later setenv may invalidate the pointer getenv returned.
    if (tz) savedTz_ = tz;
  }
  // An unset TZ and an empty one mean different things, so a variable that was absent is removed
  // again. The tzset call then makes the C library take up the restored value.
  void TearDown() override {
    if (hadTz_)
      setenv("TZ", savedTz_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  bool hadTz_ = false;
  std::string savedTz_;
};

TEST_F(SystemClockInZone, ReportsTheZonesOffsetAndLocalTime) {
  // POSIX zone strings count hours west of Greenwich: this zone is 3:30 east.
  setenv("TZ", "XYZ-03:30", 1);
  tzset();
  SystemClock clock;
  EXPECT_EQ(clock.UtcOffsetTicks(), 3 * kTicksPerHour + 30 * kTicksPerMinute);
  const LocalNow now = LocalNowTicks();
  EXPECT_EQ(now.utcOffsetTicks, 3 * kTicksPerHour + 30 * kTicksPerMinute);
  const int64_t utc = UtcNowTicks();
  // Local time less its offset must give UTC. The readings are taken one after another, hence the
  // 5 seconds of slack.
  EXPECT_LE(std::llabs(now.localTicks - now.utcOffsetTicks - utc), 5 * kTicksPerSecond);
  EXPECT_LE(std::llabs(clock.NowLocalTicks() - now.localTicks), 5 * kTicksPerSecond);
  EXPECT_GE(CivilFromTicks(utc).year, 2024);

  setenv("TZ", "UTC0", 1);
  tzset();
  // The same clock object reports the new zone, so its offset is not fixed at construction.
  EXPECT_EQ(clock.UtcOffsetTicks(), 0);
}

}  // namespace
