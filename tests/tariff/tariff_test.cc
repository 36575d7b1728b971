// The tariff: periods by weekday and hour, tick counts at the interval boundaries and the ceiling, prices.
#include "tariff/tariff.h"

#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <string>

#include "dos/clock.h"
#include "state/program_state.h"
#include "support/program_test.h"
#include "tariff/compute_tariff_test.h"

namespace {

// The count exactly as the tariff states it: one tick for every i from 0 to 500 with i * T <= elapsed,
// and a count of 0 (no interval, or a negative elapsed time) becomes 1.
std::int32_t LiteralTicks(std::int32_t elapsed, std::int32_t interval) {
  std::int32_t count = 0;
  if (interval > 0) {
    for (std::int32_t i = 0; i <= 500; ++i) {
      if (i * interval <= elapsed) ++count;
    }
  }
  return count == 0 ? 1 : count;
}

TEST(TickInterval, EachZoneAndPeriodHasItsLength) {
  struct Case {
    int zone, period, seconds;
  } cases[] = {{1, 1, 150}, {1, 2, 300}, {2, 1, 47}, {2, 2, 94}, {0, 1, 0},
               {0, 2, 0},   {3, 1, 0},   {-1, 2, 0}, {1, 0, 0},  {2, 3, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(TickInterval(c.zone, c.period), c.seconds) << "zone " << c.zone << " period " << c.period;
  }
}

TEST(TariffPeriodAt, WeekdaysHaveTheDayRateFromEightToSeventeenHours) {
  // Hour 0 to 23 on Monday to Friday.
  const int weekday[24] = {2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2};
  for (int day = 1; day <= 5; ++day) {
    for (int hour = 0; hour < 24; ++hour) {
      EXPECT_EQ(TariffPeriodAt(day, hour), weekday[hour]) << "day " << day << " hour " << hour;
    }
  }
}

TEST(TariffPeriodAt, SaturdayAndSundayHaveTheEveningRateAllDay) {
  for (int day : {0, 6}) {
    for (int hour = 0; hour < 24; ++hour) EXPECT_EQ(TariffPeriodAt(day, hour), 2) << day << " " << hour;
  }
}

TEST(TicksForCall, ACallWithinOnePeriodCountsAtThatPeriodsInterval) {
  struct Case {
    std::int32_t zone, period;  // the one period the whole call lies in
    std::int64_t elapsed;
    std::int32_t ticks;
  } cases[] = {
      {.zone = 1, .period = 1, .elapsed = 0, .ticks = 1},
      {.zone = 1, .period = 1, .elapsed = 1, .ticks = 1},
      {.zone = 1, .period = 1, .elapsed = 149, .ticks = 1},
      {.zone = 1, .period = 1, .elapsed = 150, .ticks = 2},
      {.zone = 1, .period = 1, .elapsed = 151, .ticks = 2},
      {.zone = 1, .period = 1, .elapsed = 299, .ticks = 2},
      {.zone = 1, .period = 1, .elapsed = 300, .ticks = 3},
      {.zone = 1, .period = 1, .elapsed = 74999, .ticks = 500},
      {.zone = 1, .period = 1, .elapsed = 75000, .ticks = 501},
      {.zone = 1, .period = 1, .elapsed = 75001, .ticks = 501},
      {.zone = 1, .period = 1, .elapsed = INT_MAX, .ticks = 501},
      {.zone = 1, .period = 2, .elapsed = 299, .ticks = 1},
      {.zone = 1, .period = 2, .elapsed = 300, .ticks = 2},
      {.zone = 1, .period = 2, .elapsed = 301, .ticks = 2},
      {.zone = 1, .period = 2, .elapsed = 149999, .ticks = 500},
      {.zone = 1, .period = 2, .elapsed = 150000, .ticks = 501},
      {.zone = 2, .period = 1, .elapsed = 46, .ticks = 1},
      {.zone = 2, .period = 1, .elapsed = 47, .ticks = 2},
      {.zone = 2, .period = 1, .elapsed = 94, .ticks = 3},
      {.zone = 2, .period = 1, .elapsed = 23499, .ticks = 500},
      {.zone = 2, .period = 1, .elapsed = 23500, .ticks = 501},
      {.zone = 2, .period = 1, .elapsed = 99999, .ticks = 501},
      {.zone = 2, .period = 2, .elapsed = 93, .ticks = 1},
      {.zone = 2, .period = 2, .elapsed = 94, .ticks = 2},
      {.zone = 2, .period = 2, .elapsed = 46999, .ticks = 500},
      {.zone = 2, .period = 2, .elapsed = 47000, .ticks = 501},
      {.zone = 1, .period = 1, .elapsed = -1, .ticks = 1},
      {.zone = 2, .period = 2, .elapsed = INT_MIN, .ticks = 1},
      {.zone = 0, .period = 1, .elapsed = 100000, .ticks = 1},
      {.zone = 3, .period = 2, .elapsed = 100000, .ticks = 1},
  };
  for (const Case& c : cases) {
    const std::int64_t day = c.period == 1 ? c.elapsed : 0;
    const std::int64_t evening = c.period == 2 ? c.elapsed : 0;
    EXPECT_EQ(TicksForCall(day, evening, c.zone), c.ticks)
        << "zone " << c.zone << " period " << c.period << " elapsed " << c.elapsed;
  }
}

TEST(TicksForCall, AgreesWithCountingEveryTickOneByOneWithinAPeriod) {
  for (std::int32_t zone : {0, 1, 2, 3}) {
    for (std::int32_t period : {1, 2}) {
      const std::int32_t interval = TickInterval(zone, period);
      for (std::int32_t elapsed = 0; elapsed <= 152000; elapsed += (elapsed % 47 == 0 ? 1 : 13)) {
        const std::int32_t ticks =
            period == 1 ? TicksForCall(elapsed, 0, zone) : TicksForCall(0, elapsed, zone);
        ASSERT_EQ(ticks, LiteralTicks(elapsed, interval)) << "zone " << zone << " elapsed " << elapsed;
      }
    }
  }
}

TEST(TicksForCall, EachSecondCountsAtTheIntervalOfItsOwnPeriod) {
  struct Case {
    std::int32_t zone;
    std::int64_t day, evening;
    std::int32_t ticks;
  } cases[] = {
      {.zone = 1, .day = 3600, .evening = 1802, .ticks = 31},  // 1 + 9002 div 300
      {.zone = 2, .day = 3600, .evening = 1802, .ticks = 96},  // 1 + 9002 div 94
      {.zone = 1, .day = 30, .evening = 3600, .ticks = 13},    // 1 + 3660 div 300
      {.zone = 1, .day = 149, .evening = 1, .ticks = 1},       // 299 of the 300 parts of a tick
      {.zone = 1, .day = 149, .evening = 2, .ticks = 2},       // half a day tick and half an evening one
      {.zone = 2, .day = 23, .evening = 48, .ticks = 2},       // 1 + 94 div 94
      {.zone = 2, .day = 23, .evening = 47, .ticks = 1},
      {.zone = 1, .day = 74999, .evening = 1, .ticks = 500},  // just short of the ceiling
      {.zone = 1, .day = 74999, .evening = 2, .ticks = 501},
      {.zone = 1, .day = 70000, .evening = 100000, .ticks = 501},
      {.zone = 1, .day = -1, .evening = 600, .ticks = 1},
      {.zone = 0, .day = 600, .evening = 600, .ticks = 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TicksForCall(c.day, c.evening, c.zone), c.ticks)
        << "zone " << c.zone << " day " << c.day << " evening " << c.evening;
  }
}

TEST(PriceFor, WorkedValues) {
  struct Case {
    std::int32_t ticks;
    const char* text;
  } cases[] = {{1, "0,17"},    {2, "0,34"},    {5, "0,85"},    {6, "1,02"},
               {58, "9,86"},   {59, "10,03"},  {100, "17,00"}, {200, "34,00"},
               {201, "34,17"}, {202, "34,34"}, {500, "85,00"}, {501, "85,17"}};
  for (const Case& c : cases) EXPECT_EQ(PriceFor(c.ticks), c.text) << c.ticks;
}

TEST(PriceFor, EveryCountUpToTheCeilingIsSeventeenCentsATick) {
  for (std::int32_t n = 1; n <= 501; ++n) {
    const std::string text = PriceFor(n);
    const std::size_t comma = text.find(',');
    ASSERT_NE(comma, std::string::npos) << n;
    ASSERT_EQ(text.size() - comma, 3u) << text;  // exactly two digits of cents
    const std::string units = text.substr(0, comma);
    ASSERT_FALSE(units.empty());
    ASSERT_TRUE(units == "0" || units[0] != '0') << text;  // no leading zeros
    EXPECT_EQ(std::stoi(units) * 100 + std::stoi(text.substr(comma + 1)), n * 17) << text;
    EXPECT_LE(text.size(), 6u);
  }
}

using test::ComputeTariffTest;

// 5 March 1998 was a Thursday, 7 March a Saturday, 8 March a Sunday.
TEST_F(ComputeTariffTest, ReadsThePeriodFromTheClockAtEveryHourOfTheWeek) {
  for (int day = 2; day <= 8; ++day) {  // Monday 2 March to Sunday 8 March
    for (int hour = 0; hour < 24; ++hour) {
      SetClock(1998, 3, day, hour, 30, 0);
      ComputeTariff();
      const int weekDay = day == 8 ? 0 : day - 1;
      ASSERT_EQ(CallContext.dayOfWeek, weekDay);
      EXPECT_EQ(TariffPeriod, TariffPeriodAt(weekDay, hour)) << "day " << day << " hour " << hour;
    }
  }
}

TEST_F(ComputeTariffTest, ThePeriodChangesOnTheFullHour) {
  struct Case {
    int day, hour, minute, second, period;
  } cases[] = {
      {.day = 5, .hour = 7, .minute = 59, .second = 59, .period = 2},
      {.day = 5, .hour = 8, .minute = 0, .second = 0, .period = 1},
      {.day = 5, .hour = 17, .minute = 59, .second = 59, .period = 1},
      {.day = 5, .hour = 18, .minute = 0, .second = 0, .period = 2},
      {.day = 5, .hour = 23, .minute = 30, .second = 0, .period = 2},
      {.day = 5, .hour = 0, .minute = 30, .second = 0, .period = 2},
      {.day = 7, .hour = 12, .minute = 0, .second = 0, .period = 2},
      {.day = 8, .hour = 12, .minute = 0, .second = 0, .period = 2},
  };
  for (const Case& c : cases) {
    SetClock(1998, 3, c.day, c.hour, c.minute, c.second);
    ComputeTariff();
    EXPECT_EQ(TariffPeriod, c.period) << c.day << " " << c.hour << ":" << c.minute;
  }
}

TEST_F(ComputeTariffTest, StoresTheDateAndTimeWithPlainTexts) {
  SetClock(1998, 3, 5, 9, 7, 3);
  ComputeTariff();
  const CallContextRecord& cc = CallContext;
  EXPECT_EQ(cc.year, 1998);
  EXPECT_EQ(cc.month, 3);
  EXPECT_EQ(cc.day, 5);
  EXPECT_EQ(cc.dayOfWeek, 4);
  EXPECT_EQ(cc.hour, 9);
  EXPECT_EQ(cc.minute, 7);
  EXPECT_EQ(cc.second, 3);
  EXPECT_EQ(cc.dayText.view(), "5");
  EXPECT_EQ(cc.monthText.view(), "3");
  EXPECT_EQ(cc.yearText.view(), "1998");
  EXPECT_EQ(cc.hourText.view(), "9");
  EXPECT_EQ(cc.minuteText.view(), "7");
  EXPECT_EQ(cc.secondText.view(), "3");
  EXPECT_TRUE(cc.dateText.empty());  // the bill's date text is built once at start, not here
}

TEST_F(ComputeTariffTest, TheFirstRunAtStartGivesOneTick) {
  CallZone = 1;
  ComputeTariff();
  EXPECT_EQ(ElapsedSeconds, 0);
  EXPECT_EQ(TickCount, 1);
  EXPECT_EQ(PriceText.view(), "0,17");
}

TEST_F(ComputeTariffTest, NoZoneOrANegativeTimeGivesOneTick) {
  SetClock(1998, 3, 5, 10, 0, 0);
  Online(5, 0, 0);
  CallZone = 0;
  ComputeTariff();
  EXPECT_EQ(TickCount, 1);
  EXPECT_EQ(PriceText.view(), "0,17");

  CallZone = 2;
  Online(0, -3, 10);
  ComputeTariff();
  EXPECT_EQ(ElapsedSeconds, -170);
  EXPECT_EQ(TickCount, 1);
}

TEST_F(ComputeTariffTest, ElapsedSecondsWrapsIn32Bits) {
  CallZone = 1;
  Online(700000, 0, 0);  // 2 520 000 000 seconds: beyond the signed 32-bit range
  ComputeTariff();
  EXPECT_EQ(ElapsedSeconds, static_cast<std::int32_t>(2520000000u));
  EXPECT_LT(ElapsedSeconds, 0);
  EXPECT_EQ(TickCount, 1);
}

TEST_F(ComputeTariffTest, TheAmountFollowsTheCountBeyondTwoHundredTicks) {
  SetClock(1998, 3, 5, 17, 0, 0);  // day rate since 08:00, for the 9 hours before
  CallZone = 2;                    // 47 seconds a tick
  Online(0, 0, 199 * 47);
  ComputeTariff();
  EXPECT_EQ(TickCount, 200);
  EXPECT_EQ(PriceText.view(), "34,00");
  Online(0, 0, 200 * 47);
  ComputeTariff();
  EXPECT_EQ(TickCount, 201);
  EXPECT_EQ(PriceText.view(), "34,17");
  Online(6, 31, 40);  // 23500 seconds: the ceiling
  ComputeTariff();
  EXPECT_EQ(TickCount, 501);
  EXPECT_EQ(PriceText.view(), "85,17");
  Online(100, 0, 0);
  ComputeTariff();
  EXPECT_EQ(TickCount, 501);
  EXPECT_EQ(PriceText.view(), "85,17");
}

// The call of ElapsedSeconds seconds that ends at the clock's second, seen at several moments.
TEST_F(ComputeTariffTest, TheCountNeverFallsWhenTheRateChanges) {
  struct Case {
    const char* name;
    int day, hour, minute, second;  // March 1998, when the call is seen
    std::int32_t zone, online;      // seconds online
    std::int32_t ticks;
    const char* price;
  } cases[] = {
      {.name = "an hour, at 17:59:59",
       .day = 5,
       .hour = 17,
       .minute = 59,
       .second = 59,
       .zone = 1,
       .online = 3600,
       .ticks = 25,
       .price = "4,25"},
      {.name = "an hour, at 18:00:00",
       .day = 5,
       .hour = 18,
       .minute = 0,
       .second = 0,
       .zone = 1,
       .online = 3600,
       .ticks = 25,
       .price = "4,25"},
      {.name = "an hour and 3 s, at 18:00:03",
       .day = 5,
       .hour = 18,
       .minute = 0,
       .second = 3,
       .zone = 1,
       .online = 3603,
       .ticks = 25,
       .price = "4,25"},
      {.name = "from 17:00:00, at 18:30:02",
       .day = 5,
       .hour = 18,
       .minute = 30,
       .second = 2,
       .zone = 1,
       .online = 5402,
       .ticks = 31,
       .price = "5,27"},
      {.name = "from 17:00:00, at 18:30:02, interlocal",
       .day = 5,
       .hour = 18,
       .minute = 30,
       .second = 2,
       .zone = 2,
       .online = 5402,
       .ticks = 96,
       .price = "16,32"},
      {.name = "from 07:00:00 on a Monday, at 08:00:30",
       .day = 2,
       .hour = 8,
       .minute = 0,
       .second = 30,
       .zone = 1,
       .online = 3630,
       .ticks = 13,
       .price = "2,21"},
      {.name = "from 07:00:00 on a Monday, at 07:59:59",
       .day = 2,
       .hour = 7,
       .minute = 59,
       .second = 59,
       .zone = 1,
       .online = 3599,
       .ticks = 12,
       .price = "2,04"},
      // Friday 6 March 17:30 to Saturday 00:30: half an hour of day rate, then evening and weekend.
      {.name = "across midnight into a Saturday",
       .day = 7,
       .hour = 0,
       .minute = 30,
       .second = 0,
       .zone = 1,
       .online = 7 * 3600,
       .ticks = 91,
       .price = "15,47"},
      {.name = "across midnight into a Saturday, interlocal",
       .day = 7,
       .hour = 0,
       .minute = 30,
       .second = 0,
       .zone = 2,
       .online = 7 * 3600,
       .ticks = 288,
       .price = "48,96"},
      // Sunday 8 March 23:00 to Monday 08:00:10: evening up to the last ten seconds.
      {.name = "from a Sunday night into a Monday",
       .day = 9,
       .hour = 8,
       .minute = 0,
       .second = 10,
       .zone = 2,
       .online = 9 * 3600 + 10,
       .ticks = 345,
       .price = "58,65"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetClock(1998, 3, c.day, c.hour, c.minute, c.second);
    CallZone = c.zone;
    Online(0, 0, c.online);
    ComputeTariff();
    EXPECT_EQ(TickCount, c.ticks);
    EXPECT_EQ(PriceText.view(), c.price);
  }
}

TEST_F(ComputeTariffTest, AChangeOfZoneCountsTheSameTimeAtTheNewInterval) {
  SetClock(1998, 3, 5, 10, 0, 0);
  Online(0, 10, 0);  // 600 seconds
  CallZone = 2;
  ComputeTariff();
  EXPECT_EQ(TickCount, 600 / 47 + 1);
  CallZone = 1;
  ComputeTariff();
  EXPECT_EQ(TickCount, 5);
  EXPECT_EQ(PriceText.view(), "0,85");
}

// The seconds of a call reckoned one by one on the simulated clock (local time is UTC there): the
// count the meter must show, as a reference for the walk over whole hours.
class PerSecondReference {
 public:
  explicit PerSecondReference(std::int64_t callStart) : next_(callStart) {}
  // Counts the seconds up to (not including) `end` and gives the ticks of the call so far.
  std::int32_t TicksUpTo(std::int64_t end, std::int32_t zone) {
    for (; next_ < end; ++next_) {
      const std::tm tm = dos::UtcCalendarTime(next_);
      const bool weekday = tm.tm_wday >= 1 && tm.tm_wday <= 5;
      (weekday && tm.tm_hour >= 8 && tm.tm_hour < 18 ? day_ : evening_) += 1;
    }
    const std::int64_t parts = 2 * day_ + evening_;  // in halves of a day tick
    const std::int64_t ticks = 1 + parts / TickInterval(zone, 2);
    return static_cast<std::int32_t>(ticks > 501 ? 501 : ticks);
  }

 private:
  std::int64_t next_;
  std::int64_t day_ = 0, evening_ = 0;
};

TEST_F(ComputeTariffTest, OverADaySecondBySecondTheCountFollowsEverySecondAndNeverFalls) {
  // Thursday 5 March 1998 07:59:30 to Friday 6 March 08:29:30: both changes of rate on both days.
  const std::int64_t start = kit::SimClock::MicrosAt(1998, 3, 5, 7, 59, 30) / 1'000'000;
  // Local: 37770 seconds of day rate and 50430 of evening rate, 1 + 125970 div 300 ticks; interlocal
  // reaches the ceiling.
  const struct { std::int32_t zone, ticksAtTheEnd; } zones[] = {{1, 420}, {2, 501}};
  for (const auto [zone, ticksAtTheEnd] : zones) {
    SCOPED_TRACE(zone);
    CallZone = zone;
    PerSecondReference reference(start);
    std::int32_t before = 1;
    for (std::int64_t online = 0; online <= 24 * 3600 + 1800; ++online) {
      door.platform->clock().Set((start + online) * 1'000'000 + 250'000);
      Online(0, 0, static_cast<std::int32_t>(online));
      ComputeTariff();
      ASSERT_EQ(TickCount, reference.TicksUpTo(start + online, zone)) << online << " s online";
      ASSERT_GE(TickCount, before) << online << " s online";
      before = TickCount;
    }
    EXPECT_EQ(TickCount, ticksAtTheEnd);
  }
}

}  // namespace
