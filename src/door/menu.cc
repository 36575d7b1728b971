#include "door/menu.h"

#include "kit/door.h"
void RunMenu() {
  if (DoorChooseKey("NnPpQq") == 'q') DoorExit(4);
  DoorExit(4);
}
