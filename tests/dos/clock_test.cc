// The system clock's local dates and times of seconds after January 2038, the end of a 32-bit time_t:
// a 32-bit build (armhf) reads them as a 64-bit one does.
#include "dos/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "support/scoped_env.h"

namespace {

// "2038-01-19 03:14:08, day 2": the fields of a DateTime in one line, so that a wrong date shows whole.
std::string Text(const dos::DateTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u, day %u", t.year, t.month, t.day, t.hour,
                t.minute, t.second, t.dayOfWeek);
  return text;
}

TEST(SystemClock, LocalTimesAfter2038AreThoseOfTheirOwnDate) {
  struct Case {
    const char* what;
    const char* tz;
    std::int64_t epochSecond;
    dos::DateTime local;
  } cases[] = {
      {"the last second of a 32-bit time_t",
       "UTC0",
       2147483647,
       {.year = 2038, .month = 1, .day = 19, .dayOfWeek = 2, .hour = 3, .minute = 14, .second = 7}},
      {"the second after it",
       "UTC0",
       2147483648,
       {.year = 2038, .month = 1, .day = 19, .dayOfWeek = 2, .hour = 3, .minute = 14, .second = 8}},
      {"a leap day in 2040, Amsterdam's winter time",
       "CET-1CEST,M3.5.0,M10.5.0/3",
       2214129600,
       {.year = 2040, .month = 2, .day = 29, .dayOfWeek = 3, .hour = 13, .minute = 0, .second = 0}},
      {"a summer's day in 2040, Amsterdam's summer time",
       "CET-1CEST,M3.5.0,M10.5.0/3",
       2224756800,
       {.year = 2040, .month = 7, .day = 1, .dayOfWeek = 0, .hour = 14, .minute = 0, .second = 0}},
      {"past an unsigned 32-bit count too",
       "UTC0",
       4294967296,
       {.year = 2106, .month = 2, .day = 7, .dayOfWeek = 0, .hour = 6, .minute = 28, .second = 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScopedEnv tz("TZ", c.tz);
    tzset();
    EXPECT_EQ(Text(dos::SystemClock().LocalTimeAt(c.epochSecond)), Text(c.local));
  }
  tzset();  // the test's own zone again
}

}  // namespace
