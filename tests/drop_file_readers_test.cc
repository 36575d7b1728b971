// The readers of the text drop files (DOOR.SYS, DOOR32.SYS, CHAIN.TXT, DORINFOx.DEF), line by line:
// each value from its line, the faults of the writers read as the files mean them, the same fields
// whatever the line ends, and nothing where a line is missing or not of its form. The files' names.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "kit/bbsfiles/chain_txt.h"
#include "kit/bbsfiles/door32_sys.h"
#include "kit/bbsfiles/door_sys.h"
#include "kit/bbsfiles/dorinfo_def.h"
#include "kit/bbsfiles/drop_file_kinds.h"

namespace {

using kit::DropFileClock;
using kit::DropFileFields;
using kit::TerminalType;

// A drop file of `count` lines, empty but for `lines` (by number from 1), each ended by `end`.
std::string File(const std::map<int, std::string>& lines, int count, const char* end = "\r\n") {
  std::string text;
  for (int n = 1; n <= count; ++n) {
    const auto line = lines.find(n);
    text += (line == lines.end() ? std::string() : line->second) + end;
  }
  return text;
}

DropFileClock Clock(int hour, int minute, int second, bool twelve) {
  return DropFileClock{hour, minute, second, twelve};
}

TEST(DoorSysReader, ReadsTheLinesOfA52LineFileWhateverItsLineEnds) {
  const std::map<int, std::string> lines = {{1, "COM1:"},         {2, "38400"},      {4, "3"},
                                            {10, "Rir de Zezez"}, {11, "Amsterdam"}, {12, "020-1111111"},
                                            {13, "020-1234567"},  {15, "20"},        {16, "7"},
                                            {18, "2700"},         {19, "45"},        {20, "GR"},
                                            {36, "Rir"},          {44, "14:05"},     {45, "21:15"}};
  for (const char* end : {"\r\n", "\n", "\r"}) {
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
    EXPECT_EQ(f.loginTime, Clock(14, 5, -1, false));
  }
}

TEST(DoorSysReader, TheWritersFaultsReadAsTheyAreMeant) {
  struct Case {
    const char* what;
    std::map<int, std::string> lines;
    int count;
    DropFileFields expected;
  };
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
    const DropFileFields f = kit::ReadDoor32Sys(File(c.lines, 11, "\n"));
    EXPECT_EQ(f.socketHandle, c.socket);
    EXPECT_EQ(f.minutesLeft, c.minutes);
    EXPECT_EQ(f.terminal, c.terminal);
    EXPECT_EQ(f.userName, c.name);
    EXPECT_EQ(f.localLogin, std::nullopt);  // line 1 says nothing of the caller
  }
}

