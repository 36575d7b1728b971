// The bill as it stands after DrawBillScreen, cell by cell and area by area.
#include "screens/bill_screen.h"

#include <gtest/gtest.h>

#include <cstring>

#include "kit/session/door.h"
#include "kit/session/kit_view.h"
#include "state/program_state.h"
#include "support/area_code_files.h"
#include "support/sim_door.h"

namespace {

using test::ScreenAttr;
using test::ScreenText;

// The full block of code page 437 paints its whole cell in the foreground colour. The background
// behind it can't be seen, so the block checks below mask the attribute with 0x0F and leave the
// background free.
constexpr std::uint8_t kBlock = 219;

// Packs a PC text attribute, foreground in the low four bits and background from bit 4 up:
// Attr(15, 4) is 15 | 64 = 0x4F, white on red.
std::uint8_t Attr(int fg, int bg) {
  return static_cast<std::uint8_t>(fg | (bg << 4));
}

// The values to be drawn live in globals. SetUp assigns each one that a test here changes, so
// nothing carries over from test to test; a test makes its changes before it calls Draw.
class BillScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // Record 20 lists the numbers that the grid must show as three digits: 020, 023 and 075.
    // Record 10 belongs to another area, and none of its numbers are expected on the bill.
    door_.dat = test::AreaCodeDat({{20, {20, 23, 75}}, {10, {10, 15}}});
    // The start comes before the assignments, so these values stand whatever the start has set. If
    // it fails, the ASSERT ends SetUp and the test body doesn't run.
    ASSERT_EQ(door_.WriteAndStart(), std::nullopt);
    SetSystemName("De Zoemer BBS");
    DoorUserName = "Rir de Zezez";
    DoorUserLocation = "Amsterdam";
    DoorDataPhone = "020-1234567";
    DoorTimesCalled = 7;
    DoorLoginTime = "14:05";
    CallContext.loginSeconds = "37";
    CallContext.dateText = "05-03-1998";
    CallContext.ownAreaCode = "020";
    CallContext.callerAreaCode = "020";
  }

  // The name as the call context took it from CONFIG.RA and as the kit read it.
  void SetSystemName(const std::string& name) {
    CallContext.systemName = name;
    DoorSystemName = name;
  }

  // The start-up's screen: status line frozen on page 1, colours 0 on 0, cleared.
  void Draw() {
    DoorStatusLine(1);
    DoorStatusFrozen = true;
    // Black on black gives attribute 0, which none of the expected texts has: a text drawn without
    // setting its own colour would show up as a mismatch.
    DoorTextColor(0);
    DoorTextBackground(0);
    DoorClrScr();
    DrawBillScreen();
  }

  // The logo's 24 columns and 3 rows, left out of the check for white blocks because its spaces
  // and half blocks let the red background through.
  static bool InLogo(int col, int row) { return row >= 3 && row <= 5 && col >= 14 && col <= 37; }

  test::SimDoor door_;
};

TEST_F(BillScreen, SheetBandsBordersAndLogo) {
  Draw();
  const char* logo[] = {
      "\xDF\xDB\xDB\xDB\xDF\xDB\xDB\xDF\xDF\xDF\xDB\xDB\xDF\xDF\xDF\xDF\xDF\xDB\xDB\xDF\xDF\xDF\xDB\xDB",
      " \xDC\xDF\xDB \xDB \xDB\xDB\xDB \xDB\xDB\xDB \xDB\xDB\xDB \xDF\xDF\xDF \xDB",
      " \xDB\xDB\xDC \xDB\xDC\xDF\xDF\xDF\xDC\xDB\xDB\xDB \xDB\xDB\xDB \xDB\xDB\xDB \xDB"};
  for (int row = 3; row <= 5; ++row) {
    EXPECT_EQ(ScreenText(14, row, 24), logo[row - 3]) << "logo row " << row;
    for (int col = 14; col <= 37; ++col) EXPECT_EQ(ScreenAttr(col, row), Attr(15, 4));
  }
  for (int row = 3; row <= 6; ++row) {
    for (int col = 1; col <= 50; ++col) {
      if (InLogo(col, row)) continue;
      EXPECT_EQ(kit::KitView().screen.at(col, row).ch, kBlock) << col << "," << row;
      EXPECT_EQ(ScreenAttr(col, row) & 0x0F, 15) << col << "," << row;
    }
  }
  for (int row = 7; row <= 20; ++row) {
    for (int col : {1, 50}) {
      EXPECT_EQ(kit::KitView().screen.at(col, row).ch, kBlock) << col << "," << row;
      EXPECT_EQ(ScreenAttr(col, row) & 0x0F, 15) << col << "," << row;
    }
  }
  // The bottom edge runs across all 50 columns, not just the two borders.
  for (int col = 1; col <= 50; ++col) EXPECT_EQ(kit::KitView().screen.at(col, 20).ch, kBlock);
  // 48 dashes fill the sheet's 50 columns less the border on each side.
  EXPECT_EQ(ScreenText(2, 11, 48), std::string(48, '-'));
  for (int col = 2; col <= 49; ++col) EXPECT_EQ(ScreenAttr(col, 11), Attr(0, 7));
  // The light grey address band and the green body show where no text stands.
  EXPECT_EQ(kit::KitView().screen.at(49, 8).ch, kBlock);
  // Column 49 is the last one inside the right border, so no text of normal length reaches it.
  EXPECT_EQ(ScreenAttr(49, 8) & 0x0F, 7);
  EXPECT_EQ(kit::KitView().screen.at(49, 13).ch, kBlock);
  EXPECT_EQ(ScreenAttr(49, 13) & 0x0F, 2);
}

