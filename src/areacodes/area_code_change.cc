// The caller types the area code the call really comes from; the bill is then reckoned on it.
#include "areacodes/area_code_change.h"

#include "areacodes/area_code_table.h"
#include "kit/session/door.h"
#include "layout/bill_writes.h"
#include "state/program_state.h"

void ChangeAreaCode() {
  static const DoorCharSet kDigits = DoorCharSetOf("0123456789");
  static const DoorCharSet kEnterOnly = DoorCharSetOf("\r");
  DoorTextBackground(0);
  DoorTextColor(11);
  WriteAreaCodePrompt();
  while (DoorEditField(CallContext.callerAreaCode, 4, kDigits, kEnterOnly, ' ') != '\r') {
  }
  BlankAreaCodePrompt();
  DoorTextBackground(2);
  DoorTextColor(0);
  LoadLocalAreaCodes();
}
