// The prices screen: the PTT Telecom prices in a framed box over the right-hand panel of the bill, until
// any key; then the panel (local area codes and menu hints) is drawn again.
#include "screens/prices_screen.h"

#include <string>

#include "areacodes/area_code_table.h"
#include "kit/door/door.h"
#include "screens/panel.h"
#include "screens/write_at.h"

namespace {

struct PriceLine {
  int colour;
  const char* text;
};

// Rows 12 to 21 inside the frame, at column 53. Fixed texts: they are not taken from the tariff.
const PriceLine kPriceLines[] = {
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
  DrawPanelFrame(11, 22);
  int row = 12;
  for (const PriceLine& line : kPriceLines) {
    DoorTextColor(line.colour);
    WriteAt(53, row++, line.text);
  }
  // Any key closes the box and is not passed on to the menu. An extended key comes in two parts; its
  // scan code is taken too, or the menu would read it as a letter (Down is 80, "P").
  if (DoorReadKey() == 0) DoorReadKey();

  const std::string blank(28, ' ');
  for (int r = 11; r <= 22; ++r) WriteAt(52, r, blank);
  DoorTextColor(7);
  DrawPanelFrame(11, 17);
  DoorTextColor(11);
  WriteLocalAreaCodesTitle();
  const std::string gridBlank(20, ' ');
  for (int r = 14; r <= 16; ++r) WriteAt(55, r, gridBlank);
  // The table is read again for the caller's area; the codes are written once it has blanked the grid.
  LoadLocalAreaCodes();
  WriteLocalAreaCodes();
  DrawMenuHints();
  DoorTextBackground(2);
  DoorTextColor(0);
}
