#include "screens/panel.h"

#include <string>

#include "kit/door/door.h"

namespace {

// Code page 437 box characters.
constexpr char kTopLeft = static_cast<char>(218), kTopRight = static_cast<char>(191);
constexpr char kBottomLeft = static_cast<char>(192), kBottomRight = static_cast<char>(217);
constexpr char kHorizontal = static_cast<char>(196), kVertical = static_cast<char>(179);

std::string FrameLine(char left, char middle, char right) {
  return std::string(1, left) + std::string(26, middle) + std::string(1, right);
}

}  // namespace

void DrawPanelFrame(int top, int bottom) {
  DoorGotoXY(52, top);
  DoorOutput(FrameLine(kTopLeft, kHorizontal, kTopRight));
  const std::string side = FrameLine(kVertical, ' ', kVertical);
  for (int row = top + 1; row < bottom; ++row) {
    DoorGotoXY(52, row);
    DoorOutput(side);
  }
  DoorGotoXY(52, bottom);
  DoorOutput(FrameLine(kBottomLeft, kHorizontal, kBottomRight));
}

void DrawMenuHints() {
  DoorTextColor(12);
  DoorGotoXY(55, 18);
  DoorOutput("<N> Verander netnummer");
  DoorGotoXY(55, 19);
  DoorOutput("<P> Prijzen");
  DoorGotoXY(55, 20);
  DoorOutput("<Q> Quit");
}
