// DOOR.SYS read line by line: each value from its line, the writers' faults read as the files mean
// them, the same fields whatever the line ends, nothing where a line is missing or not of its form.
#include "kit/bbsfiles/door_sys.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/drop_file_text.h"

namespace {

using test::Clock;
using test::File;

using kit::DropFileFields;
using kit::TerminalType;

// The values of lines that could be confused differ, so a reader that is off by a line or takes
// the wrong one fails: the phones on 12 and 13, the names on 10 and 36, the times on 44 and 45.
// The time left agrees on both its lines, as 2700 seconds are 45 minutes.
TEST(DoorSysReader, ReadsTheLinesOfA52LineFileWhateverItsLineEnds) {
  const std::map<int, std::string> lines = {{1, "COM1:"},         {2, "38400"},      {4, "3"},
                                            {10, "Rir de Zezez"}, {11, "Amsterdam"}, {12, "020-1111111"},
                                            {13, "020-1234567"},  {15, "20"},        {16, "7"},
                                            {18, "2700"},         {19, "45"},        {20, "GR"},
                                            {36, "Rir"},          {44, "14:05"},     {45, "21:15"}};
  for (const char* end : {"\r\n", "\n", "\r"}) {
    // PrintToString escapes the line end, so that a failure shows which one was in use instead of
    // printing a bare CR or LF.
    SCOPED_TRACE(testing::PrintToString(std::string(end)));
    const DropFileFields f = kit::ReadDoorSys(File(lines, 52, end));
    EXPECT_EQ(f.localLogin, false);
    EXPECT_EQ(f.lineSpeed, 38400);
    EXPECT_EQ(f.node, 3);
    EXPECT_EQ(f.userName, "Rir de Zezez");
    EXPECT_EQ(f.location, "Amsterdam");
    EXPECT_EQ(f.dataPhone, "020-1234567");  // line 13, the data phone
    EXPECT_EQ(f.securityLevel, 20);
    EXPECT_EQ(f.timesCalled, 7);
    EXPECT_EQ(f.minutesLeft, 45);
    EXPECT_EQ(f.terminal, TerminalType::kAnsi);
    // The file gives hours and minutes only, so the second is -1, for unknown. An hour of 14 can't
    // be a 12-hour reading, hence the false.
    EXPECT_EQ(f.loginTime, Clock(14, 5, -1, false));
  }
}

// Each row sets just the lines that matter to one habit of a writer and states the whole result
// expected, so a reading that spills into another field is caught as well.
TEST(DoorSysReader, TheWritersFaultsReadAsTheyAreMeant) {
  struct Case {
    const char* what;
    std::map<int, std::string> lines;
    int count;
    DropFileFields expected;
  };
  // Starts from default fields and lets the row's lambda set the one or two that should differ.
  // The parameter is auto because every lambda has a type of its own.
  auto with = [](auto set) {
    DropFileFields f;
    set(f);
    return f;
  };
  const Case cases[] = {
      {"a real name on line 13 (WWIV): the phone of line 12",
       {{12, "020-1111111"}, {13, "Rir de Zezez"}},
       52,
       with([](DropFileFields& f) { f.dataPhone = "020-1111111"; })},
      {"placeholder phones: none", {{12, "00-0000-0000"}, {13, "00-0000-0000"}}, 52, {}},
      {"COM0 without the colon is local", {{1, "COM0"}}, 52, with([](DropFileFields& f) {
         f.localLogin = true;
       })},
      {"COM0: is local", {{1, "COM0:"}}, 52, with([](DropFileFields& f) { f.localLogin = true; })},
      {"com2 is a caller", {{1, "com2"}}, 52, with([](DropFileFields& f) { f.localLogin = false; })},
      {"no port at all says nothing", {{1, "LOCAL"}}, 52, {}},
      {"seconds capped at 32767: the smaller count",
       {{18, "32767"}, {19, "600"}},
       52,
       with([](DropFileFields& f) { f.minutesLeft = 546; })},
      {"999 minutes whatever the caller has: the seconds",
       {{18, "3600"}, {19, "999"}},
       52,
       with([](DropFileFields& f) { f.minutesLeft = 60; })},
      {"seconds alone", {{18, "2759"}}, 52, with([](DropFileFields& f) { f.minutesLeft = 45; })},
      {"NG is plain", {{20, "ng"}}, 52, with([](DropFileFields& f) { f.terminal = TerminalType::kPlain; })},
      {"7E is plain", {{20, "7E"}}, 52, with([](DropFileFields& f) { f.terminal = TerminalType::kPlain; })},
      {"RIP speaks ANSI", {{20, "RIP"}}, 52, with([](DropFileFields& f) {
         f.terminal = TerminalType::kAnsi;
       })},
      {"the alias where line 10 is empty", {{36, "Rir"}}, 52, with([](DropFileFields& f) {
         f.userName = "Rir";
       })},
      {"00:00 on 44 and 45 (Talisman, Envy, Magicka): no login", {{44, "00:00"}, {45, "00:00"}}, 52, {}},
      {"00:00 on 44 alone is midnight", {{44, "00:00"}, {45, "21:15"}}, 52, with([](DropFileFields& f) {
         f.loginTime = Clock(0, 0, -1, false);
       })},
      {"an hour of 1 to 12 may be a 12-hour reading", {{44, "02:03"}}, 52, with([](DropFileFields& f) {
         f.loginTime = Clock(2, 3, -1, true);
       })},
      {"h:mm", {{44, "9:30"}}, 52, with([](DropFileFields& f) { f.loginTime = Clock(9, 30, -1, true); })},
      {"no time of day", {{44, "25:00"}}, 52, {}},
      {"the 31-line form has no login", {{10, "Jan"}, {19, "30"}}, 31, with([](DropFileFields& f) {
         f.userName = "Jan";
         f.minutesLeft = 30;
       })},
      {"numbers that are none", {{2, "fast"}, {15, "-3"}, {16, "x7"}, {19, "99999999999"}}, 52, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DropFileFields f = kit::ReadDoorSys(File(c.lines, c.count, "\n"));
    // All nine fields are compared in every row, also those the row does not mention: there the
    // expected value is the default, so a rejected line such as "-3" or "x7" must leave its field
    // unset.
    EXPECT_EQ(f.dataPhone, c.expected.dataPhone);
    EXPECT_EQ(f.localLogin, c.expected.localLogin);
    EXPECT_EQ(f.minutesLeft, c.expected.minutesLeft);
    EXPECT_EQ(f.terminal, c.expected.terminal);
    EXPECT_EQ(f.userName, c.expected.userName);
    EXPECT_EQ(f.loginTime, c.expected.loginTime);
    EXPECT_EQ(f.lineSpeed, c.expected.lineSpeed);
    EXPECT_EQ(f.securityLevel, c.expected.securityLevel);
    EXPECT_EQ(f.timesCalled, c.expected.timesCalled);
  }
}

}  // namespace
