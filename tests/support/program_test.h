// The session harness as a GoogleTest fixture, for tests of the program's own operations: every test
// starts from the program's and the kit's start state with the simulated clock installed, and ends
// with the system clock put back (test::SimDoor does both).
#pragma once

#include <gtest/gtest.h>

#include "dos/run_time_error.h"
#include "state/program_state.h"  // the records the tests look at
#include "support/sim_door.h"

namespace test {

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { door.Reset(); }
  // Sets the simulated clock to a local date and time.
  void SetClock(int year, int month, int day, int hour, int minute, int second) {
    door.SetClock(year, month, day, hour, minute, second);
  }

  SimDoor door;
};

}  // namespace test
