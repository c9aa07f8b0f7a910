#pragma once
// Calendar date-times as 100-nanosecond ticks since 0001-01-01 00:00:00 (proleptic Gregorian),
// the machine's local time, and the clocks behind platform::IClock.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services.h"

namespace platform {

inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
inline constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;
// 9999-12-31 23:59:59.9999999, the last representable moment.
inline constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;
// 1970-01-01 00:00:00, the origin of the system clock.
inline constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// A date and time of day; `fraction` is the ticks within the second (0..9999999).
struct CivilDateTime {
  int year = 1, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  int64_t fraction = 0;
  bool operator==(const CivilDateTime&) const = default;
};

bool IsLeapYear(int year);
// Days in `month` (1..12) of `year`; 0 for a month outside 1..12.
int DaysInMonth(int year, int month);

// Ticks of a date-time with every field in range (year 1..9999); nullopt otherwise.
std::optional<int64_t> TicksFromCivil(const CivilDateTime& t);
// The date-time of `ticks`, clamped to 0..kMaxTicks.
CivilDateTime CivilFromTicks(int64_t ticks);

// Parses exactly "YYYY-MM-DD HH:MM:SS" (a real calendar date, 24-hour clock); nullopt otherwise.
std::optional<int64_t> ParseDateTime(std::string_view text);
// "YYYY-MM-DD HH:MM:SS"; the fraction of the second is dropped.
std::string FormatDateTime(int64_t ticks);
// "YYYY-MM-DDTHH:MM:SS.fffffff", the full tick precision.
std::string FormatIsoDateTime(int64_t ticks);
// "YYYY-MM-DDTHH:MM:SSZ" of universal ticks, for log lines.
std::string FormatUtcStamp(int64_t utcTicks);

// Parses exactly "+HH:MM" or "-HH:MM" (hours 00..23, minutes 00..59) into signed ticks.
std::optional<int64_t> ParseUtcOffset(std::string_view text);
// "+HH:MM" / "-HH:MM" of an offset, rounded toward zero to the minute.
std::string FormatUtcOffset(int64_t offsetTicks);

// Universal time now, from the system clock.
int64_t UtcNowTicks();
// Local wall-clock time now and the local offset (local minus universal) in force now.
struct LocalNow {
  int64_t localTicks;
  int64_t utcOffsetTicks;
};
LocalNow LocalNowTicks();

// The machine's real clock.
class SystemClock : public IClock {
 public:
  int64_t NowLocalTicks() override;
  int64_t UtcOffsetTicks() override;
};

// A clock that moves only when told: for the headless backend and tests.
class ManualClock : public IClock {
 public:
  // 2024-01-01 00:00:00, universal time.
  static constexpr int64_t kDefaultStart = 638'396'640'000'000'000;

  explicit ManualClock(int64_t nowLocalTicks = kDefaultStart, int64_t utcOffsetTicks = 0)
      : now_(nowLocalTicks), offset_(utcOffsetTicks) {}

  int64_t NowLocalTicks() override { return now_; }
  int64_t UtcOffsetTicks() override { return offset_; }

  // Moves the clock by `seconds` (negative moves it back), to the nearest tick, saturating:
  // back to year 1 at the earliest, forward to the largest tick at the latest.
  void Advance(double seconds);
  void Set(int64_t nowLocalTicks) { now_ = nowLocalTicks; }
  void SetUtcOffset(int64_t utcOffsetTicks) { offset_ = utcOffsetTicks; }

 private:
  int64_t now_;
  int64_t offset_;
};

}  // namespace platform
