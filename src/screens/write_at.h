// The program's one way of writing a text at a place on the screen: a cursor move and a write, both
// through the door kit.
#pragma once

#include <string_view>

#include "kit/door/door.h"

inline void WriteAt(int column, int row, std::string_view text) {
  DoorGotoXY(column, row);
  DoorOutput(text);
}
