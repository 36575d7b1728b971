// Plain-text rendering: a cursor position and a queue of bytes.
#include "kit/terminal/teletype_renderer.h"

#include <algorithm>

#include "kit/terminal/cp437.h"
#include "kit/terminal/terminal_encoder.h"

namespace kit {

void TeletypeRenderer::OnClear() {
  pending_ += "\r\n";
  col_ = 1;
  row_ = 1;
  lost_ = false;
}

// Placement waits for the next text or the next Render: only the last of several moves matters.
void TeletypeRenderer::OnMove(int, int) {}

void TeletypeRenderer::OnWrite(int col, int row, std::string_view chars, std::uint8_t) {
  if (chars.empty()) return;
  Place(col, row);
  for (unsigned char c : chars) {
    const std::uint8_t visible = VisibleByte(c, charset_);
    if (charset_ == Charset::kUtf8) {
      const Utf8Glyph& g = Cp437ToUtf8(visible);
      pending_.append(g.bytes, g.size);
    } else {
      pending_.push_back(static_cast<char>(visible));
    }
  }
  col_ = col + static_cast<int>(chars.size());
  if (col_ > kColumns) lost_ = true;
}

void TeletypeRenderer::Render(const ScreenBuffer&, int, int cursorCol, int cursorRow, std::string& out) {
  Place(std::clamp(cursorCol, 1, kColumns), std::clamp(cursorRow, 1, kRows));
  out += pending_;
  pending_.clear();
}

void TeletypeRenderer::Place(int col, int row) {
  if (lost_) {
    pending_ += "\r\n";
    col_ = 1;
    row_ = row;
    lost_ = false;
  }
  if (row > row_) {
    for (; row_ < row; ++row_) pending_ += "\r\n";
    col_ = 1;
  } else if (row < row_) {  // up is impossible: go on from the start of a new line
    pending_ += "\r\n";
    row_ = row;
    col_ = 1;
  }
  if (col < col_) {
    if (1 + (col - 1) < col_ - col) {
      pending_.push_back('\r');
      pending_.append(static_cast<std::size_t>(col - 1), ' ');
    } else {
      pending_.append(static_cast<std::size_t>(col_ - col), '\b');
    }
  } else if (col > col_) {
    pending_.append(static_cast<std::size_t>(col - col_), ' ');
  }
  col_ = col;
}

}  // namespace kit
