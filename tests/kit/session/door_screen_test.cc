// The kit's screen model and the program's rows: while the status line shows, rows 24 and 25 are the
// kit's, so a move below row 23 lands on row 23 and a write runs on only as far as the end of row 23.
#include <gtest/gtest.h>

#include <string>

#include "kit/session/door.h"
#include "kit/session/kit_view.h"
#include "support/sim_door.h"

namespace {

using kit::KitView;
using test::ScreenText;

TEST(DoorScreen, MovesBelowTheProgramRowsLandOnItsLastRow) {
  struct Case {
    bool statusShown;
    int row;
    int expectedRow;
  };
  const Case cases[] = {
      {true, 23, 23},  {true, 24, 23},  {true, 25, 23},  {true, 99, 23},
      {false, 24, 24}, {false, 25, 25}, {false, 99, 25}, {true, 0, 1},
  };
  for (const Case& c : cases) {
    test::SimDoor door;
    ASSERT_EQ(door.WriteAndStart(), std::nullopt);
    if (c.statusShown) DoorStatusLine(1);
    DoorGotoXY(5, c.row);
    DoorOutput("x");
    EXPECT_EQ(KitView().screen.at(5, c.expectedRow).ch, 'x') << c.statusShown << " row " << c.row;
  }
}

TEST(DoorScreen, AWriteWrapsAtColumn80AndStopsAtTheEndOfRow23) {
  test::SimDoor door;
  ASSERT_EQ(door.WriteAndStart(), std::nullopt);
  DoorStatusLine(1);
  DoorStatusFrozen = true;
  DoorClrScr();
  DoorGotoXY(71, 22);
  DoorOutput(std::string(200, 'L'));
  EXPECT_EQ(ScreenText(1, 22, 80), std::string(70, ' ') + std::string(10, 'L'));
  EXPECT_EQ(ScreenText(1, 23, 80), std::string(80, 'L'));
  EXPECT_EQ(ScreenText(1, 24, 80), std::string(80, ' '));
  EXPECT_EQ(ScreenText(1, 25, 80), std::string(80, ' '));
  EXPECT_EQ(ScreenText(1, 1, 80), std::string(80, ' '));  // nothing scrolled or wrapped to the top
  // The cursor stays on row 23: a later write still lands there.
  DoorGotoXY(1, 25);
  DoorOutput("end");
  EXPECT_EQ(ScreenText(1, 23, 4), "endL");
}

}  // namespace
