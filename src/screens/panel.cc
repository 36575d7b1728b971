#include "screens/panel.h"

#include <string>

#include "kit/session/door.h"
#include "layout/bill_layout.h"
#include "layout/bill_writes.h"

namespace {

// Code page 437 box characters.
constexpr char kTopLeft = static_cast<char>(218), kTopRight = static_cast<char>(191);
constexpr char kBottomLeft = static_cast<char>(192), kBottomRight = static_cast<char>(217);
constexpr char kHorizontal = static_cast<char>(196), kVertical = static_cast<char>(179);

std::string FrameLine(char left, char middle, char right) {
  return std::string(1, left) + std::string(layout::kPanelWidth - 2, middle) + std::string(1, right);
}

}  // namespace

void DrawPanelFrame(int top, int bottom) {
  WriteAt(layout::kPanelLeft, top, FrameLine(kTopLeft, kHorizontal, kTopRight));
  const std::string side = FrameLine(kVertical, ' ', kVertical);
  for (int row = top + 1; row < bottom; ++row) WriteAt(layout::kPanelLeft, row, side);
  WriteAt(layout::kPanelLeft, bottom, FrameLine(kBottomLeft, kHorizontal, kBottomRight));
}

void DrawMenuHints() {
  const layout::Place at = layout::kMenuHints;
  DoorTextColor(12);
  WriteAt(at.column, at.row, "<N> Verander netnummer");
  WriteAt(at.column, at.row + 1, "<P> Prijzen");
  WriteAt(at.column, at.row + 2, "<Q> Quit");
}
