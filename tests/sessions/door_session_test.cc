// Whole runs of the door on the simulated machine: start-up from a node directory, the bill, the live
// meter second by second, the menu, and the exit code, with the caller's screen decoded from the bytes
// that went down the line. And one run of the real binary in a pty as a remote ANSI caller.
#include <gtest/gtest.h>

#include <functional>

#include "dos/host_path.h"
#include "kit/session/kit_internal.h"
#include "kit/session/kit_view.h"
#include "support/area_code_files.h"
#include "support/sim_door.h"
#include "support/terminal_decoder.h"

namespace {

using Script = std::function<void(kit::SimPlatform&)>;

// What the caller's terminal showed just after each send, with the time of the send.
struct Frame {
  std::int64_t at;
  kit::ScreenBuffer screen;
};

std::string Cells(const kit::ScreenBuffer& screen, int col, int row, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>(screen.at(col + i, row).ch);
  return text;
}

class DoorSession : public ::testing::Test {
 protected:
  DoorSession() {
    node_.dat = test::AreaCodeDat({{20, {20, 23, 75}}, {10, {10, 15}}});
    StartAt(14, 5, 40);
    Login("14:05:37");
  }

  // The run starts on Thursday 5 March 1998 (a weekday) at the given time.
  void StartAt(int hour, int minute, int second) {
    node_.settings.startWallMicros = kit::SimClock::MicrosAt(1998, 3, 5, hour, minute, second);
  }
  // The caller logged in at "HH:MM:SS": EXITINFO.BBS holds HH:MM, the BBS's log the whole time.
  void Login(const std::string& time) {
    node_.exitInfo->loginTime = time.substr(0, 5);
    node_.log = "+ 05 Mar 14:00:02 RA   Another Caller logged in\r\n+ 05 Mar " + time +
                " RA   Rir de Zezez (Amsterdam) logged in\r\n";
  }

  int Run(const Script& script, kit::TerminalType terminal = kit::TerminalType::kAnsi) {
    if (terminal == kit::TerminalType::kAvatar) node_.exitInfo->attribute2 = 0x02;
    node_.script = script;
    node_.WriteFiles();
    exitInfoBefore_ = test::ReadFile(node_.ExitInfoPath());
    const int code = node_.Run();
    frames_.clear();
    test::TerminalDecoder decoder(terminal, kit::Charset::kCp437);
    std::size_t fed = 0;
    for (const kit::SimPlatform::SendMark& mark : node_.platform->sends()) {
      decoder.Feed(std::string_view(node_.platform->sentToCaller()).substr(fed, mark.end - fed));
      fed = mark.end;
      frames_.push_back({mark.at, decoder.screen()});
    }
    stats_ = decoder.stats();
    return code;
  }

  std::int64_t At(double seconds) const {
    return node_.settings.startWallMicros + static_cast<std::int64_t>(seconds * 1e6);
  }
  const kit::ScreenBuffer& Final() const { return frames_.back().screen; }
  // The caller's screen as it stood at `seconds` after the start.
  const kit::ScreenBuffer& ShownAt(double seconds) const {
    const Frame* shown = &frames_.front();
    for (const Frame& f : frames_) {
      if (f.at <= At(seconds)) shown = &f;
    }
    return shown->screen;
  }

