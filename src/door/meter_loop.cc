// The live meter: the bill is drawn once, then its changing fields (time of day, time online, ticks and
// amount) are kept current. Each pass asks the kit for a key, reads the clock, counts a new second into
// the time online and runs the tariff, and writes only the fields whose value changed, so that little
// goes down the caller's line.
#include "door/meter_loop.h"

#include "door/menu.h"
#include "dos/clock.h"
#include "kit/session/door.h"
#include "layout/bill_writes.h"
#include "screens/bill_screen.h"
#include "state/program_state.h"
#include "tariff/online_clock.h"
#include "tariff/tariff.h"

namespace {

void RedrawTicksAndAmount() {
  WriteTicksAndAmount(DecimalText(TickCount), PriceText.view());
}

// Writes the fields of the time of day that differ from the remembered ones and remembers them; true
// when the second changed.
bool BringTimeOfDayUp(std::uint16_t hour, std::uint16_t minute, std::uint16_t second) {
  CallContextRecord& cc = CallContext;
  cc.hourText = TwoDigitText(hour);
  cc.minuteText = TwoDigitText(minute);
  cc.secondText = TwoDigitText(second);
  if (hour != MeterRemembered.hour) {
    MeterRemembered.hour = hour;
    WriteTimeOfDayHours(cc.hourText.view());
  }
  if (minute != MeterRemembered.minute) {
    MeterRemembered.minute = minute;
    WriteTimeOfDayMinutes(cc.minuteText.view());
  }
  if (second != MeterRemembered.second) {
    MeterRemembered.second = second;
    WriteTimeOfDaySeconds(cc.secondText.view());
    return true;
  }
  return false;
}

}  // namespace

void MeterEntry() {
  CallContextRecord& cc = CallContext;
  dos::GetTime(cc.hour, cc.minute, cc.second);
  cc.hourText = TwoDigitText(cc.hour);
  cc.minuteText = TwoDigitText(cc.minute);
  cc.secondText = TwoDigitText(cc.second);
  cc.timeText = std::string(cc.hourText.view()) + ":" + std::string(cc.minuteText.view()) + ":" +
                std::string(cc.secondText.view());
  WriteTimeOfDay(cc.timeText.view());
  MeterRemembered.hour = cc.hour;
  MeterRemembered.minute = cc.minute;
  MeterRemembered.second = cc.second;

  SetUpOnlineClock();
  // The online time is now counted up to the clock reading of the set-up. Remember that reading, so
  // that the first pass does not count its second once more (after a return from the menu the online
  // time then equals the time since login); a field of the time of day that moved on in between is
  // written now.
  BringTimeOfDayUp(cc.hour, cc.minute, cc.second);

  ComputeTariff();
  RedrawTicksAndAmount();
  WriteOnlineColons();
}

bool MeterPass() {
  if (DoorKeyWaiting()) return true;
  CallContextRecord& cc = CallContext;
  std::uint16_t hour, minute, second;
  dos::GetTime(hour, minute, second);
  cc.hour = hour;
  cc.minute = minute;
  cc.second = second;
  if (BringTimeOfDayUp(hour, minute, second)) AdvanceOnlineClock();
  // The tariff reckons the call back from the clock's present second over the time online, so it runs
  // once the time online has counted that second too; run before, it would see the call begin a
  // second later and, across a change of rate, could give one tick less for that one pass.
  ComputeTariff();
  if (TickCount != MeterRemembered.tickCount) {
    MeterRemembered.tickCount = TickCount;
    RedrawTicksAndAmount();
  }
  return false;
}

void RunMeterLoop() {
  DrawBillScreen();
  for (;;) {
    MeterEntry();
    while (!MeterPass()) {
    }
    RunMenu();
  }
}
