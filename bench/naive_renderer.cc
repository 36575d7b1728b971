#include "naive_renderer.h"

#include <cstring>

namespace bench {

void NaiveRenderer::Render(const kit::ScreenState& state, std::string& out) {
  const std::size_t before = out.size();
  if (state.clears != clearsSeen_) {
    clearsSeen_ = state.clears;
    // The kit's clear leaves colour 3 on 0 in force: a kit without a model says so at once.
    if (dialect_ == Dialect::kAnsi) FullAttrBytes(dialect_, kit::MakeAttr(3, 0), &out);
    ClearBytes(dialect_, &out);
    if (dialect_ == Dialect::kAnsi) out += "\x1b[H";  // VT100-style terminals do not home on CSI 2 J
    last_.Fill(kit::Cell{' ', kit::MakeAttr(3, 0)});
  }
  for (int row = 1; row <= state.lastRow; ++row) {
    if (std::memcmp(&state.screen.at(1, row), &last_.at(1, row), sizeof(kit::Cell) * kit::kColumns) == 0) {
      continue;
    }
    // As far as the last cell that is not a blank on black, now or on the terminal before.
    auto blank = [](const kit::Cell& cell) { return cell.ch == ' ' && kit::Background(cell.attr) == 0; };
    int end = row == kit::kRows ? kit::kColumns - 1 : kit::kColumns;
    while (end > 0 && blank(state.screen.at(end, row)) && blank(last_.at(end, row))) --end;
    FullMoveBytes(dialect_, 1, row, &out);
    int attr = -1;
    for (int col = 1; col <= end; ++col) {
      const kit::Cell& cell = state.screen.at(col, row);
      if ((cell.attr & 0x7F) != attr) {
        attr = cell.attr & 0x7F;
        FullAttrBytes(dialect_, attr, &out);
      }
      // Control bytes never reach a terminal as control codes (as in every renderer of the kit).
      const std::uint8_t ch = cell.ch;
      out.push_back(static_cast<char>(ch == 0 ? ' ' : (ch < 0x20 || ch == 0x7F) ? '?' : ch));
    }
    for (int col = 1; col <= kit::kColumns; ++col) last_.at(col, row) = state.screen.at(col, row);
  }
  if (out.size() != before || state.cursorCol != cursorCol_ || state.cursorRow != cursorRow_) {
    FullMoveBytes(dialect_, state.cursorCol, state.cursorRow, &out);
    cursorCol_ = state.cursorCol;
    cursorRow_ = state.cursorRow;
  }
  out.append(static_cast<std::size_t>(state.bells - bellsSeen_), '\a');
  bellsSeen_ = state.bells;
}

}  // namespace bench