  test::SimDoor node_;
  std::string exitInfoBefore_;
  std::vector<Frame> frames_;
  test::DecoderStats stats_;
};

TEST_F(DoorSession, TheCallerSeesTheBillAsTheKitDrewItAndQuitEndsWithFour) {
  for (kit::TerminalType terminal : {kit::TerminalType::kAnsi, kit::TerminalType::kAvatar}) {
    SCOPED_TRACE(terminal == kit::TerminalType::kAnsi ? "ANSI" : "AVATAR");
    const int code = Run([this](kit::SimPlatform& sim) { sim.CallerSendsAt(At(2.5), "Q"); }, terminal);
    EXPECT_EQ(code, 4);
    EXPECT_EQ(
        test::ScreenDifference(Final(), test::CallerView(kit::KitView().screen, kit::Charset::kCp437), false),
        "");
    EXPECT_EQ(Cells(Final(), 2, 1, 29), "Uw rekening van De Zoemer BBS");
    EXPECT_EQ(Cells(Final(), 3, 8, 12), "Rir de Zezez");
    EXPECT_EQ(Cells(Final(), 20, 15, 8), "14:05:37");  // the login second from the BBS's log
    EXPECT_EQ(Cells(Final(), 20, 14, 8), "14:05:42");
    EXPECT_EQ(Cells(Final(), 20, 16, 8), "00:00:05");
    EXPECT_EQ(Cells(Final(), 59, 14, 13), "020  023  075");
    EXPECT_EQ(Final().at(20, 14).attr, kit::MakeAttr(0, 2));
    EXPECT_EQ(stats_.strayControls, 0);
    EXPECT_EQ(stats_.loneLineFeeds, 0);
    EXPECT_EQ(stats_.scrolls, 0);
    // The local screen: the same rows under the status line.
    kit::ComposeLocalScreen();
    for (int row = 1; row <= 23; ++row) {
      EXPECT_EQ(Cells(kit::KitView().localScreen, 1, row, 80), Cells(kit::KitView().screen, 1, row, 80))
          << row;
    }
    EXPECT_NE(Cells(kit::KitView().localScreen, 1, 24, 80).find("Rir de Zezez"), std::string::npos);
    EXPECT_EQ(test::ReadFile(node_.ExitInfoPath()), exitInfoBefore_);
    EXPECT_TRUE(node_.platform->restored());
  }
}

struct Course {
  const char* name;
  const char* login;
  int hour, minute, second;
  // Fields one, two and three seconds after the start: time of day, online time, ticks, amount.
  const char* fields[4][4];
};

TEST_F(DoorSession, LiveFieldsFollowTheClockSecondBySecond) {
  const Course courses[] = {
      {"minute carry",
       "14:05:37",
       14,
       6,
       35,
       {{"14:06:35", "00:00:58", "1  ", "0,17  "},
        {"14:06:36", "00:00:59", "1  ", "0,17  "},
        {"14:06:37", "00:01:00", "1  ", "0,17  "},
        {"14:06:38", "00:01:01", "1  ", "0,17  "}}},
      {"hour carry",
       "13:06:37",
       14,
       6,
       35,
       {{"14:06:35", "00:59:58", "24 ", "4,08  "},
        {"14:06:36", "00:59:59", "24 ", "4,08  "},
        {"14:06:37", "01:00:00", "25 ", "4,25  "},
        {"14:06:38", "01:00:01", "25 ", "4,25  "}}},
      {"six o'clock",
       "16:59:58",
       17,
       59,
       57,
       {{"17:59:57", "00:59:59", "24 ", "4,08  "},
        {"17:59:58", "01:00:00", "25 ", "4,25  "},
        {"17:59:59", "01:00:01", "25 ", "4,25  "},
        {"18:00:00", "01:00:02", "25 ", "4,25  "}}},  // the evening rate counts only seconds after 18:00
  };
  for (const Course& c : courses) {
    SCOPED_TRACE(c.name);
    StartAt(c.hour, c.minute, c.second);
    Login(c.login);
    ASSERT_EQ(Run([this](kit::SimPlatform& sim) { sim.CallerSendsAt(At(3.5), "q"); }), 4);
    for (int s = 0; s <= 3; ++s) {
      const kit::ScreenBuffer& shown = ShownAt(s + 0.5);
      EXPECT_EQ(Cells(shown, 20, 14, 8), c.fields[s][0]) << s;
      EXPECT_EQ(Cells(shown, 20, 16, 8), c.fields[s][1]) << s;
      EXPECT_EQ(Cells(shown, 22, 18, 3), c.fields[s][2]) << s;
      EXPECT_EQ(Cells(shown, 42, 18, 6), c.fields[s][3]) << s;
      EXPECT_EQ(Cells(shown, 25, 18, 1), "x");
    }
  }
}

TEST_F(DoorSession, MenuChoices) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, const char*>> keys;
    const char* grid;  // columns 59 to 71 of row 14 at the end
    int bells;
  };
  const Case cases[] = {
      {"N with digits and Enter", {{1.5, "N"}, {2.0, "010\r"}, {3.0, "Q"}}, "010  015     ", 0},
      {"n with letters between", {{1.5, "n"}, {2.0, "0a1b0\r"}, {3.0, "q"}}, "010  015     ", 2},
      {"P and any key", {{1.5, "P"}, {2.5, "\x1b[A"}, {3.0, "Q"}}, "020  023  075", 0},
      {"keys outside the menu", {{1.5, "X5\r\x1b[A"}, {3.0, "Q"}}, "020  023  075", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Run([&c](kit::SimPlatform& sim) {
                for (const auto& [at, keys] : c.keys) sim.CallerSendsAt(sim.AtSeconds(at), keys);
              }),
              4);
    EXPECT_EQ(Cells(Final(), 59, 14, 13), c.grid);
    EXPECT_EQ(stats_.bells, c.bells);
    EXPECT_EQ(Cells(Final(), 7, 22, 37), std::string(37, ' '));
    EXPECT_EQ(
        test::ScreenDifference(Final(), test::CallerView(kit::KitView().screen, kit::Charset::kCp437), false),
        "");
  }
}

