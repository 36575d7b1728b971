// The Dutch PTT Telecom tariff as the door knows it: a tick of 17 cents at the start of the call and
// one more for every full interval online, the interval set by zone and rate period.
#include "tariff/tariff.h"

#include <charconv>

#include "door/program_state.h"
#include "dos/clock.h"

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

}  // namespace

std::int32_t TickInterval(std::int32_t zone, std::int32_t period) {
  if (zone == 1 && period == 1) return 150;
  if (zone == 1 && period == 2) return 300;
  if (zone == 2 && period == 1) return 47;
  if (zone == 2 && period == 2) return 94;
  return 0;
}

std::int32_t TariffPeriodAt(int dayOfWeek, int hour) {
  if (dayOfWeek == 6 || dayOfWeek == 0) return 2;
  return hour >= 8 && hour <= 17 ? 1 : 2;
}

std::int32_t TicksFor(std::int32_t elapsedSeconds, std::int32_t interval) {
  // Closed form of counting i = 0..500 with i * interval <= elapsed; a count of 0 becomes 1.
  if (interval <= 0 || elapsedSeconds < 0) return 1;
  const std::int32_t steps = elapsedSeconds / interval;
  return (steps < kLastTickIndex ? steps : kLastTickIndex) + 1;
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
  dos::GetDate(cc.year, cc.month, cc.day, cc.dayOfWeek);
  dos::GetTime(cc.hour, cc.minute, cc.second);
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

  TickCount = TicksFor(ElapsedSeconds, TickInterval(CallZone, TariffPeriod));

  // The amount follows the count over its whole range, 1 to 501 ticks, so that it never stands still
  // at 200 ticks ("34,00") while the count goes on.
  if (TickCount >= 1 && TickCount <= kLastTickIndex + 1) PriceText = PriceFor(TickCount);
}
