// Start-up: the RA directory, CONFIG.RA, the date text, the phone number, and the whole gathering with its
// failures.
#include "door/call_context.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "kit/bbsfiles/config_ra.h"
#include "kit/session/door.h"
#include "kit/session/kit_view.h"
#include "state/program_state.h"
#include "support/area_code_files.h"
#include "support/program_test.h"
#include "support/ra_files.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using test::ExitCodeOf;
using test::ScopedEnv;

using CallContextTest = test::ProgramTest;

// The value is first cut to 80 characters, and a backslash follows if the text does not end in one
// and there is still room. So 79 characters become 80 with the backslash, while 80 characters stay
// as they are and the directory ends without one. Unset and empty both give the backslash alone.
TEST_F(CallContextTest, ConfigurationDirectoryFromRA) {
  const std::string seventyNine(79, 'd');
  const std::string eighty(80, 'd');
  struct Case {
    std::optional<std::string> ra;
    std::string directory;
  } cases[] = {
      {"C:\\RA", "C:\\RA\\"},
      {"C:\\RA\\", "C:\\RA\\"},
      {"/srv/bbs/ra", "/srv/bbs/ra\\"},
      {"", "\\"},
      {std::nullopt, "\\"},
      {seventyNine, seventyNine + "\\"},
      {eighty, eighty},         // no room for the backslash
      {eighty + "\\", eighty},  // cut to 80 first
      {seventyNine + "\\" + "more", seventyNine + "\\"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop, so that the variable holds for a single case; std::nullopt stands
    // for a variable that is not set.
    ScopedEnv ra("RA", c.ra);
    ReadConfigDirectory();
    EXPECT_EQ(CallContext.configDirectory.view(), c.directory) << c.ra.value_or("(unset)");
  }
}

// A record is 6331 bytes, so 12662 bytes are two and the second one counts. 6400 bytes are one
// record and 69 bytes more: that ends with 100 and does not fall back to the whole record in
// front.
TEST_F(CallContextTest, TheConfigRecordIsTheLastWholeRecordOfCONFIGRA) {
  test::TempDir dir;
  ScopedEnv ra("RA", dir.path());
  test::ConfigRa first, second;
  first.systemName = "First";
  second.systemName = "Second";
  const test::Bytes one = first.Build();
  test::Bytes two = one;
  const test::Bytes secondRecord = second.Build();
  two.insert(two.end(), secondRecord.begin(), secondRecord.end());
  test::Bytes odd = one;
  odd.resize(6400, 0x55);

  struct Case {
    const char* what;
    // The cases point at the byte vectors above, which must stay unchanged and alive until the
    // loop is done.
    const test::Bytes* contents;  // nullptr: no file
    std::optional<int> exitCode;
    const test::Bytes* record;
  } cases[] = {
      {"6331 bytes", &one, std::nullopt, &one},
      {"12662 bytes", &two, std::nullopt, &secondRecord},
      {"6400 bytes", &odd, 100, nullptr},
      {"missing", nullptr, 103, nullptr},
  };
  for (const Case& c : cases) {
    // Without this the "missing" case would still find the file of the case before it. Removing a
    // file that is not there is no error, so the first pass needs no exception.
    std::filesystem::remove(dir.File("CONFIG.RA"));
    if (c.contents != nullptr)
      dir.Write("CONFIG.RA", *c.contents);  // found as config.ra: names are case-free
    // CallContext and the last run-time error outlive a case. Both are cleared before the reading,
    // so that neither the values nor the error number of an earlier case can satisfy the checks
    // below.
    ResetProgramState();
    dos::ClearRunTimeError();
    ReadConfigDirectory();
    EXPECT_EQ(ExitCodeOf(ReadConfigRecord), c.exitCode) << c.what;
    // A successful read must leave the number at 0, which is what value_or gives for a case
    // without an exit code.
    EXPECT_EQ(dos::LastRunTimeError().number, c.exitCode.value_or(0)) << c.what;
    if (c.record != nullptr) {
      // The expected texts come from the kit's own reader of the same bytes, so the door and the
      // kit must agree on where the fields lie.
      const kit::ConfigRaFields fields = kit::ReadConfigRa(*c.record);
      EXPECT_EQ(CallContext.systemName.view(), fields.systemName) << c.what;
      EXPECT_EQ(CallContext.logPath.view(), fields.logPath) << c.what;
    }
  }
}

// A length byte larger than its slot gives the slot alone: the bytes behind it belong to other fields.
TEST_F(CallContextTest, ATextOfCONFIGRAWhoseLengthByteExceedsItsSlotIsTheSlotOnly) {
  test::TempDir dir;
  ScopedEnv ra("RA", dir.path());
  test::Bytes record = test::ConfigRa{}.Build();
  // The name's slot holds 30 characters, so an X in the result would show a read past it. The 130
  // characters written here end before offset 1410, and so leave the log path's slot alone.
  test::PutPascalWithLength(record, 1258, 255, std::string(30, 'S') + std::string(100, 'X'));
  test::PutPascalWithLength(record, 1410, 200, std::string(60, 'L') + "XXXX");
  dir.Write("CONFIG.RA", record);
  ReadConfigDirectory();
  ASSERT_EQ(ExitCodeOf(ReadConfigRecord), std::nullopt);
  EXPECT_EQ(CallContext.systemName.view(), std::string(30, 'S'));
  EXPECT_EQ(CallContext.logPath.view(), std::string(60, 'L'));
}

// Day and month are filled up with a zero to two digits: 5 March 1998 gives "05-03-1998". The
// separate day and month texts have the same two-digit form at this point.
TEST_F(CallContextTest, DateTextIsDayMonthYear) {
  struct Case {
    int year, month, day;
    const char* text;
  } cases[] = {{1998, 3, 5, "05-03-1998"},
               {1998, 12, 28, "28-12-1998"},
               {2026, 1, 31, "31-01-2026"},
               {1999, 10, 9, "09-10-1999"}};
  for (const Case& c : cases) {
    SetClock(c.year, c.month, c.day, 23, 59, 59);
    BuildDateText();
    EXPECT_EQ(CallContext.dateText.view(), c.text);
    EXPECT_EQ(CallContext.dayText.size(), 2u);
    EXPECT_EQ(CallContext.monthText.size(), 2u);
  }
}

// The code is what stands before a hyphen in the fourth or fifth place, and the fourth wins where
// both are hyphens ("020--1234" gives "020"). Hyphens further forward do not count: "06-1-2345" is
// cut at its fifth character and gives "06-1". The characters need not be digits, and without a
// hyphen in either place the code is empty.
TEST_F(CallContextTest, CallerAreaCodeFromThePhoneNumber) {
  struct Case {
    const char* phone;
    const char* code;
  } cases[] = {{"020-1234567", "020"}, {"0111-123456", "0111"}, {"020--1234", "020"},
               {"06-12345678", ""},    {"0201234567", ""},      {"", ""},
               {"020-", "020"},        {"0111-", "0111"},       {"020", ""},
               {"-020-123", "-020"},   {"0 20-123", "0 20"},    {"06-1-2345", "06-1"}};
  for (const Case& c : cases) {
    DoorDataPhone = c.phone;
    // Nothing is reset between the cases, so a number without a code must also clear the code that
    // the case before left.
    TakeCallerAreaCode();
    EXPECT_EQ(CallContext.callerAreaCode.view(), c.code) << c.phone;
  }
}

// A whole installation: the door's directory with bkzoemer.ctl and bkzoemer.dat, the BBS's directory
// with CONFIG.RA naming its log, and the caller as the door kit has read him.
class GatherTest : public test::ProgramTest {
 protected:
  // The parts belong together: the log line bears the caller's name, the clock's date and the
  // minute of DoorLoginTime, and adds the seconds, 37, which the login time lacks.
  // FailuresEndTheProgramWithTheirErrorNumbers calls this again for each case, so every file that
  // a case removes or spoils has to be written here.
  void SetUp() override {
    ProgramTest::SetUp();
    DoorProgramDir = dir_.MakeDir("door") + "/";
    dir_.Write("door/bkzoemer.ctl", "020\r\n");
    dir_.Write("door/bkzoemer.dat", test::BuildAreaCodeTable({{10, {10, 20}}, {20, {20, 23, 75}}}));
    config_.systemName = "De Zoemer BBS";
    config_.logPath = dir_.File("ra/RA.LOG");
    dir_.Write("ra/CONFIG.RA", config_.Build());
    dir_.Write("ra/RA.LOG", "+ 05-Mar 14:05:37  Rir de Zezez (Amsterdam)\r\n");
    DoorUserName = "Rir de Zezez";
    DoorLoginTime = "14:05";
    DoorDataPhone = "020-1234567";
    SetClock(1998, 3, 5, 14, 6, 12);
  }

  // The order matters: ra_ is built from dir_.path(), and members are initialised in the order of
  // their declaration. They are destroyed in reverse, so the variable's guard goes before the
  // directory.
  test::TempDir dir_;
  test::ConfigRa config_;
  ScopedEnv ra_{"RA", dir_.path() + "/ra"};
};

TEST_F(GatherTest, FillsTheCallContextAndTheFirstValues) {
  // Colours that differ from the defaults show what the blanking of the grid takes over: the
  // foreground 14 stays, the background 1 becomes 0.
  DoorTextColor(14);
  DoorTextBackground(1);
  ASSERT_EQ(ExitCodeOf(GatherCallContext), std::nullopt);
  const CallContextRecord& cc = CallContext;
  EXPECT_EQ(cc.configDirectory.view(), dir_.path() + "/ra\\");
  EXPECT_EQ(cc.ownAreaCode.view(), "020");
  EXPECT_EQ(cc.systemName.view(), config_.systemName);
  EXPECT_EQ(cc.logPath.view(), config_.logPath);
  EXPECT_EQ(cc.userName.view(), "RIR DE ZEZEZ");
  EXPECT_EQ(cc.loginSeconds.view(), "37");
  EXPECT_EQ(cc.dateText.view(), "05-03-1998");
  EXPECT_EQ(cc.callerAreaCode.view(), "020");
  // The area codes are those of the table's row for 20, written with three digits: 20, 23 and 75
  // become "020", "023" and "075".
  EXPECT_EQ(LocalAreaCodes[0].view(), "020");
  EXPECT_EQ(LocalAreaCodes[1].view(), "023");
  EXPECT_EQ(LocalAreaCodes[2].view(), "075");
  EXPECT_EQ(CallZone, 1);
  EXPECT_EQ(TariffPeriod, 1);
  // The first tick is counted during the gathering itself, and the meter remembers the clock's
  // time and the count that go with it.
  EXPECT_EQ(TickCount, 1);
  EXPECT_EQ(PriceText.view(), "0,17");
  EXPECT_EQ(MeterRemembered.hour, 14);
  EXPECT_EQ(MeterRemembered.minute, 6);
  EXPECT_EQ(MeterRemembered.second, 12);
  EXPECT_EQ(MeterRemembered.tickCount, 1);
  // The tariff run leaves the plain texts of the date.
  EXPECT_EQ(cc.dayText.view(), "5");
  // Nothing is written but the blanked grid rows.
  for (int row = 1; row <= 23; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const bool blanked = row >= 14 && row <= 16 && col >= 55 && col <= 74;
      const kit::Cell expected = blanked ? kit::Cell{' ', kit::MakeAttr(14, 0)} : kit::Cell{};
      // ASSERT stops at the first wrong cell; otherwise a shifted screen could report up to 1840
      // of them.
      ASSERT_EQ(kit::KitView().screen.at(col, row), expected) << col << "," << row;
    }
  }
}

