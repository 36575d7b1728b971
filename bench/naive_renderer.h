// The naive renderer, for comparison: what the caller would get from a kit in which every call sends
// its own sequence at once, in drawing order. Each cursor move (DoorGotoXY, even to where the cursor
// stands) becomes a full absolute move, each change of the attribute between writes a full attribute
// sequence, each write its characters as they are, a clear the terminal's clear. It keeps no model of
// the terminal and ignores the screen it is given to render.
#pragma once

#include <string>

#include "kit/terminal/line_renderer.h"
#include "terminal_codes.h"

namespace bench {

class NaiveRenderer final : public kit::LineRenderer {
 public:
  explicit NaiveRenderer(Dialect dialect) : dialect_(dialect) {}

  void OnClear() override;
  void OnMove(int col, int row) override { FullMoveBytes(dialect_, col, row, &queued_); }
  void OnWrite(int col, int row, std::string_view chars, std::uint8_t attr) override;
  void OnBell() override { queued_.push_back('\a'); }
  void Render(const kit::ScreenBuffer&, int, int, int, std::string& out) override;
  void Invalidate() override {}

 private:
  Dialect dialect_;
  int attr_ = kUnknownAttr;
  std::string queued_;
};

}  // namespace bench
