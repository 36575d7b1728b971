// The naive renderer, for comparison: what the caller would get from a kit that keeps no model of the
// terminal and plans nothing. At each flush it sends every row that differs from the screen of the
// flush before (after a clear, every row that holds anything) whole, from a full absolute move to the
// row's start to its last cell that is not a blank, with a full attribute sequence before each cell
// whose attribute differs from the cell before it; a clear is the terminal's own clear, and the cursor
// is put back with a full move. It never writes the bottom right cell, as the kit does not.
#pragma once

#include <cstdint>
#include <string>

#include "kit/terminal/line_renderer.h"
#include "terminal_codes.h"

namespace bench {

class NaiveRenderer final : public kit::LineRenderer {
 public:
  explicit NaiveRenderer(Dialect dialect) : dialect_(dialect) {}

  void Render(const kit::ScreenState& state, std::string& out) override;
  void Invalidate() override {}

 private:
  Dialect dialect_;
  kit::ScreenBuffer last_;  // the screen of the flush before
  std::uint32_t clearsSeen_ = 0;
  std::uint32_t bellsSeen_ = 0;
  int cursorCol_ = 0;
  int cursorRow_ = 0;
};

}  // namespace bench
