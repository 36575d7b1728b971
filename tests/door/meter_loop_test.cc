// The live meter against the simulated clock: the fields after an entry, their second-by-second course,
// the carries, the tick count across 18:00, and that only changed fields are written.
#include "door/meter_loop.h"

#include <gtest/gtest.h>

#include "dos/clock.h"
#include "kit/session/door.h"
#include "kit/session/kit_view.h"
#include "kit/session/session_limits.h"
#include "screens/bill_screen.h"
#include "state/program_state.h"
#include "support/area_code_files.h"
#include "support/recording_renderer.h"
#include "support/sim_door.h"

namespace {

using test::ScreenText;

kit::SimSettings At(int year, int month, int day, int hour, int minute, int second) {
  kit::SimSettings settings;
  settings.startWallMicros = kit::SimClock::MicrosAt(year, month, day, hour, minute, second);
  return settings;
}

// Thursday 5 March 1998 (a weekday) at the given time.
kit::SimSettings Thursday(int hour, int minute, int second) {
  return At(1998, 3, 5, hour, minute, second);
}

// The kit started at `start`, the state start-up leaves, and the bill drawn, for a caller of `callerArea`
// who logged in at `login`.
void StartBill(test::SimDoor& door, kit::SimSettings start, const char* login, const char* seconds,
               const char* callerArea = "020") {
  door.settings = start;
  door.dat = test::AreaCodeDat({{20, {20, 23, 75}}, {10, {10, 15}}});
  ASSERT_EQ(door.WriteAndStart(), std::nullopt);
  DoorLoginTime = login;
  CallContext.loginSeconds = seconds;
  CallContext.ownAreaCode = "020";
  CallContext.callerAreaCode = callerArea;
  dos::GetTime(CallContext.hour, CallContext.minute, CallContext.second);
  MeterRemembered.hour = CallContext.hour;
  MeterRemembered.minute = CallContext.minute;
  MeterRemembered.second = CallContext.second;
  MeterRemembered.tickCount = 1;
  DoorStatusLine(1);
  DoorStatusFrozen = true;
  DoorClrScr();
  DrawBillScreen();
}

// Runs passes through the next second of the clock until the meter has nothing more to write; true
// when a pass found a key waiting.
bool RunSecond(kit::SimPlatform& sim) {
  const std::int64_t second = sim.Now() / 1'000'000;
  while (sim.Now() / 1'000'000 == second) {
    if (MeterPass()) return true;
  }
  while (kit::KitView().outputDirty) {
    if (MeterPass()) return true;
  }
  return false;
}

std::string TimeField() {
  return ScreenText(20, 14, 8);
}
std::string OnlineField() {
  return ScreenText(20, 16, 8);
}
std::string TicksField() {
  return ScreenText(22, 18, 3);
}
std::string AmountField() {
  return ScreenText(42, 18, 6);
}

struct EntryCase {
  const char* login;
  const char* seconds;
  int hour, minute, second;
  const char* online;
};

TEST(MeterEntry, OnlineTimeIsWorkedOutFromTheLogin) {
  const EntryCase cases[] = {
      {"14:05", "10", 14, 6, 30, "00:01:20"},
      {"14:05", "50", 14, 7, 10, "00:01:20"},  // the seconds borrow a minute, never show a minus sign
      {"10:00", "00", 11, 0, 0, "01:00:00"},
      {"10:00", "00", 12, 0, 0, "02:00:00"},
      {"10:00", "00", 14, 59, 59, "04:59:59"},
      {"14:05", "", 14, 6, 30, "00:01:30"},  // no login second found: from second 0
      {"14:05", "37", 14, 5, 37, "00:00:00"},
      {"23:50", "00", 0, 10, 0, "00:20:00"},   // across midnight: a day has passed
      {"09:00", "00", 15, 30, 5, "06:30:05"},  // five hours and more
      {"14:05", "x7", 14, 6, 30, "00:01:30"},  // seconds that are not a number count as 0
      {"14:05", "99", 14, 8, 30, "00:01:51"},  // a log's "99": two borrows
      {"14:05", "-5", 14, 6, 58, "00:02:03"},  // a log's "-5": the seconds carry into the minutes
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(std::string(c.login) + ":" + c.seconds);
    test::SimDoor door;
    StartBill(door, Thursday(c.hour, c.minute, c.second), c.login, c.seconds);
    MeterEntry();
    EXPECT_EQ(OnlineField(), c.online);
    char time[9];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", c.hour, c.minute, c.second);
    EXPECT_EQ(TimeField(), time);
  }
}

TEST(MeterEntry, MidnightCallIsChargedForItsRealLength) {
  // Logged in at 23:50:00, now 00:10:00 on a Friday morning: 1200 seconds of a local evening call.
  test::SimDoor door;
  StartBill(door, At(1998, 3, 6, 0, 10, 0), "23:50", "00");
  MeterEntry();
  EXPECT_EQ(ElapsedSeconds, 1200);
  EXPECT_EQ(TickCount, 1200 / 300 + 1);
  EXPECT_EQ(TicksField(), "5  ");
  EXPECT_EQ(AmountField(), "0,85  ");
}

TEST(MeterPass, FieldsFollowTheClockSecondBySecond) {
  test::SimDoor door;
  StartBill(door, Thursday(14, 59, 57), "13:59", "58");  // online 00:59:59 at 14:59:57
  MeterEntry();
  EXPECT_EQ(OnlineField(), "00:59:59");
  const char* expected[][2] = {
      {"14:59:58", "01:00:00"},  // hour carry of the online time
      {"14:59:59", "01:00:01"},
      {"15:00:00", "01:00:02"},  // hour, minute and second of the time of day at once
      {"15:00:01", "01:00:03"},
  };
  for (const auto& [time, online] : expected) {
    ASSERT_FALSE(RunSecond(*door.platform));
    EXPECT_EQ(TimeField(), time);
    EXPECT_EQ(OnlineField(), online);
  }
}

TEST(MeterPass, MinuteCarry) {
  test::SimDoor door;
  StartBill(door, Thursday(14, 6, 36), "14:05", "37");  // online 00:00:59
  MeterEntry();
  EXPECT_EQ(OnlineField(), "00:00:59");
  ASSERT_FALSE(RunSecond(*door.platform));
  EXPECT_EQ(OnlineField(), "00:01:00");
}

TEST(MeterPass, OnlyChangedFieldsAreWritten) {
  test::SimDoor door;
  StartBill(door, Thursday(14, 30, 10), "14:05", "10");
  MeterEntry();
  ASSERT_FALSE(RunSecond(*door.platform));  // the first pass also redraws the count remembered from start-up
  test::RecordingRenderer& rec = test::RecordCallerOutput();
  ASSERT_FALSE(RunSecond(*door.platform));  // 14:30:11 to 14:30:12: the two second fields, nothing else
  const std::vector<test::RecordingRenderer::Write> writes = rec.Writes();
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].col, 26);
  EXPECT_EQ(writes[0].row, 14);
  EXPECT_EQ(writes[0].text, "12");
  EXPECT_EQ(writes[1].col, 26);
  EXPECT_EQ(writes[1].row, 16);
  EXPECT_EQ(writes[1].text, "02");
  EXPECT_EQ(writes[0].attr, 0x20);  // black on green
}

