// A line renderer that records what the kit asks it to show: the screen at each render, the bells and
// clears, and which cells the program wrote. The kit reports no writes, so the recorder marks every
// cell of the kit's screen model when it is installed and again at each render (bit 7 of the
// attribute, the blink bit, which the kit's own writes never set): a cell without the mark has been
// written since. The recorded screens are without the marks.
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
  // Starts recording on the kit's screen model, from the kit's counts of clears and bells so far.
  RecordingRenderer(kit::ScreenBuffer& kitScreen, std::uint32_t clears, std::uint32_t bells);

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
  void Mark();

  kit::ScreenBuffer& kitScreen_;
  std::uint32_t clearsSeen_;
  std::uint32_t bellsSeen_;
  std::vector<Write> written_;  // found at earlier renders
};

// Installs a recording renderer as the caller's and returns it (owned by the kit).
RecordingRenderer& RecordCallerOutput();

}  // namespace test
