// The menu and what its choices leave behind: the area-code change, the prices screen, quitting.
#include "door/menu.h"

#include <gtest/gtest.h>

#include "dos/run_time_error.h"
#include "kit/session/door.h"
#include "kit/session/kit_view.h"
#include "screens/bill_screen.h"
#include "state/program_state.h"
#include "support/area_code_files.h"
#include "support/recording_renderer.h"
#include "support/sim_door.h"

namespace {

using test::ScreenText;

// Starts a door on the simulated platform and draws the bill, so that each test runs the menu on a
// filled screen. The menu reads program-wide state, so SetUp sets the login time and both area
// codes again for each test.
class Menu : public ::testing::Test {
 protected:
  void SetUp() override {
    // The codes are numbers here and gain a leading zero on screen: 294 shows as 0294. Area 020
    // has four local codes, one more than fits on a grid row, so its list runs on to row 15.
    door_.dat = test::AreaCodeDat({{20, {20, 23, 75, 294}}, {10, {10, 15}}, {30, {30}}});
    ASSERT_EQ(door_.WriteAndStart(), std::nullopt);
    DoorLoginTime = "14:05";
    CallContext.loginSeconds = "37";
    CallContext.ownAreaCode = "020";
    CallContext.callerAreaCode = "020";
    DoorStatusLine(1);
    DoorStatusFrozen = true;
    DoorClrScr();
    DrawBillScreen();
  }
  // The caller types `keys` now.
  void Type(const std::string& keys) { door_.platform->CallerSendsAt(door_.platform->Now(), keys); }
  // Runs the menu; the exit code when it ended the program.
  static std::optional<int> Run() { return test::ExitCodeOf(RunMenu); }

