// The caller's time limit, keyboard inactivity and the sysop keys, on the simulated clock: warnings at
// the right moments (with the bell), the ends with their messages and exit code 0, the status line's
// minutes, and waits that sleep until the next thing to do instead of spinning.
#include "kit/session/session_limits.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kit/session/door.h"
#include "kit/session/kit_internal.h"
#include "kit/session/kit_view.h"
#include "support/sim_door.h"

namespace {

using kit::KitView;
using test::SimDoor;

struct Bell {
  double atSeconds;
  std::string notice;  // the notice on show when the bell sounded
  friend bool operator==(const Bell&, const Bell&) = default;
};

std::ostream& operator<<(std::ostream& out, const Bell& bell) {
  return out << "{" << bell.atSeconds << ", \"" << bell.notice << "\"}";
}

// Stands in for the caller's renderer and notes when the bell sounds.
class BellSpy final : public kit::LineRenderer {
 public:
  BellSpy(kit::SimPlatform& platform, std::vector<Bell>& bells)
      : platform_(platform), bells_(bells), seen_(KitView().bellsSounded) {}
  // The kit's checks render what they drew before any wait, so a bell is seen at the moment it sounds.
  void Render(const kit::ScreenState& state, std::string&) override {
    for (; seen_ != state.bells; ++seen_) {
      bells_.push_back(
          {static_cast<double>(platform_.Now() - platform_.AtSeconds(0)) / 1e6, KitView().notice});
    }
  }
  void Invalidate() override {}

