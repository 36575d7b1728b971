#include "dos/clock.h"

namespace dos {
namespace {

SystemClock gSystemClock;
Clock* gActiveClock = &gSystemClock;

}  // namespace

DateTime SystemClock::LocalTimeAt(std::int64_t epochSecond) {
  return DateTimeOf(LocalCalendarTime(epochSecond));
}

DateTime DateTimeOf(const std::tm& tm) {
  DateTime dt;
  dt.year = static_cast<std::uint16_t>(tm.tm_year + 1900);
  dt.month = static_cast<std::uint16_t>(tm.tm_mon + 1);
  dt.day = static_cast<std::uint16_t>(tm.tm_mday);
  dt.dayOfWeek = static_cast<std::uint16_t>(tm.tm_wday);
  dt.hour = static_cast<std::uint16_t>(tm.tm_hour);
  dt.minute = static_cast<std::uint16_t>(tm.tm_min);
  dt.second = static_cast<std::uint16_t>(tm.tm_sec > 59 ? 59 : tm.tm_sec);  // a leap second shows as :59
  return dt;
}

Clock& ActiveClock() {
  return *gActiveClock;
}
void InstallClock(Clock* clock) {
  gActiveClock = clock != nullptr ? clock : &gSystemClock;
}

void GetTime(std::uint16_t& hour, std::uint16_t& minute, std::uint16_t& second) {
  const DateTime now = gActiveClock->Now();
  hour = now.hour;
  minute = now.minute;
  second = now.second;
}

void GetDate(std::uint16_t& year, std::uint16_t& month, std::uint16_t& day, std::uint16_t& dayOfWeek) {
  const DateTime now = gActiveClock->Now();
  year = now.year;
  month = now.month;
  day = now.day;
  dayOfWeek = now.dayOfWeek;
}

std::int64_t EpochSecondNow() {
  const std::int64_t micros = gActiveClock->WallMicros();
  return micros / 1'000'000 - (micros < 0 && micros % 1'000'000 != 0 ? 1 : 0);  // towards the past
}

DateTime LocalTimeAt(std::int64_t epochSecond) {
  return gActiveClock->LocalTimeAt(epochSecond);
}

}  // namespace dos
