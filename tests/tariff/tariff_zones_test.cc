// The tariff across a change of summer time, in real seconds: the local time by a POSIX time-zone rule
// (TZ), which the C library reads on POSIX only.
#include <gtest/gtest.h>

#include <ctime>
#include <optional>

#include "dos/clock.h"
#include "state/program_state.h"
#include "support/program_test.h"
#include "support/scoped_env.h"
#include "tariff/compute_tariff_test.h"
#include "tariff/tariff.h"

namespace {

using test::ComputeTariffTest;

// The door's clock at a fixed second, its local time by a POSIX time-zone rule (the simulated
// machine's local time is UTC, which has no summer time).
class ZonedClock final : public dos::Clock {
 public:
  explicit ZonedClock(const char* rule) : tz_(std::in_place, "TZ", rule) {
    tzset();
    dos::InstallClock(this);
  }
  ~ZonedClock() override {
    dos::InstallClock(nullptr);
    tz_.reset();
    tzset();  // the C library keeps the zone it read until told to read TZ again
  }
  dos::DateTime Now() override { return LocalTimeAt(wall_ / 1'000'000); }
  dos::DateTime LocalTimeAt(std::int64_t epochSecond) override { return system_.LocalTimeAt(epochSecond); }
  std::int64_t WallMicros() override { return wall_; }
  std::int64_t MonotonicMicros() override { return wall_; }
  // Sets the clock to a local date and time (the earlier one where the clock shows it twice).
  void SetLocal(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    wall_ = static_cast<std::int64_t>(mktime(&tm)) * 1'000'000;
  }
  std::int64_t Second() const { return wall_ / 1'000'000; }

 private:
  std::optional<test::ScopedEnv> tz_;
  dos::SystemClock system_;
  std::int64_t wall_ = 0;
};
constexpr const char* kAmsterdam = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr const char* kJerusalem =
    "IST-2IDT,M3.4.5/2,M10.5.0";  // forward on the Friday before the last Sunday

TEST_F(ComputeTariffTest, AWeekWithAChangeOfSummerTimeHasItsFiftyDayHoursInRealSeconds) {
  ZonedClock clock(kAmsterdam);
  struct Case {
    const char* name;
    int month, firstMonday, nextMonday;
    std::int64_t realSeconds;
  } cases[] = {
      {"clocks forward on Sunday 28 March 2027", 3, 22, 29, 7 * 86400 - 3600},
      {"clocks back on Sunday 31 October 2027", 10, 25, 1, 7 * 86400 + 3600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clock.SetLocal(2027, c.month, c.firstMonday, 0, 0, 0);
    const std::int64_t from = clock.Second();
    clock.SetLocal(2027, c.month + (c.nextMonday < c.firstMonday ? 1 : 0), c.nextMonday, 0, 0, 0);
    const std::int64_t to = clock.Second();
    ASSERT_EQ(to - from, c.realSeconds);
    EXPECT_EQ(DaySecondsBetween(from, to), 5 * 10 * 3600);
  }
}

TEST_F(ComputeTariffTest, ACallAcrossTheNightOfAChangeOfSummerTimeCountsItsRealSeconds) {
  // Clocks forward at 02:00 on Friday 26 March 2027. A local call from Thursday 17:00 seen on Friday
  // at 08:30 has been on for 14.5 real hours, not the 15.5 the clock shows: an hour of day rate on
  // Thursday, half an hour on Friday, 13 hours of evening rate between.
  ZonedClock clock(kJerusalem);
  clock.SetLocal(2027, 3, 25, 17, 0, 0);
  const std::int64_t callStart = clock.Second();
  clock.SetLocal(2027, 3, 26, 8, 30, 0);
  ASSERT_EQ(clock.Second() - callStart, 52200);
  CallZone = 1;
  Online(14, 30, 0);
  ComputeTariff();
  EXPECT_EQ(CallContext.hour, 8);
  EXPECT_EQ(TickCount, 1 + (2 * 5400 + 46800) / 300);  // 193
  EXPECT_EQ(PriceText.view(), "32,81");
}

}  // namespace
