// The plain-text renderer: a printout of the screen and one live line, the exact bytes where they
// matter, and what a teletype that knows only CR, LF, BS and characters shows of them.
#include "kit/terminal/teletype_renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/render_harness.h"
#include "support/teletype_model.h"

namespace {

using kit::Charset;
using kit::MakeAttr;
using test::Printable;
using test::RenderHarness;

constexpr std::uint8_t kText = MakeAttr(0, 2);   // black on green
constexpr std::uint8_t kSheet = MakeAttr(2, 0);  // green blocks
constexpr std::uint8_t kGrey = MakeAttr(7, 0);
const std::string kBlocks11(11, '\xdb');

// Row 3 and 4 of the sheet as printed: labels and values over blocks, one block between them.
const std::string kRow3 = kBlocks11 + "time  :\xdb" + "12:00:00" + std::string(13, '\xdb');
const std::string kRow4 = kBlocks11 + "online:\xdb" + "00:00:05" + std::string(13, '\xdb');

// A plain caller's terminal after a render of a small sheet: a title, two values with their labels on
// a band of blocks, and a line of ticks.
struct Plain {
  explicit Plain(Charset charset = Charset::kCp437)
      : h(kit::MakeLineRenderer(kit::TerminalType::kPlain, charset)) {}

  std::string Render(bool waitingForKey = false) {
    const std::string bytes = h.Render(waitingForKey);
    tty.Feed(bytes);
    return bytes;
  }
  void DrawSheet() {
    h.Clear();
    h.Write(2, 1, "Bill of Test BBS", kGrey);
    for (int row = 3; row <= 4; ++row) h.Write(1, row, std::string(40, '\xdb'), kSheet);
    h.Write(12, 3, "time  :", kText);
    h.Write(20, 3, "12:00:00", kText);
    h.Write(12, 4, "online:", kText);
    h.Write(20, 4, "00:00:05", kText);
    h.Write(4, 6, "ticks:    1  x  0,17", kText);
  }
  std::string LiveLine() const { return tty.Lines().back(); }

