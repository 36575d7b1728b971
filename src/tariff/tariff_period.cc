// The rate periods over the seconds of a call. The period changes only on a full hour of the local
// clock, so the seconds are walked an hour of the clock at a time rather than one by one.
#include "tariff/tariff_period.h"

#include <algorithm>

#include "dos/clock.h"

std::int32_t TariffPeriodAt(int dayOfWeek, int hour) {
  if (dayOfWeek == 6 || dayOfWeek == 0) return 2;
  return hour >= 8 && hour <= 17 ? 1 : 2;
}

std::int64_t DaySecondsBetween(std::int64_t firstSecond, std::int64_t endSecond) {
  std::int64_t daySeconds = 0;
  for (std::int64_t second = firstSecond; second < endSecond;) {
    const dos::DateTime local = dos::LocalTimeAt(second);
    // Up to the next full hour of the local clock, where the period may change; a change to or from
    // summer time falls on such an hour too. At least one second, so the walk always moves on.
    const std::int64_t toNextHour = 3600 - (local.minute * 60 + local.second);
    const std::int64_t stretchEnd = std::min(endSecond, second + std::max<std::int64_t>(toNextHour, 1));
    if (TariffPeriodAt(local.dayOfWeek, local.hour) == 1) daySeconds += stretchEnd - second;
    second = stretchEnd;
  }
  return daySeconds;
}