TEST_F(DoorSession, StrayKeysLeaveTheMeterRunningAndPStillShowsThePrices) {
  ASSERT_EQ(Run([this](kit::SimPlatform& sim) {
              sim.CallerSendsAt(At(1.5), "\r");
              sim.CallerSendsAt(At(1.6), "7");
              sim.CallerSendsAt(At(1.7), "\x1b[B");
              sim.CallerSendsAt(At(4.0), "P");
              sim.CallerSendsAt(At(6.5), " ");
              sim.CallerSendsAt(At(7.5), "Q");
            }),
            4);
  // The two seconds after the stray keys: the time of day and the online time move on.
  EXPECT_EQ(Cells(ShownAt(2.5), 20, 14, 8), "14:05:42");
  EXPECT_EQ(Cells(ShownAt(2.5), 20, 16, 8), "00:00:05");
  EXPECT_EQ(Cells(ShownAt(3.5), 20, 14, 8), "14:05:43");
  EXPECT_EQ(Cells(ShownAt(3.5), 20, 16, 8), "00:00:06");
  // P is the menu's still.
  EXPECT_EQ(Cells(ShownAt(5.0), 53, 12, 26), "De prijzen van PTT Telecom");
  EXPECT_EQ(Cells(Final(), 56, 12, 19), "  Lokale Netnummers");
}

