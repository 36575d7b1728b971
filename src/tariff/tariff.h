// The tariff of the call: the rate period from the clock, the ticks of 17 cents from the time online,
// and the amount those ticks come to. Knows the tick lengths of the local and interlocal zones; leaves
// the choice of zone to the area-code table and the time online to the online clock.
//
// Like a telephone meter, every second of the call is charged at the rate in force in that second: a
// second of the day period is worth 1 / (day interval) of a tick, any other second 1 / (evening
// interval). So the count never falls when the period changes during a call, and earlier seconds are
// never charged again at a later rate.
#pragma once

#include <cstdint>
#include <string>

#include "tariff/tariff_period.h"

// Reads the date and time into CallContext (values and plain decimal texts), decides TariffPeriod,
// works out ElapsedSeconds from OnlineClock, counts TickCount over the ElapsedSeconds seconds up to the
// clock's present second at the intervals of CallZone, and sets PriceText. No output, no file, no error.
void ComputeTariff();

// Length of one tick in seconds: local 150 (day) or 300 (evening, night, weekend), interlocal 47 or 94;
// 0 when the zone or the period is none of these.
std::int32_t TickInterval(std::int32_t zone, std::int32_t period);
// Ticks for a call of `daySeconds` seconds in the day period and `eveningSeconds` in the other, in a
// zone: 1 + (2 x day seconds + evening seconds) div evening interval (the day interval is half the
// evening one), at most 501; 1 when the zone has no intervals or a count is negative.
std::int32_t TicksForCall(std::int64_t daySeconds, std::int64_t eveningSeconds, std::int32_t zone);
// The amount of `ticks` ticks of 17 cents: whole units, a decimal comma, two digits of cents ("0,17"
// for 1, "85,17" for 501); a negative count gets a minus sign in front.
std::string PriceFor(std::int32_t ticks);
