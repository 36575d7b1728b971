// The prices screen: the PTT Telecom prices in a framed box over the right-hand panel of the bill, until
// any key; then the panel (local area codes and menu hints) is drawn again.
#include "screens/prices_screen.h"

#include <string>

#include "areacodes/area_code_table.h"
#include "kit/session/door.h"
#include "layout/bill_layout.h"
#include "layout/bill_writes.h"
#include "screens/panel.h"
#include "state/program_state.h"

using namespace layout;

namespace {

struct PriceLine {
  int colour;
  const char* text;
};

// Rows 12 to 21 inside the frame, at column 53. Fixed texts: they are not taken from the tariff.
const PriceLine kPrices[] = {
    {10, "De prijzen van PTT Telecom"}, {10, "                          "},
    {12, "  van ma-vr  8 - 18 uur   "}, {11, " interl : 17 ct / 47 sec "},
    {11, " lokaal : 17 ct /150 sec "},  {11, "                          "},
    {12, " weekend en ma-vr 18-8 uur"}, {11, " interl : 17 ct / 94 sec "},
    {11, " lokaal : 17 ct /300 sec "},  {11, "                          "},
};

}  // namespace

void ShowPrices() {
  DoorTextBackground(0);
  DoorTextColor(7);
  DrawPanelFrame(kPanelTop, kPriceBoxBottom);
  int row = kPriceLines.row;
  for (const PriceLine& line : kPrices) {
    DoorTextColor(line.colour);
    WriteAt(kPriceLines.column, row++, line.text);
  }
  // Any key closes the box and is not passed on to the menu. An extended key comes in two parts; its
  // scan code is taken too, or the menu would read it as a letter (Down is 80, "P").
  if (DoorReadKey() == 0) DoorReadKey();

  const std::string blank(kPanelWidth, ' ');
  for (int r = kPanelTop; r <= kPriceBoxBottom; ++r) WriteAt(kPanelLeft, r, blank);
  DoorTextColor(7);
  DrawPanelFrame(kPanelTop, kAreaFrameBottom);
  DoorTextColor(11);
  WriteAreaCodesTitle();
  BlankAreaCodeGrid();
  // The table is read again for the caller's area; the codes are written once it has blanked the grid.
  LoadLocalAreaCodes();
  WriteAreaCodeGrid(LocalAreaCodes);
  DrawMenuHints();
  DoorTextBackground(2);
  DoorTextColor(0);
}
