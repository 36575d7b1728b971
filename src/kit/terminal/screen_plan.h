// The planner of large redraws (a first screen, a box drawn over a panel): the fewest bytes, by a
// shortest-path search, that take the terminal through one pass over the screen in reading order.
//
// A pass goes cell by cell in row-major order with the attribute in force as its state (a dynamic
// programme over the pens, run after run). From each cell it may change the attribute, send a run of
// one character (which an encoder may send more cheaply than its characters, AVATAR's ^Y), or move the
// cursor to a cell before the next one that must change (by the encoder's cheapest control codes).
// Each cell has a role in the pass: one it must leave showing what is wanted, one that shows that
// already (it may be sent again as it is, to move), one that a later pass draws (anything may be
// written on it, so a long run can go through it), or one it must not write. A run takes what the
// terminal leaves free: a space in any attribute with its background, a full block in any with its
// foreground (LooksSame). After column 80 the cursor counts as unknown: text may go on into the next
// row, any move is absolute.
//
// Overdraw is two passes: the first paints long runs through the cells left to the second, the
// second writes those cells over them. The renderer chooses between plans by their bytes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "kit/terminal/screen_buffer.h"
#include "kit/terminal/terminal_encoder.h"

namespace kit {

inline constexpr int kScreenCells = kColumns * kRows;

enum class PlanRole : std::uint8_t {
  kKeep,   // shows what is wanted: may be sent again only so
  kNeed,   // must show what is wanted when the pass ends
  kFree,   // drawn by a later pass: anything may be written on it, or nothing
  kFixed,  // never written (the bottom right cell of a caller's terminal, rows the terminal is not given)
};

// Cells are numbered in row-major order from 0: (col, row) is (row - 1) * 80 + col - 1.
struct PlanCells {
  std::array<Cell, kScreenCells> want{};  // visible bytes, attributes without bit 7
  std::array<PlanRole, kScreenCells> role{};
  // Text written past column 80 goes on in the next row; not where the terminal's line wrap is off,
  // and there the cursor stays known in column 80.
  bool wraps = true;
};

struct PlanStep {
  enum class Kind : std::uint8_t { kMove, kAttr, kRun };
  Kind kind = Kind::kMove;
  std::uint8_t ch = 0;  // kRun: the character
  int cell = 0;         // kMove: the cell moved to; kRun: its first cell
  int value = 0;        // kAttr: the attribute; kRun: the number of cells
};

struct PassPlan {
  bool found = false;  // false when the cells ask for more attributes than a plan weighs
  int cost = 0;        // bytes
  std::vector<PlanStep> steps;
};

// The cheapest pass from the cursor and attribute in force (either may be unknown), ending with the
// cursor at `endAt` (none when unknown).
PassPlan PlanPass(const TerminalEncoder& enc, const PlanCells& cells, TermCursor cursor, int attr,
                  TermCursor endAt);

// What the terminal shows as a renderer knows it: the cells where known, the attribute and the cursor.
struct TerminalModel {
  ScreenBuffer shown;
  std::array<bool, kScreenCells> known{};
  int attr = kUnknownAttr;
  TermCursor cursor;
};

// Carries out the steps of a plan on the model, appending their bytes to *out unless it is null;
// returns the bytes.
int ApplyPlan(const TerminalEncoder& enc, const PassPlan& plan, TerminalModel& model, std::string* out);

}  // namespace kit