  test::SimDoor door_;
};

TEST_F(Menu, QuitInEitherCaseEndsWithExitCodeFour) {
  // Both keys go to the same door: the exit ends only RunMenu, and Run hands back its code.
  for (const char* key : {"Q", "q"}) {
    Type(key);
    EXPECT_EQ(Run(), 4) << key;
    // The high four bits are the background: 0x20, the panel's black on green, would give 2 here,
    // and black gives 0.
    EXPECT_EQ(DoorTextAttr >> 4, 0);
  }
}

TEST_F(Menu, AKeyOutsideTheMenuIsTakenAndTheMenuReturnsAtOnceWritingNothing) {
  test::RecordingRenderer& rec = test::RecordCallerOutput();
  for (const char* key : {"X", "5", "\r", "\x1b[A", " ", "z"}) {
    SCOPED_TRACE(key);
    Type(key);
    EXPECT_EQ(Run(), std::nullopt);
    EXPECT_TRUE(rec.Writes().empty());
    // A key left in the queue would be taken as the menu choice of the next pass.
    EXPECT_FALSE(DoorKeyWaiting()) << "the key, or the scan code of a cursor key, was left waiting";
  }
}

TEST_F(Menu, ChangeAreaCodeInEitherCase) {
  for (const char* key : {"N", "n"}) {
    SCOPED_TRACE(key);
    // The first pass leaves 010 behind; without this the second would pass even if n did nothing.
    CallContext.callerAreaCode = "020";
    Type(std::string(key) + "010\r");
    EXPECT_EQ(Run(), std::nullopt);
    EXPECT_EQ(CallContext.callerAreaCode.view(), "010");
    EXPECT_EQ(ScreenText(7, 22, 37), std::string(37, ' '));  // prompt and field removed
    EXPECT_EQ(ScreenText(56, 12, 19), "  Lokale Netnummers");
    EXPECT_EQ(ScreenText(55, 14, 20), "    010  015        ");
    // Area 010 has two local codes, which fill one row, so nothing of a longer list may stand on
    // row 15.
    EXPECT_EQ(ScreenText(55, 15, 20), std::string(20, ' '));
    EXPECT_EQ(CallZone, 2);  // 020 is not local to 010
    EXPECT_EQ(DoorTextAttr, 0x20);
  }
}

TEST_F(Menu, AreaWithoutARecordGivesAnEmptyGrid) {
  // The file has no record for 599, so no code is local to it: the heading stays and the zone is
  // 2.
  Type("N0599\r");
  Run();
  for (int row = 14; row <= 16; ++row) EXPECT_EQ(ScreenText(55, row, 20), std::string(20, ' ')) << row;
  EXPECT_EQ(ScreenText(56, 12, 19), "  Lokale Netnummers");
  EXPECT_EQ(CallZone, 2);
}

TEST_F(Menu, AreaCodeChangeTakesOnlyDigits) {
  test::RecordingRenderer& rec = test::RecordCallerOutput();
  Type("N0a3-0;\r");
  Run();
  EXPECT_EQ(CallContext.callerAreaCode.view(), "030");
  EXPECT_EQ(rec.bells, 3);  // a, - and ; each sound the bell and change nothing
  EXPECT_EQ(CallZone, 2);
  EXPECT_EQ(ScreenText(59, 14, 3), "030");
}

TEST_F(Menu, PromptShowsTheCurrentCodeInItsField) {
  Type("N");
  test::RecordingRenderer& rec = test::RecordCallerOutput();
  Type("\r");
  Run();
  // While the edit waited, row 22 held the prompt and the field with the current code.
  bool sawPrompt = false;
  // The prompt is gone once the menu returns, so it is looked for in the recorded screens. Columns
  // 7 to 40 are 34 characters: 30 of prompt, then the code and a blank.
  for (const kit::ScreenBuffer& screen : rec.renders) {
    std::string row;
    for (int col = 7; col <= 40; ++col) row += static_cast<char>(screen.at(col, 22).ch);
    if (row == "Wat is het nieuwe netnummer : 020 ") sawPrompt = true;
  }
  EXPECT_TRUE(sawPrompt);
  EXPECT_EQ(CallContext.callerAreaCode.view(), "020");  // Enter at once keeps the shown value
}

TEST_F(Menu, PricesInEitherCaseAndAnyKeyClosesThem) {
  // N and Q are menu choices themselves: a Q that got past the box to the menu would give exit
  // code 4 instead of none.
  for (const char* keys : {"PN", "pQ", "P\r", "P\x1b[B"}) {
    SCOPED_TRACE(keys);
    // Something the price box covers, to see that the panel is drawn again in full.
    DoorGotoXY(52, 21);
    DoorOutput("leftover");
    test::RecordingRenderer& rec = test::RecordCallerOutput();
    Type(keys);
    EXPECT_EQ(Run(), std::nullopt);  // the key that closed the box did not reach the menu
    bool sawBox = false;
    for (const kit::ScreenBuffer& screen : rec.renders) {
      std::string title;
      for (int col = 53; col < 53 + 26; ++col) title += static_cast<char>(screen.at(col, 12).ch);
      if (title == "De prijzen van PTT Telecom") sawBox = true;
    }
    EXPECT_TRUE(sawBox);
    EXPECT_EQ(ScreenText(56, 12, 19), "  Lokale Netnummers");
    EXPECT_EQ(ScreenText(55, 14, 20), "    020  023  075   ");
    EXPECT_EQ(ScreenText(55, 15, 20), "    0294            ");
    EXPECT_EQ(ScreenText(55, 18, 22), "<N> Verander netnummer");
    // Columns 52 to 79 are the box's full width and 21 and 22 its lowest rows, so both its border
    // and the leftover text must be gone.
    EXPECT_EQ(ScreenText(52, 21, 28), std::string(28, ' '));
    EXPECT_EQ(ScreenText(52, 22, 28), std::string(28, ' '));
    EXPECT_EQ(ScreenText(52, 17, 1), "\xC0");
    EXPECT_EQ(DoorTextAttr, 0x20);
  }
}

TEST_F(Menu, PriceBoxLines) {
  test::RecordingRenderer& rec = test::RecordCallerOutput();
  Type("Px");
  Run();
  ASSERT_FALSE(rec.renders.empty());
  const kit::ScreenBuffer* box = nullptr;
  for (const kit::ScreenBuffer& screen : rec.renders) {
    // Keeps the last screen with the box's title; the panel's own heading has a blank in this
    // column. The pointer refers into the recorder's list, so nothing may be rendered while it is
    // in use.
    if (screen.at(53, 12).ch == 'D') box = &screen;
  }
  ASSERT_NE(box, nullptr);
  auto text = [box](int row) {
    std::string t;
    for (int col = 52; col <= 79; ++col) t += static_cast<char>(box->at(col, row).ch);
    return t;
  };
  EXPECT_EQ(text(11), "\xDA" + std::string(26, '\xC4') + "\xBF");
  EXPECT_EQ(text(14), "\xB3  van ma-vr  8 - 18 uur   \xB3");
  // Each tick costs 17 ct, and the cheap hours double its length: 47 to 94 seconds interlocal, 150
  // to 300 local.
  EXPECT_EQ(text(15), "\xB3 interl : 17 ct / 47 sec  \xB3");
  EXPECT_EQ(text(16), "\xB3 lokaal : 17 ct /150 sec  \xB3");
  EXPECT_EQ(text(18), "\xB3 weekend en ma-vr 18-8 uur\xB3");
  EXPECT_EQ(text(19), "\xB3 interl : 17 ct / 94 sec  \xB3");
  EXPECT_EQ(text(20), "\xB3 lokaal : 17 ct /300 sec  \xB3");
  EXPECT_EQ(text(22), "\xC0" + std::string(26, '\xC4') + "\xD9");
  EXPECT_EQ(box->at(53, 12).attr, 0x0A);
  EXPECT_EQ(box->at(53, 14).attr, 0x0C);
  EXPECT_EQ(box->at(53, 15).attr, 0x0B);
}

}  // namespace
