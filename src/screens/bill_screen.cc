// The bill: a sheet of paper in block characters on the left (title, logo, address, bill lines), the
// product panel, the local area codes and the menu hints on the right, and the calls line at the bottom.
// Drawn once per run, in a fixed order; the meter writes the changing fields into it afterwards.
#include "screens/bill_screen.h"

#include <string>

#include "areacodes/area_code_table.h"
#include "door/program_state.h"
#include "kit/bbsfiles/ra_records.h"
#include "kit/door/door.h"
#include "screens/panel.h"
#include "screens/write_at.h"

namespace {

constexpr char kFullBlock = static_cast<char>(219);
constexpr std::size_t kSystemNameOffset = ra::config::kSystemName.offset;
constexpr std::size_t kSystemNameSlot = ra::config::kSystemName.slot;

// The BBS's name from the CONFIG.RA record: a length byte and the characters, the length cut to the slot.
std::string SystemNameFromConfigRecord() {
  const auto& record = CallContext.configRecord;
  std::size_t length = record[kSystemNameOffset];
  if (length > kSystemNameSlot) length = kSystemNameSlot;
  return std::string(reinterpret_cast<const char*>(&record[kSystemNameOffset + 1]), length);
}

// One row of the sheet from column 1 to 50: white borders around blocks of `fill` colour.
void SheetRow(int row, int fill) {
  DoorGotoXY(1, row);
  DoorTextColor(15);
  DoorOutput(kFullBlock);
  for (int column = 2; column <= 49; ++column) {
    DoorTextColor(fill);
    DoorGotoXY(column, row);
    DoorOutput(kFullBlock);
  }
  DoorTextColor(15);
  DoorOutput(kFullBlock);
}

const char* const kLogo[] = {
    "\xDF\xDB\xDB\xDB\xDF\xDB\xDB\xDF\xDF\xDF\xDB\xDB\xDF\xDF\xDF\xDF\xDF\xDB\xDB\xDF\xDF\xDF\xDB\xDB",
    " \xDC\xDF\xDB \xDB \xDB\xDB\xDB \xDB\xDB\xDB \xDB\xDB\xDB \xDF\xDF\xDF \xDB",
    " \xDB\xDB\xDC \xDB\xDC\xDF\xDF\xDF\xDC\xDB\xDB\xDB \xDB\xDB\xDB \xDB\xDB\xDB \xDB",
};

// Three lines that name the door and what it does, at most 23 characters each.
const char* const kCredits[] = {"bkzoemer voor Linux", "Live belkostenmeter", "PTT-tarief in tikken"};

}  // namespace

void DrawBillScreen() {
  // Top band.
  for (int row = 3; row <= 6; ++row) {
    for (int column = 1; column <= 50; ++column) {
      DoorTextColor(15);
      DoorGotoXY(column, row);
      DoorOutput(kFullBlock);
    }
  }
  // Address band.
  for (int row = 7; row <= 10; ++row) SheetRow(row, 7);
  // Separator.
  DoorGotoXY(1, 11);
  DoorTextColor(15);
  DoorOutput(kFullBlock);
  DoorTextBackground(7);
  DoorTextColor(0);
  DoorOutput(std::string(48, '-'));
  DoorTextColor(15);
  DoorOutput(kFullBlock);
  // Bill body.
  for (int row = 12; row <= 19; ++row) SheetRow(row, 2);
  // Bottom band.
  DoorTextColor(15);
  for (int column = 1; column <= 50; ++column) {
    DoorGotoXY(column, 20);
    DoorOutput(kFullBlock);
  }
  // Logo: white on red, the red showing through spells NOTA across the white band.
  DoorTextBackground(4);
  DoorTextColor(15);
  for (int line = 0; line < 3; ++line) WriteAt(14, 3 + line, kLogo[line]);
  // Title.
  DoorTextBackground(0);
  DoorTextColor(7);
  WriteAt(2, 1, "Uw rekening van ");
  DoorTextColor(11);
  WriteAt(18, 1, SystemNameFromConfigRecord());
  // Product panel.
  DoorTextColor(14);
  WriteAt(55, 3, " Belkostenzoemer V4.00");
  for (int line = 0; line < 3; ++line) WriteAt(55, 5 + 2 * line, kCredits[line]);
  // Area-code frame and its title.
  DoorTextColor(7);
  DrawPanelFrame(11, 17);
  DoorTextColor(11);
  WriteLocalAreaCodesTitle();
  // Calls line, where the BBS's files give the number of calls.
  if (DoorTimesCalledKnown) {
    DoorGotoXY(3, 23);
    DoorOutput("U heeft ");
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
  WriteLocalAreaCodes();
  DrawMenuHints();
  // Address texts.
  DoorTextColor(0);
  DoorTextBackground(7);
  WriteAt(32, 7, "datum: " + std::string(CallContext.dateText.view()));
  WriteAt(3, 8, DoorUserName.view());
  WriteAt(3, 9, DoorUserLocation.view());
  WriteAt(3, 10, "tel.nr." + std::string(DoorDataPhone.view()));
  // Start time.
  DoorTextColor(0);
  DoorTextBackground(2);
  WriteAt(20, 15, std::string(DoorLoginTime.view()) + ":" + std::string(CallContext.loginSeconds.view()));
  // Bill labels.
  WriteAt(4, 12, "omschrijving                          bedrag");
  WriteAt(12, 14, "tijd  :");
  WriteAt(12, 15, "start :");
  WriteAt(12, 16, "online:");
  WriteAt(4, 18, "aantal tikken:       x  0,17");
}
