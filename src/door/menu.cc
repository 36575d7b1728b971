// The menu: a key stopped the meter; N changes the area code, P shows the prices, Q leaves the door.
// Any other key is taken and dropped, and the meter goes on at once: a stray key (Enter, a digit, a
// cursor key) must not leave the caller looking at a bill that stands still while the call goes on.
#include "door/menu.h"

#include "areacodes/area_code_change.h"
#include "kit/session/door.h"
#include "layout/bill_writes.h"
#include "screens/prices_screen.h"
#include "state/program_state.h"
#include "tariff/tariff.h"

namespace {
constexpr int kExitAfterQuit = 4;
}

void RunMenu() {
  char choice = DoorReadKey();
  if (choice == 0) {
    DoorReadKey();  // the scan code of an extended key, which is no choice
    return;
  }
  if (choice >= 'a' && choice <= 'z') choice = static_cast<char>(choice - 'a' + 'A');
  switch (choice) {
    case 'N':
      ChangeAreaCode();
      DoorTextBackground(0);
      DoorTextColor(11);
      WriteAreaCodesTitle();
      WriteAreaCodeGrid(LocalAreaCodes);
      DoorTextBackground(2);
      DoorTextColor(0);
      ComputeTariff();
      return;
    case 'P':
      ShowPrices();
      return;
    case 'Q':
      DoorTextBackground(0);
      DoorExit(kExitAfterQuit);
    default:
      return;
  }
}
