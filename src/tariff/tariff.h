// The tariff: the period from the clock, the ticks from the time online, the amount from the ticks.
#pragma once

#include <cstdint>
#include <string>

// Reads the date and time, decides TariffPeriod, works out ElapsedSeconds from OnlineClock, counts
// TickCount at the interval of CallZone and TariffPeriod, and sets PriceText.
void ComputeTariff();

// Length of one tick in seconds for a zone and period; 0 when the zone is neither 1 nor 2.
std::int32_t TickInterval(std::int32_t zone, std::int32_t period);
// The period for a day of the week (0 = Sunday) and an hour.
std::int32_t TariffPeriodAt(int dayOfWeek, int hour);
// Ticks for an elapsed time at an interval (1 to 501; 1 when the interval is 0).
std::int32_t TicksFor(std::int32_t elapsedSeconds, std::int32_t interval);
// The amount of `ticks` ticks of 17 cents, "0,17" for 1.
std::string PriceFor(std::int32_t ticks);
