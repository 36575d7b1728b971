#include "door/meter_loop.h"

#include "door/menu.h"
#include "kit/door.h"
void MeterEntry() {}
bool MeterPass() { return DoorKeyWaiting(); }
void RunMeterLoop() {
  for (;;) {
    MeterEntry();
    while (!MeterPass()) {
    }
    RunMenu();
  }
}
