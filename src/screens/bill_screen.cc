// The bill: a sheet of paper in block characters on the left (title, logo, address, bill lines), the
// product panel, the local area codes and the menu hints on the right, and the calls line at the bottom.
// Drawn once per run, in a fixed order; the meter writes the changing fields into it afterwards.
#include "screens/bill_screen.h"

#include <string>

#include "areacodes/area_code_table.h"
#include "kit/session/door.h"
#include "layout/bill_layout.h"
#include "layout/bill_writes.h"
#include "screens/panel.h"
#include "state/program_state.h"

using namespace layout;

namespace {

constexpr char kFullBlock = static_cast<char>(219);

// One row of the sheet from column 1 to 50: white borders around blocks of `fill` colour.
void SheetRow(int row, int fill) {
  DoorGotoXY(kSheetLeft, row);
  DoorTextColor(15);
  DoorOutput(kFullBlock);
  for (int column = kSheetLeft + 1; column < kSheetRight; ++column) {
    DoorTextColor(fill);
    DoorGotoXY(column, row);
    DoorOutput(kFullBlock);
  }
  DoorTextColor(15);
  DoorOutput(kFullBlock);
}

const char* const kLogoLines[] = {
    "\xDF\xDB\xDB\xDB\xDF\xDB\xDB\xDF\xDF\xDF\xDB\xDB\xDF\xDF\xDF\xDF\xDF\xDB\xDB\xDF\xDF\xDF\xDB\xDB",
    " \xDC\xDF\xDB \xDB \xDB\xDB\xDB \xDB\xDB\xDB \xDB\xDB\xDB \xDF\xDF\xDF \xDB",
    " \xDB\xDB\xDC \xDB\xDC\xDF\xDF\xDF\xDC\xDB\xDB\xDB \xDB\xDB\xDB \xDB\xDB\xDB \xDB",
};

// Three lines that name the door (and the system it runs on) and what it does, at most 23 characters
// each.
std::string CreditLine(int line) {
  switch (line) {
    case 0:
      return "bkzoemer voor " + DoorHostSystem;
    case 1:
      return "Live belkostenmeter";
    default:
      return "PTT-tarief in tikken";
  }
}

}  // namespace

void DrawBillScreen() {
  // Top band.
  for (int row = kTopBandFirstRow; row <= kTopBandLastRow; ++row) {
    for (int column = kSheetLeft; column <= kSheetRight; ++column) {
      DoorTextColor(15);
      DoorGotoXY(column, row);
      DoorOutput(kFullBlock);
    }
  }
  // Address band.
  for (int row = kAddressFirstRow; row <= kAddressLastRow; ++row) SheetRow(row, 7);
  // Separator.
  DoorGotoXY(kSheetLeft, kSeparatorRow);
  DoorTextColor(15);
  DoorOutput(kFullBlock);
  DoorTextBackground(7);
  DoorTextColor(0);
  DoorOutput(std::string(kSheetRight - kSheetLeft - 1, '-'));
  DoorTextColor(15);
  DoorOutput(kFullBlock);
  // Bill body.
  for (int row = kBodyFirstRow; row <= kBodyLastRow; ++row) SheetRow(row, 2);
  // Bottom band.
  DoorTextColor(15);
  for (int column = kSheetLeft; column <= kSheetRight; ++column) {
    DoorGotoXY(column, kBottomBandRow);
    DoorOutput(kFullBlock);
  }
  // Logo: white on red, the red showing through spells NOTA across the white band.
  DoorTextBackground(4);
  DoorTextColor(15);
  for (int line = 0; line < 3; ++line) WriteAt(kLogo.column, kLogo.row + line, kLogoLines[line]);
  // Title.
  DoorTextBackground(0);
  DoorTextColor(7);
  WriteAt(kTitle, "Uw rekening van ");
  DoorTextColor(11);
  WriteAt(kSystemName, CallContext.systemName.view());
  // Product panel.
  DoorTextColor(14);
  WriteAt(kProductName, " Belkostenzoemer V4.00");
  for (int line = 0; line < 3; ++line) {
    WriteAt(kCredits.column, kCredits.row + kCreditsRowStep * line, CreditLine(line));
  }
  // Area-code frame and its title.
  DoorTextColor(7);
  DrawPanelFrame(kPanelTop, kAreaFrameBottom);
  DoorTextColor(11);
  WriteAreaCodesTitle();
  // Calls line, where the BBS's files give the number of calls.
  if (DoorTimesCalledKnown) {
    WriteAt(kCallsLine, "U heeft ");
    DoorTextColor(10);
    DoorOutput(DoorSystemName.view());
    DoorTextColor(11);
    DoorOutput(" al ");
    DoorTextColor(10);
    DoorOutput(DoorTimesCalled);
    DoorTextColor(11);
    DoorOutput(" keer gebeld");
  }
  // Local area codes.
  LoadLocalAreaCodes();
  WriteAreaCodeGrid(LocalAreaCodes);
  DrawMenuHints();
  // Address texts.
  DoorTextColor(0);
  DoorTextBackground(7);
  WriteAt(kDate, "datum: " + std::string(CallContext.dateText.view()));
  WriteAt(kUserName, DoorUserName.view());
  WriteAt(kLocation, DoorUserLocation.view());
  WriteAt(kPhone, "tel.nr." + std::string(DoorDataPhone.view()));
  // Start time.
  DoorTextColor(0);
  DoorTextBackground(2);
  WriteAt(kStartTime, std::string(DoorLoginTime.view()) + ":" + std::string(CallContext.loginSeconds.view()));
  // Bill labels.
  WriteAt(kDescriptionLabel, "omschrijving                          bedrag");
  WriteAt(kTimeOfDayLabel, "tijd  :");
  WriteAt(kStartLabel, "start :");
  WriteAt(kOnlineLabel, "online:");
  WriteAt(kTicksLabel, "aantal tikken:       x  0,17");
}
