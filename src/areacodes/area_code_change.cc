// The caller types the area code the call really comes from; the bill is then reckoned on it.
#include "areacodes/area_code_change.h"

#include "areacodes/area_code_table.h"
#include "door/program_state.h"
#include "kit/door/door.h"

void ChangeAreaCode() {
  static const DoorCharSet kDigits = DoorCharSetOf("0123456789");
  static const DoorCharSet kEnterOnly = DoorCharSetOf("\r");
  DoorTextBackground(0);
  DoorTextColor(11);
  DoorGotoXY(7, 22);
  DoorOutput("Wat is het nieuwe netnummer : ");
  while (DoorEditField(CallContext.callerAreaCode, 4, kDigits, kEnterOnly, ' ') != '\r') {
  }
  DoorGotoXY(7, 22);
  DoorOutput(std::string(37, ' '));
  DoorTextBackground(2);
  DoorTextColor(0);
  LoadLocalAreaCodes();
}