  RenderHarness h;
  test::TeletypeModel tty;
};

TEST(TeletypeRenderer, PrintsTheScreenRowByRowThenShowsChangesOnOneLineInPlace) {
  Plain p;
  p.DrawSheet();
  EXPECT_EQ(Printable(p.Render()), Printable("\r\n Bill of Test BBS\r\n\r\n" + kRow3 + "\r\n" + kRow4 +
                                             "\r\n\r\n   ticks:    1  x  0,17\r\n"));
  EXPECT_EQ(p.Render(), "") << "nothing changed, nothing sent";

  // A changed value comes with the label in front of it; the block between shows as a blank.
  p.h.Write(26, 3, "01", kText);
  EXPECT_EQ(Printable(p.Render()), "time  : 12:00:01");
  // A second place joins the line; the cursor stays where the writing ends.
  p.h.Write(26, 3, "02", kText);
  p.h.Write(26, 4, "06", kText);
  EXPECT_EQ(Printable(p.Render()), Printable("\b2  online: 00:00:06"));
  // Only the digits that changed, in the cheaper order: back over one, then CR and the start again.
  p.h.Write(26, 3, "03", kText);
  p.h.Write(26, 4, "07", kText);
  EXPECT_EQ(Printable(p.Render()), Printable("\b7\rtime  : 12:00:03"));

  EXPECT_EQ(p.tty.Lines(),
            (std::vector<std::string>{"", " Bill of Test BBS", "", kRow3, kRow4, "",
                                      "   ticks:    1  x  0,17", "time  : 12:00:03  online: 00:00:07"}));
  EXPECT_EQ(p.tty.stats().strayControls + p.tty.stats().loneLineFeeds, 0);
}

// What the live line shows for a change of a printed sheet.
TEST(TeletypeRenderer, ALiveSegmentIsTheRunOfTextAroundTheChange) {
  struct Case {
    const char* what;
    std::function<void(RenderHarness&)> change;
    std::string live;
  } cases[] = {
      {"a value after its label across a short gap", [](RenderHarness& h) { h.Write(14, 6, "2", kText); },
       "ticks:    2  x  0,17"},
      {"four blanks still join a run", [](RenderHarness& h) { h.Write(28, 6, "9", kText); },
       "ticks:    1  x  0,17    9"},
      {"five end it", [](RenderHarness& h) { h.Write(29, 6, "9", kText); }, "9"},
      {"a change in two runs of one row: two segments",
       [](RenderHarness& h) {
         h.Write(14, 6, "4", kText);
         h.Write(40, 6, "0,68", kText);
       },
       "ticks:    4  x  0,17  0,68"},
      {"changed picture outside the text shows as it is",
       [](RenderHarness& h) { h.Write(60, 1, std::string(6, '\xdb'), kGrey); }, std::string(6, '\xdb')},
      {"a blank for a character inside a run", [](RenderHarness& h) { h.Write(8, 6, " ", kText); },
       "tick :    1  x  0,17"},
      {"control bytes as visible substitutes",
       [](RenderHarness& h) { h.Write(30, 1, std::string("\x1b[2J\x07\x00z", 7), kGrey); }, "?[2J? z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Plain p;
    p.DrawSheet();
    p.Render();
    c.change(p.h);
    p.Render();
    EXPECT_EQ(p.LiveLine(), c.live);
    EXPECT_EQ(p.Render(), "");
    EXPECT_EQ(p.tty.stats().strayControls + p.tty.stats().loneLineFeeds + p.tty.stats().bells, 0);
  }
}

TEST(TeletypeRenderer, AChangeAtMoreThanTwoNewPlacesIsPrintedAsRowsOverTheLiveLine) {
  Plain p;
  p.DrawSheet();
  p.Render();
  p.h.Write(26, 3, "01", kText);
  p.h.Write(26, 4, "06", kText);
  p.Render();
  ASSERT_EQ(p.LiveLine(), "time  : 12:00:01  online: 00:00:06");
  // The title, the ticks and a new row at once: three new places. The rows go out whole, the first over
  // the live line (blanked where it is longer), and the live line begins again below.
  p.h.Write(2, 1, "Bill of Best BBS", kGrey);
  p.h.Write(14, 6, "2", kText);
  p.h.Write(5, 8, "Thank you", kGrey);
  const std::string bytes = p.Render();
  EXPECT_EQ(Printable(bytes.substr(0, 37)), Printable("\r Bill of Best BBS" + std::string(17, ' ') + "\r\n"));
  const std::vector<std::string> lines = p.tty.Lines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
            (std::vector<std::string>{" Bill of Best BBS", "   ticks:    2  x  0,17", "    Thank you",
                                      "time  : 12:00:01  online: 00:00:06"}));
}

TEST(TeletypeRenderer, AChangeThatDoesNotFitIsPrintedAndTheLiveLineGoesOnBelowIt) {
  Plain p;
  p.DrawSheet();
  p.Render();
  p.h.Write(26, 3, "01", kText);
  p.h.Write(26, 4, "06", kText);
  p.Render();
  const std::string notice = "Keyboard inactivity: press a key, or you will be disconnected.";
  p.h.Write(1, 24, notice, MakeAttr(14, 0));
  p.h.Write(26, 3, "02", kText);
  p.Render();
  const std::vector<std::string> lines = p.tty.Lines();
  EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
            (std::vector<std::string>{notice, "time  : 12:00:02  online: 00:00:06"}));
}

