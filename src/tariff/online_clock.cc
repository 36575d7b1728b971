// The time online: set up afresh from the login time at every entry of the meter loop, and advanced by
// one second for every new second of the clock in between.
#include "tariff/online_clock.h"

#include <string_view>

#include "dos/clock.h"
#include "kit/session/door.h"
#include "layout/bill_writes.h"
#include "state/program_state.h"

namespace {

constexpr std::int32_t kMinutesPerDay = 24 * 60;

// A whole number as the DOS run-time's Val reads it: leading spaces skipped, an optional sign, digits to
// the end of the text. Empty or anything else counts as 0.
std::int32_t WholeNumberOrZero(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return 0;
  std::int32_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');  // at most 2 characters: no overflow
  }
  return negative ? -value : value;
}

}  // namespace

void SetUpOnlineClock() {
  CallContextRecord& cc = CallContext;
  dos::GetTime(cc.hour, cc.minute, cc.second);
  cc.hourText = DecimalText(cc.hour);
  cc.minuteText = DecimalText(cc.minute);
  cc.secondText = DecimalText(cc.second);

  const std::string_view login = DoorLoginTime.view();
  const std::int32_t loginHours = WholeNumberOrZero(login.substr(0, 2));
  const std::int32_t loginMinutes =
      WholeNumberOrZero(login.size() > 3 ? login.substr(3, 2) : std::string_view());
  const std::int32_t loginSeconds = WholeNumberOrZero(cc.loginSeconds.view());

  std::int32_t minutes = (cc.hour * 60 + cc.minute) - (loginHours * 60 + loginMinutes);
  std::int32_t seconds = cc.second - loginSeconds;
  // Bring the seconds within 0 to 59: one borrow for any real login second. The seconds come from the
  // BBS's log as they stand, so "99" or "-5" are possible; the advance carries only at exactly 60, and a
  // counter above 59 would never carry again.
  while (seconds < 0) {
    seconds += 60;
    minutes -= 1;
  }
  while (seconds >= 60) {
    seconds -= 60;
    minutes += 1;
  }
  // A call that began before midnight: the minutes since login come out negative, so a day has passed.
  while (minutes < 0) minutes += kMinutesPerDay;

  OnlineClockRecord& clock = OnlineClock;
  clock.seconds = seconds;
  clock.hours = minutes / 60;  // any length of call: hours and the minutes beyond them
  clock.minutes = minutes % 60;
  clock.hoursText = TwoDigitText(clock.hours);
  clock.minutesText = TwoDigitText(clock.minutes);
  clock.secondsText = TwoDigitText(clock.seconds);

  WriteOnlineSeconds(clock.secondsText.view());
  WriteOnlineMinutes(clock.minutesText.view());
  WriteOnlineHours(clock.hoursText.view());
}

void AdvanceOnlineClock() {
  OnlineClockRecord& clock = OnlineClock;
  clock.seconds += 1;
  if (clock.seconds == 60) {
    clock.seconds = 0;
    clock.minutes += 1;
    if (clock.minutes == 60) {
      clock.minutes = 0;
      clock.hours += 1;
      clock.hoursText = TwoDigitText(clock.hours);
      WriteOnlineHours(clock.hoursText.view());
    }
    clock.minutesText = TwoDigitText(clock.minutes);
    WriteOnlineMinutes(clock.minutesText.view());
  }
  clock.secondsText = TwoDigitText(clock.seconds);
  WriteOnlineSeconds(clock.secondsText.view());
}
