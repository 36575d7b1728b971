// The area-code files, the nine local area codes, their grid on the screen and the zone.
#include "areacodes/area_code_table.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/session/door.h"
#include "kit/session/kit_view.h"
#include "layout/bill_writes.h"
#include "state/program_state.h"
#include "support/area_code_files.h"
#include "support/program_test.h"
#include "support/ra_files.h"
#include "support/temp_dir.h"

namespace {

using test::AreaCodeEntry;
using test::BuildAreaCodeTable;
using test::ExitCodeOf;

std::array<std::string, 9> Codes() {
  std::array<std::string, 9> codes;
  for (int k = 0; k < 9; ++k) codes[k] = LocalAreaCodes[k].str();
  return codes;
}

TEST(LocalAreaCodeRecord, DecodesLittleEndianFieldsAndIgnoresTheUnusedBytes) {
  const std::vector<std::uint8_t> bytes =
      BuildAreaCodeTable({{0x01020304, {20, -1, 0, 111, 0x7FFFFFFF, INT_MIN, 7, 8, 1234}}}, 0xFF);
  ASSERT_EQ(bytes.size(), 52u);
  EXPECT_EQ(bytes[0], 0x04);
  EXPECT_EQ(bytes[3], 0x01);
  const LocalAreaCodeRecord record = LocalAreaCodeRecord::Decode(bytes.data());
  EXPECT_EQ(record.AreaCode, 0x01020304);
  const std::int32_t expected[9] = {20, -1, 0, 111, 0x7FFFFFFF, INT_MIN, 7, 8, 1234};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(record.LocalCodes[k], expected[k]) << k;
}

TEST(LocalAreaCodeRecord, EncodesTheSameBytesWithZerosInTheUnusedPlaces) {
  LocalAreaCodeRecord record;
  record.AreaCode = 20;
  for (int k = 0; k < 9; ++k) record.LocalCodes[k] = 10 * (k + 1) - 5 * k * k;
  std::vector<std::uint8_t> encoded(52, 0xEE);
  record.Encode(encoded.data());
  AreaCodeEntry entry{20, {}};
  for (int k = 0; k < 9; ++k) entry.localCodes[k] = record.LocalCodes[k];
  EXPECT_EQ(encoded, BuildAreaCodeTable({entry}, 0x00));
}

TEST(CodeText, PutsTheLeadingZeroInFrontAndKeepsFourCharacters) {
  struct Case {
    std::int32_t code;
    const char* text;
  } cases[] = {{20, "020"}, {111, "0111"}, {0, "00"},       {1234, "0123"},    {7, "07"},
               {10, "010"}, {-5, "0-5"},   {99999, "0999"}, {INT_MIN, "0-21"}, {INT_MAX, "0214"}};
  for (const Case& c : cases) EXPECT_EQ(CodeText(c.code), c.text) << c.code;
}

class AreaCodeFilesTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    DoorProgramDir = dir_.path() + "/";
  }
  void WriteControl(std::string_view bytes) { dir_.Write("bkzoemer.ctl", bytes); }
  void WriteTable(const std::vector<std::uint8_t>& bytes) { dir_.Write("bkzoemer.dat", bytes); }
  // Runs LoadLocalAreaCodes for a caller's and own area code.
  void Load(std::string_view caller, std::string_view own) {
    CallContext.callerAreaCode = caller;
    CallContext.ownAreaCode = own;
    LoadLocalAreaCodes();
  }

  test::TempDir dir_;
};

TEST_F(AreaCodeFilesTest, OwnAreaCodeIsTheStartOfTheFirstLine) {
  struct Case {
    std::string file;
    std::string code;
  } cases[] = {
      {"020\r\n", "020"},
      {"020\n", "020"},
      {"020\r", "020"},
      {"020", "020"},
      {"0111\r\n050\r\n", "0111"},
      {"01111\r\n", "0111"},
      {"", ""},
      {"\r\n020\r\n", ""},
      {"\n020\n", ""},
      {"02\x1a"
       "0\r\n",
       "02"},
      {"\x1a"
       "020",
       ""},
      {"020 \r\n", "020 "},
      {"2\t\r\n", "2\t"},
      {std::string("0\0"
                   "2",
                   3),
       std::string("0\0"
                   "2",
                   3)},
  };
  for (const Case& c : cases) {
    WriteControl(c.file);
    CallContext.ownAreaCode = "junk";
    ASSERT_EQ(ExitCodeOf(ReadOwnAreaCode), std::nullopt);
    EXPECT_EQ(CallContext.ownAreaCode.view(), c.code) << testing::PrintToString(c.file);
  }
}

TEST_F(AreaCodeFilesTest, AMissingControlFileEndsTheProgramWithError2) {
  EXPECT_EQ(ExitCodeOf(ReadOwnAreaCode), 2);
  EXPECT_EQ(dos::LastRunTimeError().number, 2);
  EXPECT_NE(dos::LastRunTimeError().place.find("bkzoemer.ctl"), std::string::npos);
}

