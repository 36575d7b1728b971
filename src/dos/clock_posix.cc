// The system clock on POSIX: clock_gettime, localtime_r, gmtime_r and timegm.
#include <ctime>

#include "dos/clock.h"

namespace dos {
namespace {

std::int64_t Micros(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  // tv_nsec counts forward from tv_sec even before the epoch, so the sum rounds down: -1 s and
  // 999,999,999 ns give -1,000,000 + 999,999 = -1.
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

}  // namespace

DateTime SystemClock::Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  // tv_sec is already rounded down, so times before 1970 need no correction here.
  return LocalTimeAt(ts.tv_sec);
}

std::int64_t SystemClock::WallMicros() {
  return Micros(CLOCK_REALTIME);
}
std::int64_t SystemClock::MonotonicMicros() {
  return Micros(CLOCK_MONOTONIC);
}

std::tm LocalCalendarTime(std::int64_t epochSecond) {
  const std::time_t t = static_cast<std::time_t>(epochSecond);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

std::tm UtcCalendarTime(std::int64_t epochSecond) {
  const std::time_t t = static_cast<std::time_t>(epochSecond);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return tm;
}

// Taken by value because timegm normalises its argument: 32 January becomes 1 February in the copy
// only.
std::int64_t EpochSecondOfUtc(std::tm tm) {
  return static_cast<std::int64_t>(timegm(&tm));
}

}  // namespace dos