// A run-time error (the door's own files missing, a new sysop's likeliest mistake): the caller is shown
// the short line once and has three seconds (or until a key, the hang-up or a signal) to read it; the
// sysop finds the whole text with the path in the system log, and standard error has it without the
// directories, or nothing where standard error is the caller's screen.
TEST_F(DoorSession, ARunTimeErrorShowsTheCallerAShortLineForThreeSeconds) {
  struct Case {
    const char* what;
    bool ctl;  // bkzoemer.ctl is there (else bkzoemer.dat is missing)
    Script script;
    std::int64_t held;
    bool standardErrorOnScreen = false;
  };
  const Case cases[] = {
      {.what = "no bkzoemer.ctl, nobody types", .ctl = false, .script = nullptr, .held = 3'000'000},
      {.what = "no bkzoemer.dat, nobody types", .ctl = true, .script = nullptr, .held = 3'000'000},
      {.what = "a key after a second",
       .ctl = true,
       .script = [this](kit::SimPlatform& p) { p.CallerSendsAt(At(1), "x"); },
       .held = 1'000'000},
      {.what = "the caller hangs up",
       .ctl = true,
       .script = [this](kit::SimPlatform& p) { p.HangupAt(At(0.5)); },
       .held = 500'000},
      {.what = "the BBS ends the door",
       .ctl = true,
       .script = [this](kit::SimPlatform& p) { p.SignalAt(At(2), kit::kTerminateSignal); },
       .held = 2'000'000},
      {.what = "standard error is the caller's terminal",
       .ctl = true,
       .script = nullptr,
       .held = 3'000'000,
       .standardErrorOnScreen = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int number = c.ctl ? 103 : 2;
    const std::string place = c.ctl ? "Eof(" + dos::JoinPath(node_.ProgramDir(), "bkzoemer.dat") + ")"
                                    : "ReadLn(" + dos::JoinPath(node_.ProgramDir(), "bkzoemer.ctl") + ")";
    const std::string file = c.ctl ? "bkzoemer.dat" : "bkzoemer.ctl";
    node_.ctl = c.ctl ? std::optional<std::string>("020\r\n") : std::nullopt;
    node_.dat = c.ctl ? std::nullopt : std::optional<std::string>(test::AreaCodeDat({{20, {20}}}));
    node_.settings.standardErrorOnScreen = c.standardErrorOnScreen;
    testing::internal::CaptureStderr();
    ASSERT_EQ(Run(c.script ? c.script : [](kit::SimPlatform&) {}), number);
    const std::string standardError = testing::internal::GetCapturedStderr();
    const std::string shown = "Runtime error " + std::to_string(number) + ", back to the BBS.";
    EXPECT_EQ(Cells(Final(), 1, 24, 80), shown + std::string(80 - shown.size(), ' '));
    const std::string& sent = node_.platform->sentToCaller();
    EXPECT_EQ(sent.find(shown), sent.rfind(shown));  // once
    for (int row = 1; row <= 25; ++row) {
      EXPECT_EQ(Cells(Final(), 1, row, 80).find(node_.dir().path()), std::string::npos) << "row " << row;
    }
    // The hold comes after the last bytes (the hand-back), and the door waits for them to be read after it.
    ASSERT_EQ(node_.platform->readWaits().size(), 1u);
    EXPECT_EQ(node_.platform->readWaits()[0].end, sent.size());
    EXPECT_EQ(node_.platform->readWaits()[0].at - node_.platform->sends().back().at, c.held);
    const std::string whole =
        "Runtime error " + std::to_string(number) + " at " + place + " within door, back to the BBS.";
    EXPECT_EQ(node_.platform->systemLog(), std::vector<std::string>{whole});
    EXPECT_EQ(standardError, c.standardErrorOnScreen ? ""
                                                     : "bkzoemer: Runtime error " + std::to_string(number) +
                                                           " at " + place.substr(0, place.find('(') + 1) +
                                                           file + ") within door, back to the BBS.\n");
  }
}

TEST_F(DoorSession, AreaCodeChangeTurnsTheCallInterlocal) {
  ASSERT_EQ(Run([this](kit::SimPlatform& sim) {
              sim.CallerSendsAt(At(1.5), "N");
              sim.CallerSendsAt(At(2.0), "010\r");
              sim.CallerSendsAt(At(60.5), "Q");
            }),
            4);
  // At 14:06:40, 63 seconds online on an interlocal day call: 2 ticks of 47 seconds.
  EXPECT_EQ(Cells(Final(), 20, 16, 8), "00:01:03");
  EXPECT_EQ(Cells(Final(), 22, 18, 3), "2  ");
  EXPECT_EQ(Cells(Final(), 42, 18, 6), "0,34  ");
}

TEST_F(DoorSession, ThePriceBoxShowsWhileTheMeterStandsStill) {
  ASSERT_EQ(Run([this](kit::SimPlatform& sim) {
              sim.CallerSendsAt(At(1.5), "p");
              sim.CallerSendsAt(At(5.5), " ");
              sim.CallerSendsAt(At(6.5), "Q");
            }),
            4);
  const kit::ScreenBuffer& during = ShownAt(4.0);
  EXPECT_EQ(Cells(during, 53, 12, 26), "De prijzen van PTT Telecom");
  EXPECT_EQ(Cells(during, 20, 14, 8), "14:05:41");  // the meter stood still
  EXPECT_EQ(Cells(Final(), 56, 12, 19), "  Lokale Netnummers");
  EXPECT_EQ(Cells(Final(), 52, 21, 28), std::string(28, ' '));
  // The online time counts the time spent on the prices screen.
  EXPECT_EQ(Cells(Final(), 20, 16, 8), "00:00:09");
}

TEST_F(DoorSession, HangUpDuringTheMeterEndsWithZeroAndGivesTheSessionBack) {
  ASSERT_EQ(Run([this](kit::SimPlatform& sim) { sim.HangupAt(At(3.5)); }), 0);
  EXPECT_EQ(Cells(Final(), 20, 14, 8), "14:05:43");  // the meter ran until the line went
  EXPECT_EQ(test::ReadFile(node_.ExitInfoPath()), exitInfoBefore_);
  EXPECT_TRUE(node_.platform->restored());
  EXPECT_NE(node_.Log().find("Carrier lost."), std::string::npos);
}

TEST_F(DoorSession, LocalLoginDrawsOnTheSysopsTerminalWithTheStatusLine) {
  node_.dorinfo->comPort = "COM0";
  ASSERT_EQ(Run([this](kit::SimPlatform& sim) { sim.LocalTypesAt(At(2.5), "q"); }), 4);
  EXPECT_TRUE(node_.platform->sentToCaller().empty());
  test::TerminalDecoder local(kit::TerminalType::kAnsi, kit::Charset::kUtf8);
  // What the sysop's terminal showed before the door handed it back (the reset moves below the screen).
  std::string shown = node_.platform->shownLocally();
  const std::string_view reset = kit::LocalTerminalReset();
  ASSERT_TRUE(shown.size() >= reset.size() &&
              shown.compare(shown.size() - reset.size(), reset.size(), reset) == 0);
  shown.resize(shown.size() - reset.size());
  local.Feed(shown);
  EXPECT_EQ(local.RowText(1, 2, 30), "Uw rekening van De Zoemer BBS");
  EXPECT_EQ(local.RowText(14, 20, 27), "14:05:42");
  EXPECT_NE(local.RowText(24).find("Rir de Zezez"), std::string::npos);
  EXPECT_NE(local.RowText(25).find("Time left"), std::string::npos);
  EXPECT_EQ(local.stats().strayControls, 0);
}

TEST_F(DoorSession, ASysopsTerminalOfFewerRowsIsDrawnOnlyAsFarAsItReaches) {
  // On 80 by 24 a move to row 25 would land on row 24 and mix the two status rows there.
  node_.dorinfo->comPort = "COM0";
  node_.settings.consoleRows = 24;
  ASSERT_EQ(Run([this](kit::SimPlatform& sim) { sim.LocalTypesAt(At(2.5), "q"); }), 4);
  std::string shown = node_.platform->shownLocally();
  shown.resize(shown.size() - kit::LocalTerminalReset().size());  // the reset goes below the screen
  EXPECT_EQ(shown.find("\x1b[25"), std::string::npos);
  test::TerminalDecoder local(kit::TerminalType::kAnsi, kit::Charset::kUtf8);
  local.Feed(shown);
  EXPECT_EQ(local.RowText(1, 2, 30), "Uw rekening van De Zoemer BBS");
  EXPECT_NE(local.RowText(24).find("Rir de Zezez"), std::string::npos);
  EXPECT_EQ(local.RowText(25), std::string(80, ' '));
}

}  // namespace
