// What the caller's terminal is left with when the door hands the line back to the BBS: after Q, after
// the kit's own ends (time limit, inactivity) and after a run-time error, decoded from the line for
// ANSI, AVATAR and plain callers. The BBS's next text must land on a fresh line below the door's rows,
// in the terminal's default colours, and leave the door's picture alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/session/kit_view.h"
#include "support/area_code_files.h"
#include "support/sim_door.h"
#include "support/teletype_model.h"
#include "support/terminal_decoder.h"

namespace {

using kit::TerminalType;

constexpr std::uint8_t kDefaultColours = kit::MakeAttr(7, 0);
const std::string kBbsText = "Back at the BBS.";

struct End {
  const char* what;
  std::function<void(test::SimDoor&)> setUp;
  int exitCode;
  int rowBelow;  // the row of the line below the last the door used: 24 below the bill, 25 below a notice
};

const End kEnds[] = {
    {"Q",
     [](test::SimDoor& run) {
       run.script = [](kit::SimPlatform& p) { p.CallerSendsAt(p.AtSeconds(1.5), "q"); };
     },
     4, 24},
    {"time limit", [](test::SimDoor& run) { run.dorinfo->minutesLeft = 1; }, 0, 25},
    {"inactivity", [](test::SimDoor&) {}, 0, 25},
    // bkzoemer.dat cut short before the caller's area: the bill stops at the area codes.
    {"run-time error",
     [](test::SimDoor& run) {
       run.dat = test::AreaCodeDat({{10, {10, 11}}}) + std::string(20, '\0');
     },
     100, 25},
};

struct Ended {
  int code = -1;
  std::string sent;
  kit::ScreenBuffer screen;  // the kit's screen as the caller is to see it
};

Ended RunToEnd(const End& end, TerminalType type) {
  test::SimDoor run(test::TempDir::Place::kMemory);
  run.log = test::LoginLog("Rir de Zezez", "020-1234567");
  run.exitInfo->attribute = type == TerminalType::kAnsi ? bbsfiles::kAttrAnsi : 0;
  run.exitInfo->attribute2 = type == TerminalType::kAvatar ? bbsfiles::kAttr2Avatar : 0;
  run.script = [](kit::SimPlatform& p) { p.HangupAt(p.AtSeconds(600)); };  // a backstop
  end.setUp(run);
  Ended ended;
  run.WriteFiles();
  ended.code = run.Run();
  ended.sent = run.platform->sentToCaller();
  ended.screen = test::CallerView(kit::KitView().screen, kit::Charset::kCp437);
  return ended;
}

// The parameters of the last SGR sequence in `bytes` ("" when there is none).
std::string LastSgr(const std::string& bytes) {
  std::string last;
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
    const std::size_t final = bytes.find_first_not_of("0123456789;", at + 2);
    if (final != std::string::npos && bytes[final] == 'm') last = bytes.substr(at + 2, final - at - 2);
  }
  return last;
}

TEST(HandBack, AnsiAndAvatarCallersGetDefaultColoursAndTheCursorBelowTheDoorsRows) {
  for (TerminalType type : {TerminalType::kAnsi, TerminalType::kAvatar}) {
    for (const End& end : kEnds) {
      SCOPED_TRACE(std::string(type == TerminalType::kAnsi ? "ANSI, " : "AVATAR, ") + end.what);
      const Ended ended = RunToEnd(end, type);
      ASSERT_EQ(ended.code, end.exitCode);
      test::TerminalDecoder dec(type, kit::Charset::kCp437);
      dec.Feed(ended.sent);
      EXPECT_EQ(test::ScreenDifference(dec.screen(), ended.screen, false), "");
      if (end.rowBelow == 25) {
        EXPECT_NE(dec.RowText(24).find_first_not_of(' '), std::string::npos) << "the kit's notice";
      }
      EXPECT_EQ(dec.cursorCol(), 1);
      EXPECT_EQ(dec.cursorRow(), end.rowBelow);
      EXPECT_EQ(dec.attr(), kDefaultColours);
      if (type == TerminalType::kAnsi) {
        EXPECT_EQ(LastSgr(ended.sent), "0") << "a reset gives the terminal's own default colours";
      } else {
        const std::size_t attr = ended.sent.rfind("\x16\x01");
        ASSERT_NE(attr, std::string::npos);
        EXPECT_EQ(ended.sent[attr + 2], '\x07');
      }
      EXPECT_EQ(dec.stats().scrolls + dec.stats().strayControls + dec.stats().unknownSequences, 0);

      dec.Feed(kBbsText);
      EXPECT_EQ(dec.RowText(end.rowBelow, 1, static_cast<int>(kBbsText.size())), kBbsText);
      EXPECT_EQ(dec.screen().at(1, end.rowBelow).attr, kDefaultColours);
      kit::ScreenBuffer doorRows = ended.screen;
      for (int col = 1; col <= static_cast<int>(kBbsText.size()); ++col) {
        doorRows.at(col, end.rowBelow) = dec.screen().at(col, end.rowBelow);
      }
      EXPECT_EQ(test::ScreenDifference(dec.screen(), doorRows, false), "")
          << "the BBS's text left the bill alone";
    }
  }
}

TEST(HandBack, APlainCallerGetsTheCursorAtTheStartOfAFreshLine) {
  for (const End& end : kEnds) {
    SCOPED_TRACE(end.what);
    const Ended ended = RunToEnd(end, TerminalType::kPlain);
    ASSERT_EQ(ended.code, end.exitCode);
    test::TeletypeModel tty;
    tty.Feed(ended.sent);
    const std::vector<std::string> lines = tty.Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back(), "");
    EXPECT_NE(lines.rbegin()[1], "") << "no empty line between the door's last and the BBS's first";
    EXPECT_EQ(tty.cursorCol(), 1);
    if (end.rowBelow == 25) {  // the kit's notice on row 24 reached the caller, on a line of its own or
                               // on the live line
      std::string notice;
      for (int col = 1; col <= kit::kColumns; ++col)
        notice.push_back(static_cast<char>(ended.screen.at(col, 24).ch));
      notice.erase(notice.find_last_not_of(' ') + 1);
      ASSERT_FALSE(notice.empty());
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(notice) != std::string::npos;
      }));
    }
    EXPECT_EQ(tty.stats().strayControls + tty.stats().loneLineFeeds, 0);
    tty.Feed(kBbsText);
    EXPECT_EQ(tty.Lines().back(), kBbsText);
  }
}

}  // namespace
