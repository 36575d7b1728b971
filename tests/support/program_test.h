// A test fixture that starts every test from the program's and the door kit's start state and puts the
// system clock back afterwards; also runs a piece of the program and reports how it ended.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "door/program_state.h"
#include "dos/clock.h"
#include "dos/run_time_error.h"
#include "kit/door/kit_state.h"
#include "kit/line/sim_platform.h"

namespace test {

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    kit::ResetKit();
    dos::ClearRunTimeError();
    dos::InstallClock(&clock_);
  }
  void TearDown() override {
    dos::InstallClock(nullptr);
    ResetProgramState();
    kit::ResetKit();
    dos::ClearRunTimeError();
  }
  // Sets the simulated clock to a local date and time.
  void SetClock(int year, int month, int day, int hour, int minute, int second) {
    clock_.Set(kit::SimClock::MicrosAt(year, month, day, hour, minute, second));
  }

  kit::SimClock clock_{kit::SimClock::MicrosAt(1998, 3, 5, 14, 5, 37)};
};

// Runs `body`; the exit code when it ended the program, nullopt when it returned.
inline std::optional<int> ExitCodeOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const dos::ProgramEnd& end) {
    return end.exitCode;
  }
  return std::nullopt;
}

}  // namespace test
