// The system clock on Windows: the precise system time for the wall clock, the performance counter for
// the monotonic one, and the C library's localtime_s, gmtime_s and _mkgmtime (TZ honoured where set,
// else the system's time zone).
#include <windows.h>

#include <ctime>

#include "dos/clock.h"

namespace dos {
namespace {

// 100-nanosecond intervals between 1601-01-01, where FILETIME counts from, and the Unix epoch.
constexpr std::int64_t kFileTimeAtUnixEpoch = 116'444'736'000'000'000;

}  // namespace

DateTime SystemClock::Now() {
  const std::int64_t micros = WallMicros();
  return LocalTimeAt(micros / 1'000'000 - (micros < 0 && micros % 1'000'000 != 0 ? 1 : 0));
}

std::int64_t SystemClock::WallMicros() {
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  const std::int64_t intervals =
      static_cast<std::int64_t>(static_cast<std::uint64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime);
  return (intervals - kFileTimeAtUnixEpoch) / 10;
}

std::int64_t SystemClock::MonotonicMicros() {
  static const std::int64_t frequency = [] {
    LARGE_INTEGER f{};
    QueryPerformanceFrequency(&f);
    return static_cast<std::int64_t>(f.QuadPart);
  }();
  LARGE_INTEGER count{};
  QueryPerformanceCounter(&count);
  const std::int64_t ticks = count.QuadPart;
  return ticks / frequency * 1'000'000 + ticks % frequency * 1'000'000 / frequency;
}

std::tm LocalCalendarTime(std::int64_t epochSecond) {
  const std::time_t t = static_cast<std::time_t>(epochSecond);
  std::tm tm{};
  localtime_s(&tm, &t);
  return tm;
}

std::tm UtcCalendarTime(std::int64_t epochSecond) {
  const std::time_t t = static_cast<std::time_t>(epochSecond);
  std::tm tm{};
  gmtime_s(&tm, &t);
  return tm;
}

std::int64_t EpochSecondOfUtc(std::tm tm) {
  return static_cast<std::int64_t>(_mkgmtime(&tm));
}

}  // namespace dos
