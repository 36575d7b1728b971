// The renderer for a plain-text terminal, which has no cursor addressing and no colours: it sends the
// texts in the order the program writes them, each placed only as far as CR, CR LF, backspace and
// spaces can reach from where the terminal's cursor is (going up is impossible: a new line begins
// instead). It ignores the screen given to Render and keeps no picture of it, only the cursor.
// Control bytes in the texts go out as the same visible substitutes as on the other terminals.
#pragma once

#include <string>

#include "kit/terminal/line_renderer.h"

namespace kit {

class TeletypeRenderer final : public LineRenderer {
 public:
  explicit TeletypeRenderer(Charset charset) : charset_(charset) {}

  void OnClear() override;
  void OnMove(int col, int row) override;
  void OnWrite(int col, int row, std::string_view chars, std::uint8_t attr) override;
  void OnBell() override { pending_.push_back('\a'); }
  void Render(const ScreenBuffer& screen, int lastRow, int cursorCol, int cursorRow,
              std::string& out) override;
  void Invalidate() override { lost_ = true; }

 private:
  // Appends what brings the terminal's cursor to (col, row) as far as it can be brought.
  void Place(int col, int row);

  Charset charset_;
  std::string pending_;  // bytes owed to the terminal since the last Render
  // Where the terminal's cursor is; the row counts lines as the kit numbers its rows, restarting at
  // the kit's row whenever a new line had to begin. lost_: after a character in column 80 (the
  // terminal may or may not have wrapped) or after Invalidate, the next placement begins a new line.
  int col_ = 1;
  int row_ = 1;
  bool lost_ = false;
};

}  // namespace kit
