// The fixture of the tariff's tests that run ComputeTariff: the program's start state on the simulated
// clock, and the time online set by hand.
#pragma once

#include <cstdint>

#include "state/program_state.h"
#include "support/program_test.h"

namespace test {

class ComputeTariffTest : public ProgramTest {
 protected:
  void Online(std::int32_t hours, std::int32_t minutes, std::int32_t seconds) {
    OnlineClock.hours = hours;
    OnlineClock.minutes = minutes;
    OnlineClock.seconds = seconds;
  }
};

}  // namespace test
