// The clock of the DOS services: the local date with the day of the week and the time of day, plus the
// wall and monotonic time that the door kit needs for its timers. Behind an interface so that tests run
// on a simulated clock; the system clock reads the C library, so clock-faking tools move it too.
#pragma once

#include <cstdint>
#include <ctime>

namespace dos {

struct DateTime {
  std::uint16_t year = 0;
  std::uint16_t month = 0;      // 1 to 12
  std::uint16_t day = 0;        // 1 to 31
  std::uint16_t dayOfWeek = 0;  // 0 = Sunday to 6 = Saturday
  std::uint16_t hour = 0;       // 0 to 23
  std::uint16_t minute = 0;
  std::uint16_t second = 0;
};

// The date and time of day of a broken-down C library time (localtime_r, gmtime_r).
DateTime DateTimeOf(const struct std::tm& tm);

// The C library's broken-down time of a second since the Unix epoch: in the local zone (TZ honoured,
// with the summer time in force then), or in UTC; and the second of a broken-down UTC time (its
// fields normalised as timegm does). The system's own calls, which each system names differently.
std::tm LocalCalendarTime(std::int64_t epochSecond);
std::tm UtcCalendarTime(std::int64_t epochSecond);
std::int64_t EpochSecondOfUtc(std::tm utc);

class Clock {
 public:
  virtual ~Clock() = default;
  // Local date and time of day, in whole seconds.
  virtual DateTime Now() = 0;
  // Local date and time of any second since the Unix epoch, with the summer time in force then.
  virtual DateTime LocalTimeAt(std::int64_t epochSecond) = 0;
  // Microseconds since the Unix epoch; the second boundaries of Now() fall on whole seconds of it.
  virtual std::int64_t WallMicros() = 0;
  // Microseconds on a clock that never jumps, for limits and pauses.
  virtual std::int64_t MonotonicMicros() = 0;
};

// The real clock: local time (TZ honoured) through LocalCalendarTime, and the system's wall and
// monotonic clocks (clock_gettime on POSIX; on Windows the system time and the performance counter).
class SystemClock final : public Clock {
 public:
  DateTime Now() override;
  DateTime LocalTimeAt(std::int64_t epochSecond) override;
  std::int64_t WallMicros() override;
  std::int64_t MonotonicMicros() override;
};

// The clock the program reads. Starts as the system clock; a test or the door kit may install another
// (nullptr puts the system clock back).
Clock& ActiveClock();
void InstallClock(Clock* clock);

// The DOS calls the program uses.
void GetTime(std::uint16_t& hour, std::uint16_t& minute, std::uint16_t& second);
void GetDate(std::uint16_t& year, std::uint16_t& month, std::uint16_t& day, std::uint16_t& dayOfWeek);

// The present second since the Unix epoch (the second that Now() shows), and the local date and time of
// any such second: for reckoning back over the seconds of a call.
std::int64_t EpochSecondNow();
DateTime LocalTimeAt(std::int64_t epochSecond);

}  // namespace dos
