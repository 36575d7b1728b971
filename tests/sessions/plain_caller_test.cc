// Whole sessions of a plain-text caller (no ANSI or AVATAR) on the simulated machine, as a terminal that
// knows only CR, LF, BS and characters shows them: the bill printed once in reading order, the meter's
// values kept on one line below it, the area-code field edited there, the price box printed as rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "kit/session/kit_view.h"
#include "support/area_code_files.h"
#include "support/sim_door.h"
#include "support/teletype_model.h"
#include "support/terminal_decoder.h"

namespace {

// A session of a caller of `type` who does what `script` says; the session starts at 14:05:37.
struct Session {
  explicit Session(kit::TerminalType type, std::function<void(kit::SimPlatform&)> script)
      : run(test::TempDir::Place::kMemory) {
    run.log = test::LoginLog("Rir de Zezez", "020-1234567");
    run.exitInfo->attribute = type == kit::TerminalType::kAnsi ? bbsfiles::kAttrAnsi : 0;
    run.script = std::move(script);
    run.WriteFiles();
    code = run.Run();
    screen = test::CallerView(kit::KitView().screen, kit::Charset::kCp437);
  }

  // What went down the line up to `seconds` into the session.
  std::string SentBy(double seconds) const {
    std::size_t end = 0;
    for (const kit::SimPlatform::SendMark& mark : run.platform->sends()) {
      if (mark.at <= run.platform->AtSeconds(seconds)) end = mark.end;
    }
    return run.platform->sentToCaller().substr(0, end);
  }
  // Row `row` of the kit's screen at the end, as a plain terminal prints it.
  std::string Row(int row) const {
    std::string text;
    for (int col = 1; col <= kit::kColumns; ++col) text.push_back(static_cast<char>(screen.at(col, row).ch));
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  test::SimDoor run;
  int code = -1;
  kit::ScreenBuffer screen;
};

// A row of the bill with another time in the field at columns 20 to 27.
std::string WithTime(std::string row, const char* time) {
  return row.replace(19, 8, time);
}

std::vector<std::string> Tail(const std::vector<std::string>& lines, std::size_t n) {
  return std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(std::min(n, lines.size())),
                                  lines.end());
}

TEST(PlainCaller, TheBillIsPrintedOnceAndTheLiveValuesStayOnOneLineBelowIt) {
  const Session plain(kit::TerminalType::kPlain,
                      [](kit::SimPlatform& p) { p.CallerSendsAt(p.AtSeconds(5.5), "q"); });
  ASSERT_EQ(plain.code, 4);

  // After the bill: a fresh line, then rows 1 to 23 in reading order (the meter has changed only the
  // time and the time online since, in columns 20 to 27 of rows 14 and 16), and the cursor below them.
  test::TeletypeModel tty;
  tty.Feed(plain.SentBy(0));
  std::vector<std::string> lines = tty.Lines();
  ASSERT_EQ(lines.size(), 25u) << "the bill and the line below it fill a screen of 25 rows";
  EXPECT_EQ(lines[0], "");
  for (int row = 1; row <= 23; ++row) {
    std::string expected = plain.Row(row);
    if (row == 14) expected = WithTime(expected, "14:05:37");
    if (row == 16) expected = WithTime(expected, "00:00:00");
    EXPECT_EQ(test::Printable(lines[row]), test::Printable(expected)) << "row " << row;
  }
  EXPECT_EQ(lines[1], " Uw rekening van De Zoemer BBS");
  EXPECT_EQ(lines[24], "");
  EXPECT_EQ(tty.cursorCol(), 1);

  // Five seconds on: the same printout, and one line with the time and the time online, each with its
  // label, the block between them shown as a blank.
  tty = test::TeletypeModel();
  tty.Feed(plain.SentBy(5));
  const std::vector<std::string> later = tty.Lines();
  ASSERT_EQ(later.size(), 25u);
  EXPECT_EQ(std::vector<std::string>(later.begin(), later.end() - 1),
            std::vector<std::string>(lines.begin(), lines.end() - 1));
  EXPECT_EQ(later.back(), "tijd  : 14:05:42  online: 00:00:05");
  EXPECT_EQ(tty.stats().strayControls + tty.stats().loneLineFeeds + tty.stats().bells, 0);

  // Those five seconds cost a plain caller not much more than an ANSI caller the same five seconds.
  const Session ansi(kit::TerminalType::kAnsi,
                     [](kit::SimPlatform& p) { p.CallerSendsAt(p.AtSeconds(5.5), "q"); });
  const std::size_t plainBytes = plain.SentBy(5).size() - plain.SentBy(0).size();
  const std::size_t ansiBytes = ansi.SentBy(5).size() - ansi.SentBy(0).size();
  EXPECT_LE(plainBytes * 2, ansiBytes * 3) << plainBytes << " plain, " << ansiBytes << " ANSI";
}

TEST(PlainCaller, TheAreaCodeFieldIsEditedOnTheLiveLineAndThePriceBoxIsPrinted) {
  const Session plain(kit::TerminalType::kPlain, [](kit::SimPlatform& p) {
    p.CallerSendsAt(p.AtSeconds(1.5), "n");
    p.CallerSendsAt(p.AtSeconds(2.5), "01");
    p.CallerSendsAt(p.AtSeconds(3.5), "\x7f");  // Backspace, as many terminals send it
    p.CallerSendsAt(p.AtSeconds(4.5), "10\r");
    p.CallerSendsAt(p.AtSeconds(6.5), "p");
    p.CallerSendsAt(p.AtSeconds(7.5), " ");
    p.CallerSendsAt(p.AtSeconds(8.5), "q");
  });
  ASSERT_EQ(plain.code, 4);
  const std::string prompt = "tijd  : 14:05:38  online: 00:00:01  Wat is het nieuwe netnummer : ";
  struct Step {
    double at;
    std::string live;
  } steps[] = {{2, prompt + "020"}, {3, prompt + "01"}, {4, prompt + "0"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.at);
    test::TeletypeModel tty;
    tty.Feed(plain.SentBy(step.at));
    EXPECT_EQ(tty.Lines().back(), step.live);
    EXPECT_EQ(tty.cursorCol(), static_cast<int>(step.live.size()) + 1) << "the cursor after the field's text";
  }

  // Enter: the area 010 has other local codes, which change the panel on three rows at once: those rows
  // are printed again, the first over the live line.
  test::TeletypeModel tty;
  tty.Feed(plain.SentBy(4.9));
  EXPECT_EQ(Tail(tty.Lines(), 4),
            (std::vector<std::string>{WithTime(plain.Row(14), "14:05:41"), plain.Row(15),
                                      WithTime(plain.Row(16), "00:00:04"), ""}));
  EXPECT_NE(tty.Lines().rbegin()[3].find("010  011"), std::string::npos);

  // P: the box over rows 11 to 22 comes as the rows it changed; any key, and the panel's rows come
  // again.
  auto holds = [](const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
  };
  tty = test::TeletypeModel();
  tty.Feed(plain.SentBy(7));
  const std::vector<std::string> box = Tail(tty.Lines(), 12);
  EXPECT_TRUE(holds(box,
                    "\xB3"
                    "De prijzen van PTT Telecom\xB3"));
  EXPECT_TRUE(holds(box, "\xB3 lokaal : 17 ct /300 sec  \xB3"));
  EXPECT_TRUE(holds(box, "\xC0\xC4\xC4"));  // the box's bottom line, row 22
  EXPECT_FALSE(holds(box, "Lokale Netnummers"));
  tty = test::TeletypeModel();
  tty.Feed(plain.SentBy(8));
  const std::vector<std::string> panel = Tail(tty.Lines(), 12);
  EXPECT_TRUE(holds(panel, plain.Row(12)));  // Lokale Netnummers
  EXPECT_TRUE(holds(panel, plain.Row(18)));  // <N> Verander netnummer
  EXPECT_FALSE(holds(panel, "De prijzen"));
  EXPECT_EQ(tty.stats().strayControls + tty.stats().loneLineFeeds + tty.stats().bells, 0);
}

}  // namespace