TEST_F(BillScreen, TextsAndTheirColours) {
  Draw();
  struct Expected {
    int col, row;
    std::string text;
    std::uint8_t attr;
  };
  // Texts on one row join without a gap: on row 23, "U heeft " fills columns 3 to 10, the name 11
  // to 23, " al " 24 to 27 and the count 28. The start time is the login time, a colon and the
  // login seconds.
  const Expected texts[] = {
      {2, 1, "Uw rekening van ", Attr(7, 0)},
      {18, 1, "De Zoemer BBS", Attr(11, 0)},
      {55, 3, " Belkostenzoemer V4.00", Attr(14, 0)},
      {56, 12, "  Lokale Netnummers", Attr(11, 0)},
      {59, 14, "020", Attr(11, 0)},
      {64, 14, "023", Attr(11, 0)},
      {69, 14, "075", Attr(11, 0)},
      {55, 18, "<N> Verander netnummer", Attr(12, 0)},
      {55, 19, "<P> Prijzen", Attr(12, 0)},
      {55, 20, "<Q> Quit", Attr(12, 0)},
      {32, 7, "datum: 05-03-1998", Attr(0, 7)},
      {3, 8, "Rir de Zezez", Attr(0, 7)},
      {3, 9, "Amsterdam", Attr(0, 7)},
      {3, 10, "tel.nr.020-1234567", Attr(0, 7)},
      {20, 15, "14:05:37", Attr(0, 2)},
      {4, 12, "omschrijving                          bedrag", Attr(0, 2)},
      {12, 14, "tijd  :", Attr(0, 2)},
      {12, 15, "start :", Attr(0, 2)},
      {12, 16, "online:", Attr(0, 2)},
      {4, 18, "aantal tikken:       x  0,17", Attr(0, 2)},
      {3, 23, "U heeft ", Attr(11, 0)},
      {11, 23, "De Zoemer BBS", Attr(10, 0)},
      {24, 23, " al ", Attr(11, 0)},
      {28, 23, "7", Attr(10, 0)},
      {29, 23, " keer gebeld", Attr(11, 0)},
  };
  for (const Expected& e : texts) {
    EXPECT_EQ(ScreenText(e.col, e.row, static_cast<int>(e.text.size())), e.text) << e.col << "," << e.row;
    for (int i = 0; i < static_cast<int>(e.text.size()); ++i) {
      EXPECT_EQ(ScreenAttr(e.col + i, e.row), e.attr) << e.text << " at " << e.col + i;
    }
  }
  // Rows 5, 7 and 9 must hold some text, but its wording is left open; only the colour of the
  // first cell is checked.
  for (int line = 0; line < 3; ++line) {
    const int row = 5 + 2 * line;
    EXPECT_NE(ScreenText(55, row, 23), std::string(23, ' ')) << "credit line " << row;
    EXPECT_EQ(ScreenAttr(55, row), Attr(14, 0));
  }
  // The live meter writes its fields in these colours.
  EXPECT_EQ(DoorTextAttr, Attr(0, 2));
}

