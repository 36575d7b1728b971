// The two rate periods of the tariff, and which seconds of a call fall in each. The period follows the
// local clock: the day rate on Monday to Friday from 08:00:00 to 17:59:59, the evening, night and
// weekend rate at every other time.
#pragma once

#include <cstdint>

// The period for a day of the week (0 = Sunday) and an hour: 1 on Monday to Friday from 8 to 17,
// else 2.
std::int32_t TariffPeriodAt(int dayOfWeek, int hour);

// How many of the seconds from `firstSecond` up to (not including) `endSecond`, counted since the Unix
// epoch, fall in the day period by the local time of each. Real seconds: across a change to or from
// summer time the hour that is skipped or repeated on the clock counts as it passes.
std::int64_t DaySecondsBetween(std::int64_t firstSecond, std::int64_t endSecond);