// A prompt and its field while the program waits for a key: the caller sees the field, the cursor in it,
// and what Backspace takes away.
TEST(TeletypeRenderer, WhileWaitingForAKeyTheCursorIsInTheFieldOnTheLiveLine) {
  Plain p;
  p.DrawSheet();
  p.Render();
  const std::uint8_t prompt = MakeAttr(11, 0);
  p.h.Write(5, 10, "Code : 020 ", prompt);
  p.h.MoveTo(15, 10);
  EXPECT_EQ(Printable(p.Render(true)), "Code : 020");
  EXPECT_EQ(p.tty.cursorCol(), 11);
  p.h.Write(12, 10, "5   ", prompt);  // the first key replaces the shown value
  p.h.MoveTo(13, 10);
  EXPECT_EQ(Printable(p.Render(true)), Printable("\b\b\b5  \b\b"));
  EXPECT_EQ(p.tty.cursorCol(), 9);
  p.h.Write(12, 10, "    ", prompt);  // Backspace
  p.h.MoveTo(12, 10);
  EXPECT_EQ(Printable(p.Render(true)), Printable("\b \b"));
  EXPECT_EQ(p.tty.cursorCol(), 8);
  EXPECT_EQ(p.LiveLine(), "Code :");
  EXPECT_EQ(p.Render(true), "") << "the cursor is in place already";

  // Without a wait for a key the cursor stays where the output ended.
  p.h.Write(12, 10, "7", prompt);
  p.h.MoveTo(30, 10);
  EXPECT_EQ(Printable(p.Render()), Printable("7"));
  EXPECT_EQ(p.tty.cursorCol(), 9);
}

TEST(TeletypeRenderer, PrintedTextTakenAwayFromARowIsShownByPrintingTheRowAgain) {
  Plain p;
  p.DrawSheet();
  p.Render();
  p.h.Write(17, 6, "       ", kText);
  EXPECT_EQ(Printable(p.Render()), Printable("   ticks:    1\r\n"));
  // A row emptied altogether is not printed again: an empty line would show nothing.
  p.h.Write(1, 1, std::string(80, ' '), kGrey);
  EXPECT_EQ(p.Render(), "");
}

TEST(TeletypeRenderer, AClearOrInvalidatePrintsTheWholeScreenOnAFreshLine) {
  Plain p;
  p.DrawSheet();
  p.Render();
  p.h.Write(26, 3, "01", kText);
  p.Render();
  p.h.Clear();
  p.h.Write(1, 2, "again", kGrey);
  p.h.Write(1, 4, "and again", kGrey);
  // The live line ends; the rows from the first that holds a character, an empty one between.
  EXPECT_EQ(Printable(p.Render()), Printable("\r\nagain\r\n\r\nand again\r\n"));
  p.h.Invalidate();
  EXPECT_EQ(Printable(p.Render()), Printable("\r\nagain\r\n\r\nand again\r\n"));
}

TEST(TeletypeRenderer, BellsComeAtTheEndOfTheRender) {
  Plain p;
  p.DrawSheet();
  p.Render();
  p.h.Bell();
  p.h.Write(26, 3, "01", kText);
  p.h.Bell();
  EXPECT_EQ(Printable(p.Render()), Printable("time  : 12:00:01\a\a"));
}

TEST(TeletypeRenderer, Utf8SendsTheGlyphs) {
  Plain p(Charset::kUtf8);
  p.h.Clear();
  p.h.Write(1, 1, "\xdb\x01 ok", kGrey);
  EXPECT_EQ(p.h.Render(), "\r\n\u2588\u263a ok\r\n");
  p.h.Write(1, 1, "\xdb\x02", kGrey);
  EXPECT_EQ(p.h.Render(), "\u263b ok");  // the live line: the run of text, from its first character
}

// The end of a session: the live line is finished with CR LF, so the BBS goes on at the start of a
// fresh line; with nothing on the live line nothing is needed; a second hand-back sends nothing.
TEST(TeletypeRenderer, AHandBackLeavesTheCursorAtTheStartOfAFreshLine) {
  Plain p;
  p.DrawSheet();
  EXPECT_EQ(p.h.HandBack().substr(0, 4), "\r\n B") << "the screen is brought up to date first";
  EXPECT_EQ(p.h.HandBack(), "");
  p.h.Write(26, 3, "01", kText);
  EXPECT_EQ(Printable(p.h.HandBack()), Printable("time  : 12:00:01\r\n"));
  EXPECT_EQ(p.h.HandBack(), "");
}

}  // namespace
