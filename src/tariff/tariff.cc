// Placeholder.
#include "tariff/tariff.h"
void ComputeTariff() {}
std::int32_t TickInterval(std::int32_t, std::int32_t) { return 0; }
std::int32_t TariffPeriodAt(int, int) { return 0; }
std::int32_t TicksFor(std::int32_t, std::int32_t) { return 1; }
std::string PriceFor(std::int32_t) { return {}; }