TEST(MeterPass, AtSixTheCountHoldsAndGoesOnAtTheEveningInterval) {
  struct Case {
    const char* callerArea;
    const char* loginTime;
    const char* loginSeconds;
    const char* ticks;
    const char* amount;
    int toNextTick;  // seconds after 18:00:00 of the next tick
    const char* nextTicks;
    const char* nextAmount;
  } cases[] = {
      // Local, online an hour: 3601 day seconds by 18:00:00, then 298 evening ones to 7500 / 300. At the
      // day rate the next tick would have come at 18:02:29.
      {.callerArea = "020",
       .loginTime = "16:59",
       .loginSeconds = "59",
       .ticks = "25 ",
       .amount = "4,25  ",
       .toNextTick = 298,
       .nextTicks = "26 ",
       .nextAmount = "4,42  "},
      // Interlocal, 2728 day seconds by 18:00:00, then 90 evening ones to 59 x 94 (at the day rate the
      // next tick would have come at 18:00:45).
      {.callerArea = "010",
       .loginTime = "17:14",
       .loginSeconds = "32",
       .ticks = "59 ",
       .amount = "10,03 ",
       .toNextTick = 90,
       .nextTicks = "60 ",
       .nextAmount = "10,20 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.callerArea);
    test::SimDoor door;
    StartBill(door, Thursday(17, 59, 59), c.loginTime, c.loginSeconds, c.callerArea);
    MeterEntry();
    EXPECT_EQ(TicksField(), c.ticks);
    EXPECT_EQ(AmountField(), c.amount);
    for (int second = 0; second < c.toNextTick; ++second) {
      kit::NoteKeyPressed();  // a caller who is there: no inactivity limit in these minutes
      ASSERT_FALSE(RunSecond(*door.platform));
      ASSERT_EQ(TicksField(), c.ticks) << TimeField();
      ASSERT_EQ(AmountField(), c.amount) << TimeField();
    }
    ASSERT_FALSE(RunSecond(*door.platform));
    EXPECT_EQ(TicksField(), c.nextTicks) << TimeField();
    EXPECT_EQ(AmountField(), c.nextAmount);
    EXPECT_EQ(ScreenText(25, 18, 1), "x");
  }
}

TEST(MeterPass, OverAWholeDayTheCountNeverFallsFromOnePassToTheNext) {
  // A call from Thursday 12:00 to Friday 12:30, through both changes of rate, begun at the day rate:
  // every pass, also the one in which the clock's second changes, shows a count at least that of the
  // pass before.
  struct Case {
    const char* callerArea;
    const char* ticksAtTheEnd;
  } cases[] = {
      {"020", "421"},  // local: 37800 day seconds and 50400 evening ones, 1 + 126000 div 300
      {"010", "501"},  // interlocal: the ceiling after some 13 hours
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.callerArea);
    test::SimDoor door;
    door.dorinfo->minutesLeft = 48 * 60;  // the day and a half the call takes
    StartBill(door, Thursday(12, 0, 0), "12:00", "00", c.callerArea);
    MeterEntry();
    std::int32_t before = TickCount;
    std::string shownBefore = TicksField();
    for (int second = 0; second < 24 * 3600 + 1800; ++second) {
      if (second % 60 == 0) kit::NoteKeyPressed();
      const std::int64_t now = door.platform->Now() / 1'000'000;
      while (door.platform->Now() / 1'000'000 == now || kit::KitView().outputDirty) {
        ASSERT_FALSE(MeterPass());
        ASSERT_GE(TickCount, before) << TimeField();
        before = TickCount;
      }
      ASSERT_GE(std::stoi(TicksField()), std::stoi(shownBefore)) << TimeField();
      shownBefore = TicksField();
    }
    EXPECT_EQ(TimeField(), "12:30:00");
    EXPECT_EQ(TicksField(), c.ticksAtTheEnd);
  }
}