TEST(ChainTxtReader, ReadsTheRemoteFlagAndTheLoginSecond) {
  struct Case {
    const char* what;
    std::map<int, std::string> lines;
    std::optional<bool> local;
    std::optional<DropFileClock> login;
    std::optional<int> minutes;
  };
  const Case cases[] = {
      {"WWIV's remote caller",
       {{15, "1"}, {16, "    3600.00"}, {24, "50612"}, {25, "125"}},
       false,
       Clock(14, 3, 32, false),
       60},
      {"a local login", {{15, "0"}, {24, "61"}, {25, "0"}}, true, Clock(0, 1, 1, false), std::nullopt},
      {"0 and 0: no login time", {{15, "1"}, {24, "0"}, {25, "0"}}, false, std::nullopt, std::nullopt},
      {"midnight, on for 7 seconds",
       {{24, "0"}, {25, "7"}},
       std::nullopt,
       Clock(0, 0, 0, false),
       std::nullopt},
      {"a second beyond the day", {{24, "86400"}, {25, "7"}}, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<int, std::string> lines = c.lines;
    lines[2] = "Rir";
    lines[3] = "Rir de Zezez";
    lines[14] = "1";
    lines[22] = "De Zoemer BBS";
    // LF line ends, but CR LF after line 20, as WWIV writes them.
    std::string text;
    for (int n = 1; n <= 32; ++n) text += (lines.count(n) ? lines[n] : "") + (n == 20 ? "\r\n" : "\n");
    const DropFileFields f = kit::ReadChainTxt(text);
    EXPECT_EQ(f.userName, "Rir de Zezez");
    EXPECT_EQ(f.systemName, "De Zoemer BBS");
    EXPECT_EQ(f.terminal, TerminalType::kAnsi);
    EXPECT_EQ(f.localLogin, c.local);
    EXPECT_EQ(f.loginTime, c.login);
    EXPECT_EQ(f.minutesLeft, c.minutes);
  }
  EXPECT_EQ(kit::ReadChainTxt(File({{2, "Rir"}}, 30)).userName, "Rir");  // the alias where 3 is empty
}

TEST(DorinfoReader, NamesTerminalsAndPorts) {
  struct Case {
    const char* what;
    std::string first, last, graphics, port;
    std::optional<std::string> name;
    std::optional<TerminalType> terminal;
    std::optional<bool> local;
  };
  const Case cases[] = {
      {"first and last name", "Rir", "de Zezez", "1", "COM1", "Rir de Zezez", TerminalType::kAnsi, false},
      {"the same word on both lines (ENiGMA)", "kees", "kees", "2", "COM1", "kees", TerminalType::kAnsi,
       false},
      {"one word, line 8 empty (Synchronet)", "RIR", "", "0", "COM0", "RIR", TerminalType::kPlain, true},
      {"no name", "", "", "3", "COM", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::map<int, std::string> lines = {{1, "De Zoemer BBS"}, {4, c.port}, {5, "38400 BAUD,N,8,1"},
                                              {7, c.first},         {8, c.last}, {9, "Amsterdam"},
                                              {10, c.graphics},     {11, "20"},  {12, "45"}};
    for (int count : {12, 13}) {
      const DropFileFields f = kit::ReadDorinfo(File(lines, count));
      EXPECT_EQ(f.userName, c.name);
      EXPECT_EQ(f.terminal, c.terminal);
      EXPECT_EQ(f.localLogin, c.local);
      EXPECT_EQ(f.systemName, "De Zoemer BBS");
      EXPECT_EQ(f.location, "Amsterdam");
      EXPECT_EQ(f.lineSpeed, 38400);
      EXPECT_EQ(f.minutesLeft, 45);
    }
  }
}

TEST(DropFileNames, FoundInAnyCaseWithTheNodeInDecimalOrHex) {
  struct Case {
    const char* name;
    bool known;
    kit::DropFileKind kind;
    int node;
  };
  const Case cases[] = {
      {"DOOR.SYS", true, kit::DropFileKind::kDoorSys, -1},
      {"door32.sys", true, kit::DropFileKind::kDoor32Sys, -1},
      {"Chain.Txt", true, kit::DropFileKind::kChainTxt, -1},
      {"DORINFO1.DEF", true, kit::DropFileKind::kDorinfo, 1},
      {"dorinfoa.def", true, kit::DropFileKind::kDorinfo, 10},
      {"DORINFO10.DEF", true, kit::DropFileKind::kDorinfo, 10},
      {"DORINFO1F.DEF", true, kit::DropFileKind::kDorinfo, 31},
      {"DORINFO.DEF", false, {}, 0},
      {"DORINFO1234.DEF", false, {}, 0},
      {"DORINFOG.DEF", false, {}, 0},
      {"EXITINFO.BBS", false, {}, 0},
      {"DOOR.SYS.bak", false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto what = kit::DropFileOfName(c.name);
    ASSERT_EQ(what.has_value(), c.known);
    if (!c.known) continue;
    EXPECT_EQ(what->kind, c.kind);
    EXPECT_EQ(what->node, c.node);
  }
}

}  // namespace
