// The tariff of the call: the rate period from the clock, the ticks of 17 cents from the time online,
// and the amount those ticks come to. Knows the tick lengths of the local and interlocal zones; leaves
// the choice of zone to the area-code table and the time online to the online clock.
#pragma once

#include <cstdint>
#include <string>

// Reads the date and time into CallContext (values and plain decimal texts), decides TariffPeriod,
// works out ElapsedSeconds from OnlineClock, counts TickCount at the interval of CallZone and
// TariffPeriod, and sets PriceText. No output, no file, no error.
void ComputeTariff();

// Length of one tick in seconds: local 150 (day) or 300 (evening, night, weekend), interlocal 47 or 94;
// 0 when the zone or the period is none of these.
std::int32_t TickInterval(std::int32_t zone, std::int32_t period);
// The period for a day of the week (0 = Sunday) and an hour: 1 on Monday to Friday from 8 to 17,
// else 2.
std::int32_t TariffPeriodAt(int dayOfWeek, int hour);
// Ticks for an elapsed time at an interval: elapsed div interval + 1, at most 501; 1 when the elapsed
// time is negative or the interval is 0.
std::int32_t TicksFor(std::int32_t elapsedSeconds, std::int32_t interval);
// The amount of `ticks` ticks of 17 cents: whole units, a decimal comma, two digits of cents ("0,17"
// for 1, "85,17" for 501); a negative count gets a minus sign in front.
std::string PriceFor(std::int32_t ticks);
