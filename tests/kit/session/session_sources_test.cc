// Which drop file each value of a session comes from where several are there: the best file's value
// wins and an absent one falls through to the next file; a local login only where the files plainly
// say so; a 12-hour login time read in the 12 hours before the door's start.
#include "kit/session/session_sources.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kit::DropFileClock;
using kit::DropFileFields;
using kit::DropFileKind;
using kit::DropFileRead;
using kit::TerminalType;

DropFileRead File(DropFileKind kind, DropFileFields fields) {
  return DropFileRead{kind, "file", std::move(fields)};
}

TEST(SessionSources, EachValueFromTheFileThatHoldsItBest) {
  DropFileFields doorSys;
  doorSys.userName = "Rir de Zezez";
  doorSys.location = "Amsterdam";
  doorSys.dataPhone = "020-1111111";
  doorSys.timesCalled = 7;
  doorSys.terminal = TerminalType::kAnsi;
  doorSys.minutesLeft = 60;
  doorSys.localLogin = true;                            // WWIV's COM0 for a telnet caller
  doorSys.loginTime = DropFileClock{14, 5, -1, false};  // WWIV: the door's start
  doorSys.lineSpeed = 38400;
  DropFileFields chain;
  chain.userName = "Rir (real)";
  chain.systemName = "De Zoemer BBS";
  chain.terminal = TerminalType::kPlain;
  chain.minutesLeft = 59;
  chain.localLogin = false;
  chain.loginTime = DropFileClock{14, 3, 32, false};
  DropFileFields door32;
  door32.userName = "Rir 32";
  door32.terminal = TerminalType::kAvatar;
  door32.socketHandle = 6;
  door32.node = 2;
  DropFileFields dorinfo;
  dorinfo.userName = "Rir dorinfo";
  dorinfo.location = "Utrecht";
  dorinfo.systemName = "Dorinfo BBS";
  dorinfo.localLogin = false;

  // In any order of the files.
  const std::vector<DropFileRead> all = {
      File(DropFileKind::kDorinfo, dorinfo), File(DropFileKind::kDoor32Sys, door32),
      File(DropFileKind::kChainTxt, chain), File(DropFileKind::kDoorSys, doorSys)};
  const kit::SessionChoice c = kit::ChooseSession(all);
  EXPECT_EQ(c.userName, "Rir de Zezez");
  EXPECT_EQ(c.location, "Amsterdam");
  EXPECT_EQ(c.dataPhone, "020-1111111");
  EXPECT_EQ(c.timesCalled, 7);
  EXPECT_EQ(c.systemName, "Dorinfo BBS");
  EXPECT_EQ(c.terminal, TerminalType::kAvatar);  // DOOR32.SYS tells AVATAR/0 from ANSI
  EXPECT_EQ(c.minutesLeft, 60);
  EXPECT_EQ(c.loginTime, (DropFileClock{14, 3, 32, false}));  // CHAIN.TXT's login second
  EXPECT_FALSE(c.localLogin);                                 // CHAIN.TXT line 15 decides
  EXPECT_EQ(c.lineSpeed, 38400);
  EXPECT_EQ(c.socketHandle, 6);
  EXPECT_EQ(c.node, 2);

  // Without DOOR.SYS each value falls through to the next file that has it.
  const kit::SessionChoice rest = kit::ChooseSession({all[0], all[1], all[2]});
  EXPECT_EQ(rest.userName, "Rir (real)");
  EXPECT_EQ(rest.location, "Utrecht");
  EXPECT_EQ(rest.dataPhone, "");
  EXPECT_EQ(rest.timesCalled, std::nullopt);
  EXPECT_EQ(rest.minutesLeft, 59);

  const kit::SessionChoice none = kit::ChooseSession({});
  EXPECT_EQ(none.userName, "");
  EXPECT_EQ(none.terminal, TerminalType::kPlain);
  EXPECT_EQ(none.minutesLeft, std::nullopt);
  EXPECT_FALSE(none.localLogin);
}

TEST(SessionSources, ALocalLoginOnlyWhereTheFilesPlainlySaySo) {
  struct Case {
    const char* what;
    std::optional<bool> chain, doorSys, dorinfo;
    bool door32;  // a DOOR32.SYS is there too (it tells nothing)
    bool local;
  };
  const Case cases[] = {
      {"CHAIN.TXT says remote over DOOR.SYS's COM0", false, true, std::nullopt, false, false},
      {"CHAIN.TXT says local", true, false, std::nullopt, false, true},
      {"DOOR.SYS COM0", std::nullopt, true, std::nullopt, true, true},
      {"DORINFO COM0", std::nullopt, std::nullopt, true, false, true},
      {"DOOR.SYS COM0 but DORINFO COM1", std::nullopt, true, false, false, false},
      {"DOOR32.SYS alone", std::nullopt, std::nullopt, std::nullopt, true, false},
      {"no port anywhere", std::nullopt, std::nullopt, std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<DropFileRead> files;
    auto add = [&](DropFileKind kind, std::optional<bool> local) {
      DropFileFields f;
      f.localLogin = local;
      files.push_back(File(kind, f));
    };
    if (c.chain) add(DropFileKind::kChainTxt, c.chain);
    if (c.doorSys) add(DropFileKind::kDoorSys, c.doorSys);
    if (c.dorinfo) add(DropFileKind::kDorinfo, c.dorinfo);
    if (c.door32) add(DropFileKind::kDoor32Sys, std::nullopt);
    EXPECT_EQ(kit::ChooseSession(files).localLogin, c.local);
  }
}

TEST(SessionSources, A12HourLoginIsReadInThe12HoursBeforeNow) {
  struct Case {
    DropFileClock written;
    int nowHour, nowMinute;
    int hour;
  };
  const Case cases[] = {
      {{2, 3, -1, true}, 14, 5, 14},     // ENiGMA's 02:03 at 14:05 is 14:03
      {{2, 3, -1, true}, 2, 5, 2},       // and at 02:05 it is 02:03
      {{12, 30, -1, true}, 0, 40, 0},    // 12:30 just after midnight
      {{12, 30, -1, true}, 12, 40, 12},  // 12:30 just after noon
      {{11, 50, -1, true}, 0, 10, 23},   // before midnight, seen after it
      {{2, 3, -1, true}, 2, 3, 2},       // the same minute
      {{14, 3, -1, false}, 14, 5, 14},   // a 24-hour hour stays
      {{9, 30, -1, true}, 21, 45, 21},   // a 24-hour 09:30 of a call longer than 12 hours reads wrong
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.written.hour << ":" << c.written.minute << " at " << c.nowHour << ":"
                                    << c.nowMinute);
    const DropFileClock clock = kit::LoginTimeOfDay(c.written, c.nowHour, c.nowMinute);
    EXPECT_EQ(clock.hour, c.hour);
    EXPECT_EQ(clock.minute, c.written.minute);
    EXPECT_FALSE(clock.mayBeTwelveHour);
  }
}

}  // namespace