 private:
  kit::SimPlatform& platform_;
  std::vector<Bell>& bells_;
  std::uint32_t seen_;
};

class SessionLimitsTest : public testing::Test {
 protected:
  // Sessions start 0.3 s into a second, so that a limit met on time is not met by a wait that happens
  // to end on the wall clock's whole second.
  static void Offset(SimDoor& s) { s.settings.startWallMicros += 300'000; }
  // Starts a remote session with `minutes` left and the status line shown.
  void Start(int minutes) {
    Offset(s_);
    s_.dorinfo->minutesLeft = minutes;
    ASSERT_EQ(s_.WriteAndStart(), std::nullopt);
    kit::ReplaceCallerRenderer(std::make_unique<BellSpy>(*s_.platform, bells_));
    DoorStatusLine(1);
  }
  // The caller presses a key at each of these seconds.
  void CallerKeysAt(std::initializer_list<double> seconds) {
    for (double at : seconds) s_.platform->CallerSendsAt(s_.platform->AtSeconds(at), "x");
  }
  void CallerKeysEvery(double interval, double until) {
    for (double at = interval; at < until; at += interval) CallerKeysAt({at});
  }
  // Runs the door's way of waiting (key checks, keys read as they come) until the session ends (the
  // exit code) or the clock reaches `seconds` (nullopt).
  std::optional<int> RunUntil(double seconds) {
    return test::ExitCodeOf([&] {
      while (s_.platform->Now() < s_.platform->AtSeconds(seconds)) {
        if (DoorKeyWaiting()) DoorReadKey();
      }
    });
  }
  double Elapsed() const { return static_cast<double>(s_.platform->Now() - s_.platform->AtSeconds(0)) / 1e6; }
  std::string StatusRow(int row) const {
    std::string text;
    for (int col = 0; col < kit::kColumns; ++col)
      text += static_cast<char>(KitView().statusCells[(row - 1) * 80 + col].ch);
    return text;
  }

  SimDoor s_;
  std::vector<Bell> bells_;
};

TEST_F(SessionLimitsTest, TimeLimitWarnsTwiceAndEndsWhenUsedUp) {
  struct Case {
    int minutes;
    std::vector<Bell> bells;
    double endsAt;
  };
  const Case cases[] = {
      {3, {{60, "Time left: 2 minutes."}, {120, "Time left: 1 minute."}}, 180},
      {2, {{0, "Time left: 2 minutes."}, {60, "Time left: 1 minute."}}, 120},
      {1, {{0, "Time left: 1 minute."}}, 60},
      {0, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minutes);
    bells_.clear();
    SimDoor s;
    Offset(s);
    s.dorinfo->minutesLeft = c.minutes;
    ASSERT_EQ(s.WriteAndStart(), std::nullopt);
    kit::ReplaceCallerRenderer(std::make_unique<BellSpy>(*s.platform, bells_));
    DoorStatusLine(1);
    for (double at = 50; at < 600; at += 50) s.platform->CallerSendsAt(s.platform->AtSeconds(at), "x");
    const std::optional<int> exitCode = test::ExitCodeOf([] {
      for (;;) DoorReadKey();
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(bells_, c.bells);
    EXPECT_EQ(static_cast<double>(s.platform->Now() - s.platform->AtSeconds(0)) / 1e6, c.endsAt);
    EXPECT_EQ(KitView().notice, "Time limit exceeded.");
    EXPECT_FALSE(s.platform->hungUp());                               // the BBS takes the caller back
    EXPECT_LE(s.platform->waits(), static_cast<int>(c.endsAt) + 30);  // about one wait a second
  }
}

TEST_F(SessionLimitsTest, TimeLimitEndIsLogged) {
  Start(3);
  CallerKeysEvery(50, 200);
  EXPECT_EQ(RunUntil(1000), 0);
  EXPECT_EQ(s_.Log(), "+ 05 Mar 14:08:37 BKZM Time limit exceeded.\r\n");
}

TEST_F(SessionLimitsTest, InactivityWarnsAtThreeMinutesAndDisconnectsAtFour) {
  struct Case {
    const char* name;
    std::vector<double> keys;
    std::vector<double> bellsAt;
    double endsAt;
  };
  const Case cases[] = {
      {"no key at all", {}, {180}, 240},
      {"a key before the warning", {100}, {280}, 340},
      {"a key after the warning", {200}, {180, 380}, 440},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bells_.clear();
    SimDoor s;
    Offset(s);
    s.dorinfo->minutesLeft = 60;
    ASSERT_EQ(s.WriteAndStart(), std::nullopt);
    kit::ReplaceCallerRenderer(std::make_unique<BellSpy>(*s.platform, bells_));
    DoorStatusLine(1);
    for (double at : c.keys) s.platform->CallerSendsAt(s.platform->AtSeconds(at), "x");
    const std::optional<int> exitCode = test::ExitCodeOf([] {
      for (;;) DoorReadKey();
    });
    EXPECT_EQ(exitCode, 0);
    std::vector<double> bellsAt;
    for (const Bell& bell : bells_) {
      bellsAt.push_back(bell.atSeconds);
      EXPECT_EQ(bell.notice, "Keyboard inactivity: press a key, or you will be disconnected in 1 minute.");
    }
    EXPECT_EQ(bellsAt, c.bellsAt);
    EXPECT_EQ(static_cast<double>(s.platform->Now() - s.platform->AtSeconds(0)) / 1e6, c.endsAt);
    EXPECT_EQ(KitView().notice, "Keyboard inactivity timeout. User disconnected.");
    EXPECT_TRUE(s.platform->hungUp());
    EXPECT_NE(s.Log().find("BKZM Keyboard inactivity timeout. User disconnected.\r\n"), std::string::npos);
    EXPECT_LE(s.platform->waits(), static_cast<int>(c.endsAt) + 30);
  }
}

TEST_F(SessionLimitsTest, AKeyTakesTheInactivityWarningAway) {
  Start(60);
  CallerKeysAt({200});
  EXPECT_EQ(RunUntil(190), std::nullopt);
  EXPECT_EQ(KitView().notice, "Keyboard inactivity: press a key, or you will be disconnected in 1 minute.");
  EXPECT_EQ(RunUntil(201), std::nullopt);
  EXPECT_EQ(KitView().notice, "");
}

TEST_F(SessionLimitsTest, StatusLineFollowsTheMinutesLeft) {
  Start(45);
  EXPECT_NE(StatusRow(2).find("Time left 45 min"), std::string::npos) << StatusRow(2);
  CallerKeysEvery(30, 200);
  EXPECT_EQ(RunUntil(59), std::nullopt);  // the waits end on whole seconds
  EXPECT_NE(StatusRow(2).find("Time left 45 min"), std::string::npos) << StatusRow(2);
  EXPECT_EQ(RunUntil(60), std::nullopt);
  EXPECT_NE(StatusRow(2).find("Time left 44 min"), std::string::npos) << StatusRow(2);
  EXPECT_NE(StatusRow(2).find("Alt-H hang up  Alt-U/D +/-5 min"), std::string::npos) << StatusRow(2);
}

TEST_F(SessionLimitsTest, SysopKeysGiveAndTakeFiveMinutes) {
  Start(10);
  EXPECT_TRUE(kit::HandleSysopKey(kit::ExtendedKey(kit::kScanAltU)));
  EXPECT_EQ(kit::MinutesLeft(), 15);
  EXPECT_NE(StatusRow(2).find("Time left 15 min"), std::string::npos) << StatusRow(2);
  EXPECT_TRUE(kit::HandleSysopKey(kit::ExtendedKey(kit::kScanAltD)));
  EXPECT_TRUE(kit::HandleSysopKey(kit::ExtendedKey(kit::kScanAltD)));
  EXPECT_EQ(kit::MinutesLeft(), 5);
  EXPECT_NE(StatusRow(2).find("Time left 5 min"), std::string::npos) << StatusRow(2);
  EXPECT_EQ(KitView().limits.extraMinutes, -5);
  for (kit::Key other : {kit::CharKey('H'), kit::CharKey('u'), kit::ExtendedKey(kit::kScanUp),
                         kit::ExtendedKey(kit::kScanF1), kit::CharKey(0x1B)}) {
    EXPECT_FALSE(kit::HandleSysopKey(other)) << int{other.code} << "/" << int{other.scan};
  }
  EXPECT_EQ(kit::MinutesLeft(), 5);
}

TEST_F(SessionLimitsTest, SysopKeysComeFromTheLocalKeyboardOnly) {
  s_.settings.withConsole = true;
  Start(45);
  s_.platform->LocalTypesAt(s_.platform->AtSeconds(10), "\x1bu");   // Alt-U on the sysop's terminal
  s_.platform->CallerSendsAt(s_.platform->AtSeconds(20), "\x1bu");  // the same bytes from the caller
  EXPECT_EQ(RunUntil(30), std::nullopt);
  EXPECT_EQ(kit::MinutesLeft(), 50);
  EXPECT_NE(StatusRow(2).find("Time left 50 min"), std::string::npos) << StatusRow(2);
  s_.platform->LocalTypesAt(s_.platform->AtSeconds(40), "\x1bh");  // Alt-H
  EXPECT_EQ(RunUntil(100), 0);
  EXPECT_TRUE(s_.platform->hungUp());
  EXPECT_LT(Elapsed(), 42);
}

TEST_F(SessionLimitsTest, SysopHangsUp) {
  Start(10);
  EXPECT_EQ(test::ExitCodeOf([] { kit::HandleSysopKey(kit::ExtendedKey(kit::kScanAltH)); }), 0);
  EXPECT_TRUE(s_.platform->hungUp());
  EXPECT_EQ(KitView().notice, "The sysop has ended your session.");
}

// A hang-up is carrier loss and drops the line; a termination ends the door only, and the line stays
// up for the BBS, which may take the caller back (on a DOOR32.SYS socket it shares the connection).
TEST(SessionSignals, AHangUpDropsTheLineATerminationLeavesItToTheBbs) {
  struct Case {
    int signal;
    const char* notice;
    bool hungUp;
  };
  for (const Case& c : {Case{kit::kHangupSignal, "Carrier lost.", true},
                        Case{kit::kTerminateSignal, "Session ended by the system.", false},
                        Case{kit::kInterruptSignal, "Session ended by the system.", false}}) {
    SCOPED_TRACE(c.signal);
    SimDoor s;
    ASSERT_EQ(s.WriteAndStart(), std::nullopt);
    s.platform->SignalAt(s.platform->AtSeconds(5), c.signal);
    EXPECT_EQ(test::ExitCodeOf([] {
                for (;;)
                  if (DoorKeyWaiting()) DoorReadKey();
              }),
              0);
    EXPECT_EQ(KitView().notice, c.notice);
    EXPECT_EQ(s.platform->hungUp(), c.hungUp);
  }
}

TEST_F(SessionLimitsTest, TimeGivenBackAfterAWarningIsWarnedAboutAgain) {
  Start(3);
  CallerKeysEvery(50, 1000);
  EXPECT_EQ(RunUntil(61), std::nullopt);
  ASSERT_EQ(bells_.size(), 1u);
  kit::HandleSysopKey(kit::ExtendedKey(kit::kScanAltU));  // 3 + 5 minutes in all
  EXPECT_EQ(kit::MinutesLeft(), 7);
  EXPECT_EQ(RunUntil(1000), 0);
  EXPECT_EQ(bells_, (std::vector<Bell>{{60, "Time left: 2 minutes."},
                                       {360, "Time left: 2 minutes."},
                                       {420, "Time left: 1 minute."}}));
  EXPECT_EQ(Elapsed(), 480);
}

TEST_F(SessionLimitsTest, TimeTakenBeyondWhatIsLeftEndsTheSession) {
  Start(3);
  EXPECT_EQ(RunUntil(10), std::nullopt);
  const double taken = Elapsed();
  kit::HandleSysopKey(kit::ExtendedKey(kit::kScanAltD));
  EXPECT_EQ(kit::MinutesLeft(), 0);
  EXPECT_EQ(RunUntil(1000), 0);
  EXPECT_EQ(Elapsed(), taken);  // at the next check, without waiting
  EXPECT_EQ(KitView().notice, "Time limit exceeded.");
}

TEST_F(SessionLimitsTest, NextDeadlineIsTheNearestOfMinuteChangeAndInactivity) {
  Start(45);
  const std::int64_t start = s_.platform->clock().MonotonicMicros();
  EXPECT_EQ(kit::NextLimitDeadline(), start + 60'000'000);  // 45 becomes 44 minutes
  EXPECT_EQ(RunUntil(170.5), std::nullopt);
  EXPECT_EQ(kit::NextLimitDeadline(), start + 180'000'000);  // the inactivity warning
  EXPECT_EQ(RunUntil(181), std::nullopt);
  EXPECT_EQ(kit::NextLimitDeadline(), start + 240'000'000);  // the minute change and the disconnect
}

}  // namespace
