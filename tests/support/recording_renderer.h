// A line renderer that records what the kit asks it to show: the screen at each render, the bells and
// clears, and which cells the program wrote (the kit counts its writes into the screen model, so a
// write of what a cell already held shows too).
#pragma once

#include <string>
#include <vector>

#include "kit/terminal/line_renderer.h"

namespace test {

class RecordingRenderer final : public kit::LineRenderer {
 public:
  struct Write {
    int col, row;
    std::string text;
    std::uint8_t attr;
  };
  // Starts recording from the kit's counts of writes, clears and bells so far.
  RecordingRenderer();

  void Render(const kit::ScreenState& state, std::string&) override;
  void Invalidate() override {}

  // The runs of cells written since the recorder was installed, row by row at each render (so one run
  // may hold several writes side by side), the cells written since the last render last.
  std::vector<Write> Writes() const;
  // Whether the cell (col, row) was written since the recorder was installed.
  bool Wrote(int col, int row) const;

  std::vector<kit::ScreenBuffer> renders;
  int bells = 0;
  int clears = 0;

 private:
  void CollectWrites(std::vector<Write>& into) const;

  std::uint64_t writesSeen_;  // the kit's count of writes at the last render
  std::uint32_t clearsSeen_;
  std::uint32_t bellsSeen_;
  std::vector<Write> written_;  // found at earlier renders
};

// Installs a recording renderer as the caller's and returns it (owned by the kit).
RecordingRenderer& RecordCallerOutput();

}  // namespace test
