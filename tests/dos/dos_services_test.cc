// The DOS services' clock and run-time error exit.
#include <gtest/gtest.h>

#include <functional>

#include "dos/clock.h"
#include "dos/run_time_error.h"
#include "kit/line/sim_platform.h"

namespace {

// GetDate and GetTime read whichever clock InstallClock last put in shared state. The simulated
// one starts two seconds before midnight, so advancing it by 2,000,000 microseconds must carry
// into the day and the weekday as well: 7 March 23:59:58 becomes 8 March 00:00:00, and weekday 6
// wraps to 0.
TEST(Clock, TheInstalledClockIsTheOneRead) {
  kit::SimClock sim(kit::SimClock::MicrosAt(1998, 3, 7, 23, 59, 58));
  dos::InstallClock(&sim);
  std::uint16_t year, month, day, dayOfWeek, hour, minute, second;
  dos::GetDate(year, month, day, dayOfWeek);
  dos::GetTime(hour, minute, second);
  EXPECT_EQ(year, 1998);
  EXPECT_EQ(month, 3);
  EXPECT_EQ(day, 7);
  EXPECT_EQ(dayOfWeek, 6);  // Saturday
  EXPECT_EQ(hour, 23);
  EXPECT_EQ(minute, 59);
  EXPECT_EQ(second, 58);
  sim.Advance(2'000'000);
  dos::GetDate(year, month, day, dayOfWeek);
  dos::GetTime(hour, minute, second);
  EXPECT_EQ(day, 8);
  EXPECT_EQ(dayOfWeek, 0);  // Sunday
  EXPECT_EQ(hour, 0);
  EXPECT_EQ(second, 0);
  // The simulated clock is a local of this test, so it has to be uninstalled before it goes. A
  // null pointer brings back a clock of the services' own, which tells a present-day year.
  dos::InstallClock(nullptr);
  EXPECT_NE(&dos::ActiveClock(), static_cast<dos::Clock*>(&sim));
  dos::GetDate(year, month, day, dayOfWeek);
  EXPECT_GE(year, 2020);
}

TEST(RunTimeError, EndsTheProgramWithTheNumberAndRecordsThePlace) {
  // The error record outlives the exception that ends the program, so it is emptied before the
  // test and again after it.
  dos::ClearRunTimeError();
  try {
    dos::CheckIo(0, "Eof", "C:\\RA\\config.ra");
    // Result 0 lets CheckIo return; 103 makes it throw, so FAIL is reached only if neither call
    // ends the program.
    dos::CheckIo(103, "Eof", "C:\\RA\\config.ra");
    FAIL() << "no end of program";
  } catch (const dos::ProgramEnd& end) {
    EXPECT_EQ(end.exitCode, 103);
  }
  EXPECT_EQ(dos::LastRunTimeError().number, 103);
  EXPECT_EQ(dos::LastRunTimeError().place, "Eof(C:\\RA\\config.ra)");
  EXPECT_EQ(dos::LastRunTimeError().Message(),
            "Runtime error 103 at Eof(C:\\RA\\config.ra) within door, back to the BBS.");
  dos::ClearRunTimeError();
  EXPECT_EQ(dos::LastRunTimeError().number, 0);
}

// What may reach others than the sysop names the file without its directories; a place without a file
// stays as it is.
TEST(RunTimeError, TheMessageWithoutDirectories) {
  struct Case {
    // Held as a function so that the throw happens inside EXPECT_THROW, not while the table is
    // built.
    std::function<void()> fail;
    const char* expected;
  };
  const Case cases[] = {
      {[] { dos::CheckIo(2, "ReadLn", "/usr/local/lib/bkzoemer/bkzoemer.ctl"); },
       "Runtime error 2 at ReadLn(bkzoemer.ctl) within door, back to the BBS."},
      {[] { dos::CheckIo(103, "Eof", "C:\\RA\\config.ra"); },
       "Runtime error 103 at Eof(config.ra) within door, back to the BBS."},
      {[] { dos::CheckIo(2, "Eof", "RA.LOG"); },
       "Runtime error 2 at Eof(RA.LOG) within door, back to the BBS."},
      {[] { dos::RunTimeError(203, "memory allocation"); },
       "Runtime error 203 at memory allocation within door, back to the BBS."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_THROW(c.fail(), dos::ProgramEnd);
    // Each failure replaces the record of the one before, so nothing is cleared between the cases.
    EXPECT_EQ(dos::LastRunTimeError().MessageWithoutDirectories(), c.expected);
  }
  dos::ClearRunTimeError();
}

}  // namespace
