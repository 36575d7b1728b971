// DOOR32.SYS read line by line: its lines, the comm type as written, the minutes in seconds after WWIV.
#include "kit/bbsfiles/door32_sys.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/drop_file_text.h"

namespace {

using test::Clock;
using test::File;

using kit::DropFileFields;
using kit::TerminalType;

// The expected fields are optional, so a case also checks that a line that is missing, or has a
// value the reader does not know, leaves its field unset instead of giving a default.
TEST(Door32SysReader, ReadsItsLinesAndMinutesInSecondsAfterWwiv) {
  struct Case {
    const char* what;
    std::map<int, std::string> lines;
    std::optional<long> socket;
    std::optional<int> minutes;
    std::optional<TerminalType> terminal;
    std::optional<std::string> name;
  };
  const Case cases[] = {
      {"Synchronet's socket door",
       {{1, "2"},
        {2, "7"},
        {4, "Synchronet BBS for Linux  Version 3.22a"},
        {6, "Rir de Zezez"},
        {9, "45"},
        {10, "1"}},
       7,
       45,
       TerminalType::kAnsi,
       "Rir de Zezez"},
      {"WWIV: type 0, line 9 in seconds",
       {{1, "0"}, {2, "6"}, {4, "WWIV 5.9.0"}, {6, "Rir"}, {9, "15180"}, {10, "2"}},
       std::nullopt,
       253,
       TerminalType::kAvatar,
       "Rir"},
      {"telnet with handle -1 (ENiGMA)",
       {{1, "2"}, {2, "-1"}, {7, "rir"}, {9, "546"}, {10, "0"}},
       std::nullopt,
       546,
       TerminalType::kPlain,
       "rir"},
      {"RIP and Maximus speak ANSI",
       {{10, "3"}},
       std::nullopt,
       std::nullopt,
       TerminalType::kAnsi,
       std::nullopt},
      {"an emulation it does not know", {{10, "5"}}, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases are padded to the same 11 lines, so a line that a case leaves out is there but
    // empty.
    const DropFileFields f = kit::ReadDoor32Sys(File(c.lines, 11, "\n"));
    EXPECT_EQ(f.socketHandle, c.socket);
    EXPECT_EQ(f.minutesLeft, c.minutes);
    EXPECT_EQ(f.terminal, c.terminal);
    EXPECT_EQ(f.userName, c.name);
    EXPECT_EQ(f.localLogin, std::nullopt);  // line 1 says nothing of the caller
  }
}

}  // namespace