TEST_F(AreaCodeFilesTest, AControlFileInAMissingDirectoryEndsTheProgramWithError3) {
  DoorProgramDir = dir_.path() + "/gone/";
  EXPECT_EQ(ExitCodeOf(ReadOwnAreaCode), 3);
}

TEST_F(AreaCodeFilesTest, TheCallerAreaCodeMustEqualTheCodeTextOfTheRecord) {
  WriteTable(BuildAreaCodeTable({{1234, {10}}, {20, {20, 23, 0, 0, 0, 0, 0, 0, 299}}}));
  struct Case {
    std::string caller;
    bool found;
  } cases[] = {{"020", true},  {"20", false},  {"0020", false}, {"020 ", false},
               {"0123", true}, {"123", false}, {"", false}};
  for (const Case& c : cases) {
    Load(c.caller, "999");
    EXPECT_EQ(!LocalAreaCodes[0].empty(), c.found) << "caller " << c.caller;
  }
  Load("020", "999");
  EXPECT_EQ(Codes(), (std::array<std::string, 9>{"020", "023", "", "", "", "", "", "", "0299"}));
  Load("0123", "999");
  EXPECT_EQ(Codes(), (std::array<std::string, 9>{"010", "", "", "", "", "", "", "", ""}));
}

TEST_F(AreaCodeFilesTest, TheFirstRecordOfAnAreaCodeCountsAndLaterRecordsAreNotRead) {
  std::vector<std::uint8_t> table = BuildAreaCodeTable({{20, {20, 23}}, {20, {70, 71}}});
  table.resize(table.size() + 10, 0);  // a short record after the match does no harm
  WriteTable(table);
  Load("020", "020");
  EXPECT_EQ(LocalAreaCodes[0].view(), "020");
  EXPECT_EQ(LocalAreaCodes[1].view(), "023");
  EXPECT_EQ(CallZone, 1);
}

TEST_F(AreaCodeFilesTest, TheZoneIsLocalWhenTheOwnCodeIsAmongTheNineEntries) {
  WriteTable(BuildAreaCodeTable({{20, {20, 23, 75, 0, 0, 0, 0, 0, 0}},
                                 {50, {50, 0, 0, 0, 0, 0, 0, 0, 0}},
                                 {10, {10, 11, 12, 13, 14, 15, 16, 17, 18}}}));
  struct Case {
    std::string caller, own;
    int zone;
    std::string ownAfter;
  } cases[] = {
      {"020", "020", 1, "020"},   // found, own code is entry 1
      {"020", "075", 1, "075"},   // found, own code is entry 3
      {"020", "050", 2, "050"},   // found, own code not among the entries
      {"020", "020 ", 1, "020"},  // a space as fourth character is dropped
      {"020", "20  ", 2, "20 "},  // only the fourth character is looked at
      {"020", "", 1, ""},         // an empty own code equals an empty entry
      {"010", "", 2, ""},         // all nine entries filled: no empty one
      {"030", "020", 2, "020"},   // no record: all entries empty
      {"030", "", 1, ""},         // no record, empty own code
      {"", "050", 2, "050"},      // no caller's code
      {"050", "00", 2, "00"},     // zero entries are made empty, not kept as "00"
  };
  for (const Case& c : cases) {
    Load(c.caller, c.own);
    EXPECT_EQ(CallZone, c.zone) << "caller " << c.caller << " own '" << c.own << "'";
    EXPECT_EQ(CallContext.ownAreaCode.view(), c.ownAfter) << c.caller << " '" << c.own << "'";
  }
}

TEST_F(AreaCodeFilesTest, NoMatchLeavesAllNineEmpty) {
  WriteTable(BuildAreaCodeTable({{20, {20, 23}}, {50, {50}}}));
  Load("020", "x");
  ASSERT_FALSE(LocalAreaCodes[0].empty());
  Load("030", "x");
  EXPECT_EQ(Codes(), (std::array<std::string, 9>{}));
  EXPECT_EQ(CallZone, 2);
}

TEST_F(AreaCodeFilesTest, AnEmptyTableKeepsTheCodesItHad) {
  WriteTable({});
  LocalAreaCodes[4] = "070";
  Load("020", "070");
  EXPECT_EQ(LocalAreaCodes[4].view(), "070");
  EXPECT_EQ(CallZone, 1);
}

TEST_F(AreaCodeFilesTest, TheTableIsReadAgainOnEveryCall) {
  WriteTable(BuildAreaCodeTable({{20, {20}}}));
  Load("020", "020");
  EXPECT_EQ(CallZone, 1);
  WriteTable(BuildAreaCodeTable({{20, {23}}}));
  Load("020", "020");
  EXPECT_EQ(LocalAreaCodes[0].view(), "023");
  EXPECT_EQ(CallZone, 2);
}