// The local codes follow the caller's row, not the door's own code: 010 brings 010 and 020. The
// own code 050 is not among them, hence zone 2. A log without a fitting line is no failure; only
// the seconds stay empty. The control file may end its line with a bare line feed.
TEST_F(GatherTest, AnInterlocalCallerAndALogWithoutHisLine) {
  DoorDataPhone = "010-7654321";
  dir_.Write("door/bkzoemer.ctl", "050\n");
  dir_.Write("ra/RA.LOG", "+ 04-Mar 14:05:37  Someone Else\n");
  ASSERT_EQ(ExitCodeOf(GatherCallContext), std::nullopt);
  EXPECT_EQ(CallContext.ownAreaCode.view(), "050");
  EXPECT_EQ(CallContext.callerAreaCode.view(), "010");
  EXPECT_EQ(LocalAreaCodes[1].view(), "020");
  EXPECT_EQ(CallZone, 2);
  EXPECT_TRUE(CallContext.loginSeconds.empty());
}

// The number tells the kind of file: 2 for a missing control file or log, 103 for a missing
// CONFIG.RA or bkzoemer.dat, 100 for a record that is not whole. With both bkzoemer.ctl and
// CONFIG.RA gone the result is 2, so the control file has to be read first.
TEST_F(GatherTest, FailuresEndTheProgramWithTheirErrorNumbers) {
  struct Case {
    const char* what;
    std::function<void()> breakIt;
    int exitCode;
  } cases[] = {
      {"missing bkzoemer.ctl", [&] { std::filesystem::remove(dir_.File("door/bkzoemer.ctl")); }, 2},
      {"missing bkzoemer.ctl and CONFIG.RA",
       [&] {
         std::filesystem::remove(dir_.File("door/bkzoemer.ctl"));
         std::filesystem::remove(dir_.File("ra/CONFIG.RA"));
       },
       2},
      {"missing CONFIG.RA", [&] { std::filesystem::remove(dir_.File("ra/CONFIG.RA")); }, 103},
      {"CONFIG.RA of 6400 bytes",
       [&] {
         test::Bytes bytes = config_.Build();
         bytes.resize(6400);
         dir_.Write("ra/CONFIG.RA", bytes);
       },
       100},
      {"missing log", [&] { std::filesystem::remove(dir_.File("ra/RA.LOG")); }, 2},
      {"missing bkzoemer.dat", [&] { std::filesystem::remove(dir_.File("door/bkzoemer.dat")); }, 103},
      {"short record in bkzoemer.dat", [&] { dir_.Write("door/bkzoemer.dat", std::string(51, '\0')); }, 100},
  };
  for (const Case& c : cases) {
    // Puts the whole installation back. Without it the control file removed by the first case
    // would stay away, and every later case would end with 2.
    SetUp();
    c.breakIt();
    EXPECT_EQ(ExitCodeOf(GatherCallContext), c.exitCode) << c.what;
    EXPECT_EQ(dos::LastRunTimeError().number, c.exitCode) << c.what;
  }
}

TEST_F(GatherTest, AMissingControlFileEndsBeforeAnythingIsShown) {
  std::filesystem::remove(dir_.File("door/bkzoemer.ctl"));
  // A copy, not a reference, since it has to keep the screen as it was before the call.
  kit::ScreenBuffer before = kit::KitView().screen;
  EXPECT_EQ(ExitCodeOf(GatherCallContext), 2);
  EXPECT_EQ(kit::KitView().screen, before);
}

}  // namespace
