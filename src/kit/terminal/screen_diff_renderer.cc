// Screen-diff rendering: per row, the cells that must change, then a greedy walk along the row that
// prices each way of getting to the next changed stretch (including the stretch itself, so that
// attribute changes and character runs are counted) and takes the cheapest.
#include "kit/terminal/screen_diff_renderer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "kit/terminal/redraw_plan.h"

namespace kit {

// One row of the wanted screen, columns 1 to 80 (index 0 and 81 unused).
struct ScreenDiffRenderer::RowPlan {
  int row = 0;
  Cell want[kColumns + 2];     // the wanted cells as the terminal is to show them (visible bytes)
  bool need[kColumns + 2];     // the terminal does not show the wanted cell (or is not known to)
  bool matches[kColumns + 2];  // the terminal is known to show the wanted cell: it may be re-sent
  int hint[kColumns + 2];      // the attribute of the next non-blank cell to be sent after this one
};

namespace {

// The plans' searches take a few hundred kilobytes for a moment, once for a first screen or a box. The
// C library keeps freed memory of that size for the process (it raises its threshold for giving memory
// back after a large block is freed), where a door that then runs for hours needs little: give it
// back to the system at once.
void ReleasePlanningMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

bool LooksSameIn(const Cell& wanted, int attr) {
  if (attr == kUnknownAttr) return false;
  return LooksSame(Cell{wanted.ch, static_cast<std::uint8_t>(attr)}, wanted);
}

}  // namespace

ScreenDiffRenderer::ScreenDiffRenderer(std::unique_ptr<TerminalEncoder> encoder, Options options)
    : enc_(std::move(encoder)), options_(options) {
  Invalidate();
}

void ScreenDiffRenderer::Invalidate() {
  known_.fill(false);
  rowSynced_.fill(false);
  attr_ = kUnknownAttr;
  cursor_ = TermCursor::Unknown();
}

void ScreenDiffRenderer::Render(const ScreenState& state, std::string& out) {
  const ScreenBuffer& screen = state.screen;
  const int lastRow = std::clamp(state.lastRow, 0, kRows);
  if (handedBack_) {
    if (state.handBack && state.clears == clearsSeen_ && state.bells == bellsSeen_ &&
        screen == handedBackScreen_) {
      return;
    }
    handedBack_ = false;
    Invalidate();  // the BBS may have written since
  }
  if (state.clears != clearsSeen_) {
    ClearTerminal(screen, lastRow, out);
    clearsSeen_ = state.clears;
  }
  const int cursorCol = std::clamp(state.cursorCol, 1, kColumns);
  const int cursorRow = std::clamp(state.cursorRow, 1, kRows);
  RowPlan plan;
  const TermCursor endAt = state.handBack ? TermCursor::Unknown() : TermCursor{cursorCol, cursorRow};
  if (!DrawPlanned(screen, lastRow, endAt, out)) {
    for (int row = 1; row <= lastRow; ++row) {
      if (RowUnchanged(screen, row)) continue;
      PrepareRow(screen, row, plan);
      RenderRow(plan, out);
      std::copy(&screen.at(1, row), &screen.at(1, row) + kColumns, &rendered_.at(1, row));
      rowSynced_[row - 1] = true;
    }
  }
  for (int row = lastRow + 1; row <= kRows; ++row) rowSynced_[row - 1] = false;

  if (state.handBack) {
    HandBack(screen, lastRow, out);
  } else if (!cursor_.At(cursorCol, cursorRow)) {
    PrepareRow(screen, cursorRow, plan);
    Pen pen{attr_};
    Reach(plan, cursorCol, cursorCol, pen, out);
    FlushRun(pen, &out);
    attr_ = pen.attr;
  }
  if (state.bells != bellsSeen_) {
    out.append(static_cast<std::size_t>(state.bells - bellsSeen_), '\a');
    bellsSeen_ = state.bells;
  }
}

bool ScreenDiffRenderer::RowUnchanged(const ScreenBuffer& screen, int row) const {
  // Cells are two plain bytes: a row compares as one block of memory.
  static_assert(sizeof(Cell) == 2);
  return rowSynced_[row - 1] &&
         std::memcmp(&screen.at(1, row), &rendered_.at(1, row), sizeof(Cell) * kColumns) == 0;
}

// A change of many cells (a first screen, a box drawn over a panel) is planned over the whole screen,
// with overdraw where that is cheaper; a few cells (the seconds of a clock) go by the walk along each
// row, which is exact for them and costs next to nothing to work out.
bool ScreenDiffRenderer::DrawPlanned(const ScreenBuffer& screen, int lastRow, TermCursor endAt,
                                     std::string& out) {
  constexpr int kPlannedCells = 64;
  int changed = 0;
  for (int row = 1; row <= lastRow && changed < kPlannedCells; ++row) {
    if (RowUnchanged(screen, row)) continue;
    for (int col = 1; col <= kColumns; ++col) {
      const Cell& cell = screen.at(col, row);
      const Cell want{enc_->Visible(cell.ch), static_cast<std::uint8_t>(cell.attr & 0x7F)};
      if (!known_[(row - 1) * kColumns + (col - 1)] || !LooksSame(shown_.at(col, row), want)) ++changed;
    }
  }
  if (changed < kPlannedCells) return false;

  PlanCells cells;
  cells.wraps = !options_.drawBottomRightCell;  // the local terminal runs with line wrap off
  for (int i = 0; i < kScreenCells; ++i) {
    const int col = i % kColumns + 1;
    const int row = i / kColumns + 1;
    const Cell& cell = screen.at(col, row);
    cells.want[i] = Cell{enc_->Visible(cell.ch), static_cast<std::uint8_t>(cell.attr & 0x7F)};
    const bool fixed = row > lastRow || (row == kRows && col == kColumns && !options_.drawBottomRightCell);
    const bool shown = known_[i] && LooksSame(shown_.at(col, row), cells.want[i]);
    cells.role[i] = fixed ? PlanRole::kFixed : shown ? PlanRole::kKeep : PlanRole::kNeed;
  }
  TerminalModel model{shown_, known_, attr_, cursor_};
  std::vector<PassPlan> passes = PlanRedraw(*enc_, cells, model, endAt);
  ReleasePlanningMemory();
  if (passes.empty()) return false;
  for (const PassPlan& pass : passes) ApplyPlan(*enc_, pass, model, &out);
  shown_ = model.shown;
  known_ = model.known;
  attr_ = model.attr;
  cursor_ = model.cursor;
  for (int row = 1; row <= lastRow; ++row) {
    std::copy(&screen.at(1, row), &screen.at(1, row) + kColumns, &rendered_.at(1, row));
    rowSynced_[row - 1] = true;
  }
  return true;
}

void ScreenDiffRenderer::HandBack(const ScreenBuffer& screen, int lastRow, std::string& out) {
  int lastUsed = 0;
  for (int row = 1; row <= lastRow; ++row) {
    for (int col = 1; col <= kColumns; ++col) {
      const Cell& cell = screen.at(col, row);
      if (enc_->Visible(cell.ch) != ' ' || Background(cell.attr) != 0) lastUsed = row;
    }
  }
  enc_->ResetAttr(attr_, &out);
  const int row = std::min(lastUsed + 1, kRows);
  enc_->Move(cursor_, 1, row, &out);
  cursor_ = TermCursor{1, row};
  if (lastUsed == kRows) out += "\r\n";
  handedBack_ = true;
  handedBackScreen_ = screen;
}

void ScreenDiffRenderer::ClearTerminal(const ScreenBuffer& screen, int lastRow, std::string& out) {
  int nextAttr = kUnknownAttr;  // the first coloured cell to be drawn
  for (int row = 1; row <= lastRow && nextAttr == kUnknownAttr; ++row) {
    for (int col = 1; col <= kColumns; ++col) {
      const Cell& cell = screen.at(col, row);
      if (enc_->Visible(cell.ch) != ' ') {
        nextAttr = cell.attr & 0x7F;
        break;
      }
    }
  }
  enc_->Clear(attr_, cursor_, nextAttr, &out);
  cursor_ = TermCursor{1, 1};
  shown_.Fill(Cell{' ', static_cast<std::uint8_t>(attr_)});
  known_.fill(true);
  rowSynced_.fill(false);
}

void ScreenDiffRenderer::PrepareRow(const ScreenBuffer& screen, int row, RowPlan& plan) const {
  plan.row = row;
  for (int col = 1; col <= kColumns; ++col) {
    const Cell& cell = screen.at(col, row);
    const Cell want{enc_->Visible(cell.ch), static_cast<std::uint8_t>(cell.attr & 0x7F)};
    const bool same = known_[(row - 1) * kColumns + (col - 1)] && LooksSame(shown_.at(col, row), want);
    plan.want[col] = want;
    plan.need[col] = !same;
    plan.matches[col] = same;
  }
  if (row == kRows && !options_.drawBottomRightCell) {
    plan.need[kColumns] = false;  // never written: see the header
    plan.matches[kColumns] = false;
  }
  plan.need[kColumns + 1] = false;
  int next = kUnknownAttr;
  for (int col = kColumns; col >= 1; --col) {
    plan.hint[col] = next;
    if (plan.need[col] && plan.want[col].ch != ' ') next = plan.want[col].attr;
  }
}

void ScreenDiffRenderer::RenderRow(RowPlan& plan, std::string& out) {
  Pen pen{attr_};
  int col = 1;
  for (;;) {
    while (col <= kColumns && !plan.need[col]) ++col;
    if (col > kColumns) break;
    int end = col;
    while (end <= kColumns && plan.need[end]) ++end;
    Reach(plan, col, end, pen, out);
    col = end;
  }
  FlushRun(pen, &out);
  attr_ = pen.attr;
}

void ScreenDiffRenderer::Reach(RowPlan& plan, int target, int end, Pen& pen, std::string& out) {
  const int row = plan.row;
  auto allMatch = [&](int from, int to) {
    for (int c = from; c < to; ++c) {
      if (!plan.matches[c]) return false;
    }
    return true;
  };
  // Where to start sending from: the target itself, the cursor (re-sending the cells between), or the
  // start of the row (reached by CR or a short absolute move, then re-sending).
  int best = target;
  int bestCost = PriceFrom(plan, target, end, pen);
  if (cursor_.known() && cursor_.row == row && cursor_.col < target && allMatch(cursor_.col, target)) {
    if (const int cost = PriceFrom(plan, cursor_.col, end, pen); cost < bestCost) {
      best = cursor_.col;
      bestCost = cost;
    }
  }
  if (target > 1 && best != 1 && allMatch(1, target)) {
    if (const int cost = PriceFrom(plan, 1, end, pen); cost < bestCost) {
      best = 1;
      bestCost = cost;
    }
  }
  if (!cursor_.At(best, row)) {
    FlushRun(pen, &out);
    enc_->Move(cursor_, best, row, &out);
    cursor_ = TermCursor{best, row};
  }
  for (int c = best; c < end; ++c) Put(plan, c, pen, out);
}

// The bytes of sending cells [start, end) of the row from where the cursor is now: a move to `start`
// unless the cursor is there, the cells, and the run they leave open.
int ScreenDiffRenderer::PriceFrom(const RowPlan& plan, int start, int end, const Pen& current) const {
  Pen pen = current;
  pen.cost = 0;
  if (!cursor_.At(start, plan.row)) {
    FlushRun(pen, nullptr);
    pen.cost += enc_->Move(cursor_, start, plan.row, nullptr);
  }
  for (int c = start; c < end; ++c) AddCell(plan, c, pen, nullptr);
  FlushRun(pen, nullptr);
  return pen.cost;
}

void ScreenDiffRenderer::AddCell(const RowPlan& plan, int col, Pen& pen, std::string* out) const {
  const Cell& want = plan.want[col];
  if (!LooksSameIn(want, pen.attr)) {
    const int attr = want.ch == ' ' ? ChooseBlankAttr(pen.attr, want.attr, plan.hint[col]) : want.attr;
    FlushRun(pen, out);
    pen.cost += enc_->SetAttr(pen.attr, static_cast<std::uint8_t>(attr), out);
    pen.attr = attr;
  }
  if (pen.runLen > 0 && pen.runCh == want.ch) {
    ++pen.runLen;
  } else {
    FlushRun(pen, out);
    pen.runCh = want.ch;
    pen.runLen = 1;
  }
}

void ScreenDiffRenderer::Put(RowPlan& plan, int col, Pen& pen, std::string& out) {
  AddCell(plan, col, pen, &out);
  const int row = plan.row;
  shown_.at(col, row) = Cell{plan.want[col].ch, static_cast<std::uint8_t>(pen.attr)};
  known_[(row - 1) * kColumns + (col - 1)] = true;
  plan.need[col] = false;
  plan.matches[col] = true;
  // After column 80 the cursor has wrapped, or will on the next character: unknown either way. The
  // run may still be open: the cursor is where it will be once the run is sent.
  cursor_ = col < kColumns ? TermCursor{col + 1, row} : TermCursor::Unknown();
}

void ScreenDiffRenderer::FlushRun(Pen& pen, std::string* out) const {
  if (pen.runLen == 0) return;
  pen.cost += enc_->PutRun(static_cast<std::uint8_t>(pen.runCh), pen.runLen, out);
  pen.runLen = 0;
  pen.runCh = -1;
}

// A blank shows only its background: any attribute with that background will do. Take the one that
// makes the cheapest change now and towards the next non-blank cell.
int ScreenDiffRenderer::ChooseBlankAttr(int from, std::uint8_t wanted, int hint) const {
  const int background = Background(wanted);
  auto price = [&](std::uint8_t attr) {
    return enc_->SetAttr(from, attr, nullptr) +
           (hint == kUnknownAttr ? 0 : enc_->SetAttr(attr, static_cast<std::uint8_t>(hint), nullptr));
  };
  std::uint8_t best = wanted;
  int bestCost = price(best);
  for (int fg = 0; fg < 16; ++fg) {
    const std::uint8_t attr = MakeAttr(fg, background);
    if (const int cost = price(attr); cost < bestCost) {
      best = attr;
      bestCost = cost;
    }
  }
  return best;
}

}  // namespace kit