TEST_F(AreaCodeFilesTest, FileErrorsEndTheProgramWithTheirNumbers) {
  // Missing: the end-of-file test finds the file not open.
  EXPECT_EQ(ExitCodeOf([&] { Load("020", "020"); }), 103);
  EXPECT_EQ(dos::LastRunTimeError().number, 103);
  EXPECT_NE(dos::LastRunTimeError().place.find("bkzoemer.dat"), std::string::npos);

  // The reader reaches a short last record before any match.
  std::vector<std::uint8_t> table = BuildAreaCodeTable({{50, {50}}, {20, {20}}});
  table.resize(52 + 51);
  WriteTable(table);
  dos::ClearRunTimeError();
  EXPECT_EQ(ExitCodeOf([&] { Load("020", "020"); }), 100);
  EXPECT_EQ(dos::LastRunTimeError().number, 100);

  // A directory in the place of the table cannot be opened as a file of records.
  std::filesystem::remove(dir_.File("bkzoemer.dat"));
  dir_.MakeDir("bkzoemer.dat");
  EXPECT_EQ(ExitCodeOf([&] { Load("020", "020"); }), 103);
}

// Rows 1 to 23 of the screen written full of `ch` in the colours `fg` on `bg`.
void FillScreen(char ch, int fg, int bg) {
  DoorTextColor(fg);
  DoorTextBackground(bg);
  for (int row = 1; row <= 23; ++row) {
    DoorGotoXY(1, row);
    DoorOutput(std::string(80, ch));
  }
}

TEST_F(AreaCodeFilesTest, BlanksTheGridRowsOnBackgroundZeroKeepingTheTextColour) {
  WriteTable(BuildAreaCodeTable({{20, {20}}}));
  FillScreen('#', 7, 1);
  DoorTextColor(11);
  DoorTextBackground(2);
  for (const char* caller : {"020", "030"}) {  // whether or not a record matches
    Load(caller, "020");
    EXPECT_EQ(DoorTextAttr, kit::MakeAttr(11, 0));
    for (int row = 1; row <= 23; ++row) {
      for (int col = 1; col <= 80; ++col) {
        const bool blanked = row >= 14 && row <= 16 && col >= 55 && col <= 74;
        const kit::Cell expected =
            blanked ? kit::Cell{' ', kit::MakeAttr(11, 0)} : kit::Cell{'#', kit::MakeAttr(7, 1)};
        ASSERT_EQ(kit::KitView().screen.at(col, row), expected) << "col " << col << " row " << row;
      }
    }
  }
}

TEST_F(AreaCodeFilesTest, TheGridShowsNoEntryOfAFormerArea) {
  WriteTable(BuildAreaCodeTable({{20, {20, 23, 24, 25, 26, 27, 28, 29, 30}}}));
  Load("020", "020");
  WriteAreaCodeGrid(LocalAreaCodes);
  EXPECT_EQ(kit::KitView().screen.at(59, 14).ch, '0');
  Load("0111", "020");
  WriteAreaCodeGrid(LocalAreaCodes);
  for (int row = 14; row <= 16; ++row) {
    for (int col = 55; col <= 74; ++col)
      EXPECT_EQ(kit::KitView().screen.at(col, row).ch, ' ') << col << "," << row;
  }
}

// The text of a screen row between two columns.
std::string RowText(int row, int from, int to) {
  std::string text;
  for (int col = from; col <= to; ++col)
    text.push_back(static_cast<char>(kit::KitView().screen.at(col, row).ch));
  return text;
}

TEST_F(AreaCodeFilesTest, WritesTheNineCodesInTheirGrid) {
  for (int k = 0; k < 9; ++k) LocalAreaCodes[k] = "0" + std::to_string(10 + k);
  LocalAreaCodes[4] = "0111";
  FillScreen('.', 7, 0);
  DoorTextColor(11);
  DoorTextBackground(0);
  WriteAreaCodeGrid(LocalAreaCodes);
  EXPECT_EQ(RowText(14, 55, 74), "....010..011..012...");
  EXPECT_EQ(RowText(15, 55, 74), "....013..0111.015...");
  EXPECT_EQ(RowText(16, 55, 74), "....016..017..018...");
  EXPECT_EQ(kit::KitView().screen.at(59, 15).attr, kit::MakeAttr(11, 0));
}

TEST_F(AreaCodeFilesTest, WritesColumnByColumnAndNothingForAnEmptyEntry) {
  LocalAreaCodes[2] = "012";  // entry 3: column 69, row 14
  LocalAreaCodes[6] = "016";  // entry 7: column 59, row 16
  FillScreen('.', 7, 0);
  WriteAreaCodeGrid(LocalAreaCodes);
  EXPECT_EQ(RowText(14, 55, 74), "..............012...");
  EXPECT_EQ(RowText(15, 55, 74), "....................");
  EXPECT_EQ(RowText(16, 55, 74), "....016.............");
  // Column 69 comes after column 59, so the cursor ends behind entry 3.
  EXPECT_EQ(kit::KitView().cursorCol, 72);
  EXPECT_EQ(kit::KitView().cursorRow, 14);
}

}  // namespace
