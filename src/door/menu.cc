// The menu: a key stopped the meter; N changes the area code, P shows the prices, Q leaves the door.
#include "door/menu.h"

#include "areacodes/area_code_change.h"
#include "areacodes/area_code_table.h"
#include "kit/door/door.h"
#include "screens/prices_screen.h"
#include "tariff/tariff.h"

namespace {
constexpr int kExitAfterQuit = 4;
}

void RunMenu() {
  char choice = DoorChooseKey("NnPpQq");
  if (choice >= 'a' && choice <= 'z') choice = static_cast<char>(choice - 'a' + 'A');
  switch (choice) {
    case 'N':
      ChangeAreaCode();
      DoorTextBackground(0);
      DoorTextColor(11);
      WriteLocalAreaCodesTitle();
      WriteLocalAreaCodes();
      DoorTextBackground(2);
      DoorTextColor(0);
      ComputeTariff();
      return;
    case 'P':
      ShowPrices();
      return;
    default:  // 'Q'
      DoorTextBackground(0);
      DoorExit(kExitAfterQuit);
  }
}