TEST(MeterPass, KeyWaitingEndsThePassesBeforeTheClockIsRead) {
  test::SimDoor door;
  StartBill(door, Thursday(14, 30, 10), "14:05", "10");
  MeterEntry();
  door.platform->CallerSendsAt(door.platform->Now(), "x");
  test::RecordingRenderer& rec = test::RecordCallerOutput();
  EXPECT_TRUE(MeterPass());
  EXPECT_TRUE(rec.Writes().empty());
  EXPECT_EQ(door.platform->Now(), door.platform->AtSeconds(0));
}

TEST(MeterPass, KitHoldingControlLosesSecondsUntilTheNextEntry) {
  test::SimDoor door;
  StartBill(door, Thursday(14, 30, 10), "14:30", "10");
  MeterEntry();
  door.platform->clock().Advance(10'000'000);  // the kit kept control for ten seconds
  ASSERT_FALSE(MeterPass());                   // the pass right after the entry: no wait
  EXPECT_EQ(TimeField(), "14:30:20");
  EXPECT_EQ(OnlineField(), "00:00:01");  // one second counted for those ten
  MeterEntry();
  EXPECT_EQ(OnlineField(), "00:00:10");
}

TEST(MeterEntry, AfterTheMenuAllFieldsAreWrittenAndTheTimeEqualsTheTimeSinceLogin) {
  test::SimDoor door;
  StartBill(door, Thursday(14, 30, 10), "14:30", "10");
  MeterEntry();
  ASSERT_FALSE(RunSecond(*door.platform));
  door.platform->clock().Advance(42'000'000);  // 42 seconds in the menu
  test::RecordingRenderer& rec = test::RecordCallerOutput();
  MeterEntry();
  EXPECT_EQ(OnlineField(), "00:00:43");
  ASSERT_FALSE(RunSecond(*door.platform));
  EXPECT_EQ(OnlineField(), "00:00:44");  // not one second ahead of the time since login
  for (auto [col, row] :
       {std::pair{20, 14}, {20, 16}, {23, 16}, {26, 16}, {22, 18}, {42, 18}, {22, 16}, {25, 16}}) {
    EXPECT_TRUE(rec.Wrote(col, row)) << col << "," << row;
  }
}

}  // namespace
