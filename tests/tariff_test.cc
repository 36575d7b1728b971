// The tariff: periods by weekday and hour, tick counts at the interval boundaries and the ceiling, prices.
#include "tariff/tariff.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "door/program_state.h"
#include "support/program_test.h"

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

TEST(TicksFor, WorkedValuesAtEachInterval) {
  struct Case {
    std::int32_t interval, elapsed, ticks;
  } cases[] = {
      {150, 0, 1},         {150, 1, 1},      {150, 149, 1},     {150, 150, 2},     {150, 151, 2},
      {150, 299, 2},       {150, 300, 3},    {150, 74999, 500}, {150, 75000, 501}, {150, 75001, 501},
      {150, INT_MAX, 501}, {300, 299, 1},    {300, 300, 2},     {300, 301, 2},     {300, 149999, 500},
      {300, 150000, 501},  {47, 46, 1},      {47, 47, 2},       {47, 94, 3},       {47, 23499, 500},
      {47, 23500, 501},    {47, 99999, 501}, {94, 93, 1},       {94, 94, 2},       {94, 46999, 500},
      {94, 47000, 501},    {150, -1, 1},     {47, INT_MIN, 1},  {0, 0, 1},         {0, 100000, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TicksFor(c.elapsed, c.interval), c.ticks)
        << "interval " << c.interval << " elapsed " << c.elapsed;
  }
}

TEST(TicksFor, AgreesWithCountingEveryTickOneByOne) {
  for (std::int32_t interval : {0, 47, 94, 150, 300}) {
    for (std::int32_t elapsed = -400; elapsed <= 152000; elapsed += (elapsed % 47 == 0 ? 1 : 13)) {
      ASSERT_EQ(TicksFor(elapsed, interval), LiteralTicks(elapsed, interval))
          << "interval " << interval << " elapsed " << elapsed;
    }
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

class ComputeTariffTest : public test::ProgramTest {
 protected:
  void Online(std::int32_t hours, std::int32_t minutes, std::int32_t seconds) {
    OnlineClock.hours = hours;
    OnlineClock.minutes = minutes;
    OnlineClock.seconds = seconds;
  }
};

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
  } cases[] = {{5, 7, 59, 59, 2}, {5, 8, 0, 0, 1},  {5, 17, 59, 59, 1}, {5, 18, 0, 0, 2},
               {5, 23, 30, 0, 2}, {5, 0, 30, 0, 2}, {7, 12, 0, 0, 2},   {8, 12, 0, 0, 2}};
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
  SetClock(1998, 3, 5, 10, 0, 0);  // day rate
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

TEST_F(ComputeTariffTest, TheWholeCallIsCountedAgainWhenThePeriodChanges) {
  CallZone = 1;
  Online(1, 0, 0);
  SetClock(1998, 3, 5, 17, 59, 59);
  ComputeTariff();
  EXPECT_EQ(TickCount, 25);
  EXPECT_EQ(PriceText.view(), "4,25");
  SetClock(1998, 3, 5, 18, 0, 0);
  ComputeTariff();
  EXPECT_EQ(TickCount, 13);
  EXPECT_EQ(PriceText.view(), "2,21");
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

}  // namespace
