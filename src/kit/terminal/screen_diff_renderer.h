// The renderer for terminals with cursor addressing (ANSI, AVATAR/0). It keeps an exact model of what
// the terminal shows (each cell, the attribute in force and the cursor, each possibly unknown) and, on
// each Render, sends only the cells that look different from the wanted screen (kit::LooksSame), with
// the cheapest bytes its encoder offers. A change of a few cells (the seconds of a clock) goes in
// row-major order: for each stretch of changed cells the cheapest way there (a move, or re-sending
// cells known to match already) and the cheapest attribute change. A change of many cells (a first
// screen, a box over a panel) is planned over the whole screen (redraw_plan.h): in one pass in reading
// order, with overdraw (long runs painted first, the texts written over them) or a part of the screen
// at a time, whichever costs the fewest bytes.
//
// A hand-back (ScreenState::handBack) leaves the terminal as the BBS expects it after a door: the screen
// brought up to date, the terminal's default colours (the encoder's ResetAttr) and the cursor at the
// start of the line below the last row that holds anything (a character, or a background that is not
// black); below row 25 there is no line, so there the cursor goes to row 25 and CR LF scrolls the
// screen up by one. The terminal is the BBS's from then on: a later render draws it all anew.
//
// After a character in column 80 the cursor counts as unknown (some terminals wrap at once, others on
// the next character), so the next move is absolute. On a caller's terminal the bottom right cell
// (80, 25) is never written: a terminal that wraps at once would scroll the whole screen up. The local
// terminal runs with line wrap switched off, where that cell is safe.
#pragma once

#include <array>
#include <memory>

#include "kit/terminal/line_renderer.h"
#include "kit/terminal/terminal_encoder.h"

namespace kit {

class ScreenDiffRenderer final : public LineRenderer {
 public:
  struct Options {
    bool drawBottomRightCell = false;  // only on a terminal with line wrap switched off
  };

  ScreenDiffRenderer(std::unique_ptr<TerminalEncoder> encoder, Options options);

  void Render(const ScreenState& state, std::string& out) override;
  void Invalidate() override;

 private:
  struct RowPlan;
  // The output stream along one row: the attribute in force and a run of one character not yet sent
  // (the encoder may send a run more cheaply than its characters, AVATAR's ^Y), and the bytes so far.
  struct Pen {
    int attr = kUnknownAttr;
    int runCh = -1;
    int runLen = 0;
    int cost = 0;
  };

  void ClearTerminal(const ScreenBuffer& screen, int lastRow, std::string& out);
  // Whether a row is as the last Render left it, and the wanted screen has not changed there since.
  bool RowUnchanged(const ScreenBuffer& screen, int row) const;
  // Draws a change of many cells by a plan over the whole screen (redraw_plan.h), ending with the
  // cursor at `endAt` when known. False, with nothing sent, for a change of a few cells.
  bool DrawPlanned(const ScreenBuffer& screen, int lastRow, TermCursor endAt, std::string& out);
  void HandBack(const ScreenBuffer& screen, int lastRow, std::string& out);
  void PrepareRow(const ScreenBuffer& screen, int row, RowPlan& plan) const;
  void RenderRow(RowPlan& plan, std::string& out);
  // Brings the cursor to column `target` of the plan's row, by a move or by re-sending the cells
  // before it, whichever makes the cheapest way through the cells [target, end) that follow, and
  // writes those cells.
  void Reach(RowPlan& plan, int target, int end, Pen& pen, std::string& out);
  int PriceFrom(const RowPlan& plan, int start, int end, const Pen& pen) const;
  // Sends (or, with out null, prices) one wanted cell at the cursor: the attribute change it needs
  // and its character, added to the pen's run.
  void AddCell(const RowPlan& plan, int col, Pen& pen, std::string* out) const;
  // Sends the wanted cell `col` of the plan's row and records it in the model.
  void Put(RowPlan& plan, int col, Pen& pen, std::string& out);
  void FlushRun(Pen& pen, std::string* out) const;
  int ChooseBlankAttr(int from, std::uint8_t wanted, int hint) const;

  std::unique_ptr<TerminalEncoder> enc_;
  Options options_;

  // What the terminal shows: cells (as visible bytes) where known_, the attribute and the cursor.
  ScreenBuffer shown_;
  std::array<bool, kColumns * kRows> known_{};
  int attr_ = kUnknownAttr;
  TermCursor cursor_;
  // The wanted rows as of the last Render, for rows that Render brought fully up to date: a row that has
  // not changed since then is passed over without looking at its cells.
  ScreenBuffer rendered_;
  std::array<bool, kRows> rowSynced_{};

  // The clears and bells of the kit as far as they have been rendered.
  std::uint32_t clearsSeen_ = 0;
  std::uint32_t bellsSeen_ = 0;
  // Handed back to the BBS, with this screen: a hand-back of the same again sends nothing.
  bool handedBack_ = false;
  ScreenBuffer handedBackScreen_;
};

}  // namespace kit
