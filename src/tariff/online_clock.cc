#include "tariff/online_clock.h"
void SetUpOnlineClock() {}
void AdvanceOnlineClock() {}