TEST_F(BillScreen, PanelFrameAndBlankCells) {
  Draw();
  EXPECT_EQ(ScreenText(52, 11, 28), "\xDA" + std::string(26, '\xC4') + "\xBF");
  for (int row = 12; row <= 16; ++row) {
    EXPECT_EQ(kit::KitView().screen.at(52, row).ch, 179);
    EXPECT_EQ(kit::KitView().screen.at(79, row).ch, 179);
  }
  EXPECT_EQ(ScreenText(52, 17, 28), "\xC0" + std::string(26, '\xC4') + "\xD9");
  EXPECT_EQ(ScreenAttr(52, 11), Attr(7, 0));
  // Grid rows hold only the entries.
  EXPECT_EQ(ScreenText(55, 15, 20), std::string(20, ' '));
  // All three entries fit on row 14, at columns 59, 64 and 69, so the other two grid rows stay
  // empty.
  EXPECT_EQ(ScreenText(55, 16, 20), std::string(20, ' '));
  // Left as start-up left them: column 51, rows 2, 21, 22, the rest of rows 1 and 23, the status rows.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(kit::KitView().screen.at(51, row).ch, ' ') << row;
  for (int row : {2, 21, 22, 24, 25}) EXPECT_EQ(ScreenText(1, row, 80), std::string(80, ' ')) << row;
  // The title ends in column 30 (18 + 13 - 1), which leaves 50 blank cells up to column 80.
  EXPECT_EQ(ScreenText(31, 1, 50), std::string(50, ' '));
  EXPECT_EQ(ScreenText(41, 23, 40), std::string(40, ' '));
}

TEST_F(BillScreen, LongestNamesStayOnTheirRows) {
  SetSystemName(std::string(30, 'S'));
  DoorUserName = std::string(35, 'N');
  // The lowest int, written as a subtraction because 2147483648 itself doesn't fit in an int. With
  // its sign it takes 11 characters, the longest count possible.
  DoorTimesCalled = -2147483647 - 1;
  Draw();
  EXPECT_EQ(ScreenText(18, 1, 30), std::string(30, 'S'));
  // The 30 characters from column 18 end in column 47; the cell after them must still be blank.
  EXPECT_EQ(kit::KitView().screen.at(48, 1).ch, ' ');
  EXPECT_EQ(ScreenText(3, 8, 35), std::string(35, 'N'));
  EXPECT_EQ(kit::KitView().screen.at(38, 8).ch, kBlock);
  const std::string calls = "U heeft " + std::string(30, 'S') + " al -2147483648 keer gebeld";
  EXPECT_EQ(ScreenText(3, 23, static_cast<int>(calls.size())), calls);
  // 8 + 30 + 4 + 11 + 12 = 65 characters from column 3, so the last one stands in column 67.
  EXPECT_EQ(kit::KitView().screen.at(67, 23).ch, 'd');  // the longest calls line ends in column 67
  EXPECT_EQ(kit::KitView().screen.at(68, 23).ch, ' ');
}

// With no seconds the time keeps its second colon and the sheet's block follows at once. An area
// without a record leaves the grid empty under its heading, and a count of zero is still printed.
TEST_F(BillScreen, MissingLoginSecondsAndUnknownArea) {
  CallContext.loginSeconds = "";
  CallContext.callerAreaCode = "0599";  // no record
  DoorTimesCalled = 0;
  Draw();
  EXPECT_EQ(ScreenText(20, 15, 6), "14:05:");
  EXPECT_EQ(kit::KitView().screen.at(26, 15).ch, kBlock);
  for (int row = 14; row <= 16; ++row) EXPECT_EQ(ScreenText(55, row, 20), std::string(20, ' ')) << row;
  EXPECT_EQ(ScreenText(56, 12, 19), "  Lokale Netnummers");
  EXPECT_EQ(ScreenText(28, 23, 2), "0 ");
}

// A terminal would obey these bytes: ESC [ 2 J clears the screen and 07 rings the bell. In a name
// they must be stored as plain cells, or the caller's own data could wipe or shift the bill.
TEST_F(BillScreen, ControlCharactersInCallerTextsKeepTheLayout) {
  DoorUserName = std::string("Rir\x1b[2J\x07\x16\x19\x0c", 10);
  Draw();
  // Every byte takes its one cell: the name covers columns 3 to 12 and the blocks stand after it.
  EXPECT_EQ(ScreenText(3, 8, 10), std::string("Rir\x1b[2J\x07\x16\x19\x0c", 10));
  EXPECT_EQ(kit::KitView().screen.at(13, 8).ch, kBlock);
}

}  // namespace
