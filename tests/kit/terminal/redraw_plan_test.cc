// Large changes of screen, which the caller's renderer plans over the whole screen: a sheet of block
// characters with texts on it, and a box drawn over a panel. Each is played on test terminals of both
// kinds of wrap and must show the kit's screen; the plan must cost no more than drawing the same
// change a row at a time (small changes, which go by the renderer's walk along each row), and under
// AVATAR, where a run costs three bytes whatever its length, the sheet's runs go under its texts.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "kit/terminal/line_renderer.h"
#include "support/render_harness.h"
#include "support/terminal_decoder.h"

namespace {

using kit::Charset;
using kit::MakeAttr;
using kit::TerminalType;
using test::RenderHarness;
using test::TerminalDecoder;
using test::WrapMode;

constexpr std::uint8_t kSheet = MakeAttr(7, 0);  // grey blocks
constexpr std::uint8_t kText = MakeAttr(0, 7);   // black on grey
constexpr std::uint8_t kFrame = MakeAttr(7, 0);
constexpr std::uint8_t kBoxText = MakeAttr(14, 0);

struct Row {
  int col, row;
  std::string text;
  std::uint8_t attr;
};

// A sheet of 60 by 12 grey blocks, a text on every other row of it.
std::vector<Row> Sheet() {
  std::vector<Row> rows;
  for (int row = 3; row <= 14; ++row) {
    rows.push_back({1, row, std::string(60, '\xdb'), kSheet});
    if (row % 2 == 0) rows.push_back({4 + row, row, "Naam " + std::to_string(row) + ": Rir de Zezez", kText});
  }
  return rows;
}

// A box of 30 by 12 at the right: a frame, blanks inside, and two colours of text.
std::vector<Row> Box() {
  std::vector<Row> rows;
  rows.push_back({48, 5, "\xda" + std::string(28, '\xc4') + "\xbf", kFrame});
  for (int row = 6; row <= 15; ++row) {
    rows.push_back({48, row, "\xb3" + std::string(28, ' ') + "\xb3", kFrame});
    if (row % 3 == 0) rows.push_back({51, row, "Tarief " + std::to_string(row) + "  0,17", kBoxText});
  }
  rows.push_back({48, 16, "\xc0" + std::string(28, '\xc4') + "\xd9", kFrame});
  return rows;
}

struct Drawn {
  std::string setup;  // the clear and `first`
  std::string bytes;  // the change
  kit::ScreenBuffer screen;
  int col = 0;
  int row = 0;
};

// Clears, draws `first` and renders, then draws `change`: rendered at once, or row by row.
Drawn Draw(TerminalType type, const std::vector<Row>& first, const std::vector<Row>& change, bool rowByRow) {
  RenderHarness h(kit::MakeLineRenderer(type, Charset::kCp437));
  h.Clear();
  for (const Row& r : first) h.Write(r.col, r.row, r.text, r.attr);
  Drawn drawn;
  drawn.setup = h.Render();
  for (const Row& r : change) {
    h.Write(r.col, r.row, r.text, r.attr);
    if (rowByRow) drawn.bytes += h.Render();
  }
  drawn.bytes += h.Render();
  drawn.screen = h.screen();
  drawn.col = h.col();
  drawn.row = h.row();
  return drawn;
}

// Plays the bytes that drew `first` and then `change` (at once) on both kinds of terminal, which must
// show the kit's screen; returns how many cells the change drew twice (a run painted, a text over it).
int PlayAndCountOverdraw(TerminalType type, const std::vector<Row>& first, const std::vector<Row>& change) {
  const Drawn after = Draw(type, first, change, false);
  int twice = 0;
  for (const WrapMode wrap : {WrapMode::kImmediate, WrapMode::kDeferred}) {
    SCOPED_TRACE(wrap == WrapMode::kImmediate ? "immediate wrap" : "deferred wrap");
    TerminalDecoder dec(type, Charset::kCp437, wrap);
    dec.Feed(after.setup);
    std::array<int, kit::kColumns * kit::kRows> changes{};
    kit::ScreenBuffer last = dec.screen();
    for (const char byte : after.bytes) {
      dec.Feed(std::string_view(&byte, 1));
      for (int row = 1; row <= kit::kRows; ++row) {
        for (int col = 1; col <= kit::kColumns; ++col) {
          if (!kit::LooksSame(dec.screen().at(col, row), last.at(col, row)))
            ++changes[(row - 1) * 80 + col - 1];
        }
      }
      last = dec.screen();
    }
    EXPECT_EQ(test::ScreenDifference(dec.screen(), test::CallerView(after.screen, Charset::kCp437), false),
              "");
    EXPECT_EQ(dec.cursorCol(), after.col);
    EXPECT_EQ(dec.cursorRow(), after.row);
    EXPECT_EQ(dec.stats().strayControls + dec.stats().loneLineFeeds + dec.stats().unknownSequences, 0);
    twice = 0;
    for (const int n : changes) twice += n > 1;
  }
  return twice;
}

TEST(RedrawPlan, AvatarPaintsTheSheetsRunsUnderItsTexts) {
  const std::vector<Row> sheet = Sheet();
  EXPECT_GT(PlayAndCountOverdraw(TerminalType::kAvatar, {}, sheet), 0);
  EXPECT_LT(Draw(TerminalType::kAvatar, {}, sheet, false).bytes.size(),
            Draw(TerminalType::kAvatar, {}, sheet, true).bytes.size());
}

TEST(RedrawPlan, AnsiSheetIsExactAndNoDearerThanRowByRow) {
  const std::vector<Row> sheet = Sheet();
  PlayAndCountOverdraw(TerminalType::kAnsi, {}, sheet);
  EXPECT_LE(Draw(TerminalType::kAnsi, {}, sheet, false).bytes.size(),
            Draw(TerminalType::kAnsi, {}, sheet, true).bytes.size());
}

TEST(RedrawPlan, ABoxOverAPanelIsExactAndNoDearerThanRowByRow) {
  std::vector<Row> panel = Sheet();
  for (int row = 4; row <= 18; ++row)
    panel.push_back({62, row, "code " + std::to_string(row), MakeAttr(11, 0)});
  const std::vector<Row> box = Box();
  for (const TerminalType type : {TerminalType::kAnsi, TerminalType::kAvatar}) {
    SCOPED_TRACE(type == TerminalType::kAnsi ? "ANSI" : "AVATAR");
    PlayAndCountOverdraw(type, panel, box);
    EXPECT_LE(Draw(type, panel, box, false).bytes.size(), Draw(type, panel, box, true).bytes.size());
  }
}

}  // namespace
