// The Dutch PTT Telecom tariff as the door knows it: a tick of 17 cents at the start of the call and
// one more for every full interval online, each second counted at the interval of its own rate period.
#include "tariff/tariff.h"

#include <algorithm>
#include <charconv>

#include "dos/clock.h"
#include "state/program_state.h"

namespace {

constexpr std::int32_t kCentsPerTick = 17;
constexpr std::int32_t kLastTickIndex = 500;  // ticks are counted for i = 0 to 500: at most 501

// Plain decimal text of a clock value, without allocation.
template <std::size_t N>
void SetDecimal(BoundedText<N>& text, std::uint16_t value) {
  char buffer[8];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  text.Assign(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

// The ticks of the ElapsedSeconds seconds that end at the clock's present second `now`.
std::int32_t TicksUpTo(std::int64_t now) {
  const std::int32_t eveningInterval = TickInterval(CallZone, 2);
  if (eveningInterval <= 0 || ElapsedSeconds < 0) return 1;
  // A second is worth at least 1 / (evening interval) of a tick, so a call this long has reached the
  // ceiling whatever its periods; the walk over the periods stays short.
  if (ElapsedSeconds >= kLastTickIndex * eveningInterval) return kLastTickIndex + 1;
  const std::int64_t daySeconds = DaySecondsBetween(now - ElapsedSeconds, now);
  return TicksForCall(daySeconds, ElapsedSeconds - daySeconds, CallZone);
}

}  // namespace

std::int32_t TickInterval(std::int32_t zone, std::int32_t period) {
  if (zone == 1 && period == 1) return 150;
  if (zone == 1 && period == 2) return 300;
  if (zone == 2 && period == 1) return 47;
  if (zone == 2 && period == 2) return 94;
  return 0;
}

std::int32_t TicksForCall(std::int64_t daySeconds, std::int64_t eveningSeconds, std::int32_t zone) {
  const std::int64_t dayInterval = TickInterval(zone, 1);
  const std::int64_t eveningInterval = TickInterval(zone, 2);
  if (dayInterval <= 0 || eveningInterval <= 0 || daySeconds < 0 || eveningSeconds < 0) return 1;
  // Whole ticks of day / dayInterval + evening / eveningInterval, in whole numbers over their common
  // multiple (2 x day + evening over the evening interval where that is twice the day one).
  const std::int64_t steps =
      (daySeconds * eveningInterval + eveningSeconds * dayInterval) / (dayInterval * eveningInterval);
  return static_cast<std::int32_t>(std::min<std::int64_t>(steps, kLastTickIndex)) + 1;
}

std::string PriceFor(std::int32_t ticks) {
  std::int64_t cents = static_cast<std::int64_t>(ticks) * kCentsPerTick;
  char buffer[24];
  char* end = buffer;
  if (cents < 0) {
    *end++ = '-';
    cents = -cents;
  }
  end = std::to_chars(end, buffer + 20, cents / 100).ptr;
  const int rest = static_cast<int>(cents % 100);
  *end++ = ',';
  *end++ = static_cast<char>('0' + rest / 10);
  *end++ = static_cast<char>('0' + rest % 10);
  return std::string(buffer, end);
}

void ComputeTariff() {
  CallContextRecord& cc = CallContext;
  // One reading of the clock: the date, the time of day and the second the call is reckoned up to.
  const std::int64_t now = dos::EpochSecondNow();
  const dos::DateTime local = dos::LocalTimeAt(now);
  cc.year = local.year;
  cc.month = local.month;
  cc.day = local.day;
  cc.dayOfWeek = local.dayOfWeek;
  cc.hour = local.hour;
  cc.minute = local.minute;
  cc.second = local.second;
  SetDecimal(cc.dayText, cc.day);
  SetDecimal(cc.monthText, cc.month);
  SetDecimal(cc.yearText, cc.year);
  SetDecimal(cc.hourText, cc.hour);
  SetDecimal(cc.minuteText, cc.minute);
  SetDecimal(cc.secondText, cc.second);

  TariffPeriod = TariffPeriodAt(cc.dayOfWeek, cc.hour);

  // 32-bit arithmetic that wraps as the DOS run-time's does, also for counters left out of range.
  const std::uint32_t sum = static_cast<std::uint32_t>(OnlineClock.seconds) +
                            60u * static_cast<std::uint32_t>(OnlineClock.minutes) +
                            3600u * static_cast<std::uint32_t>(OnlineClock.hours);
  ElapsedSeconds = static_cast<std::int32_t>(sum);

  TickCount = TicksUpTo(now);

  // The amount follows the count over its whole range, 1 to 501 ticks, so that it never stands still
  // at 200 ticks ("34,00") while the count goes on.
  if (TickCount >= 1 && TickCount <= kLastTickIndex + 1) PriceText = PriceFor(TickCount);
}
