// A line renderer that records what the kit tells it: every write (position and text), every bell,
// and the screen as it stood at each render, so that tests can see what was written when.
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
  void OnClear() override { ++clears; }
  void OnMove(int, int) override {}
  void OnWrite(int col, int row, std::string_view chars, std::uint8_t attr) override {
    writes.push_back({col, row, std::string(chars), attr});
  }
  void OnBell() override { ++bells; }
  void Render(const kit::ScreenBuffer& screen, int, int, int, std::string&) override {
    renders.push_back(screen);
  }
  void Invalidate() override {}

  std::vector<Write> writes;
  std::vector<kit::ScreenBuffer> renders;
  int bells = 0;
  int clears = 0;
};

// Installs a recording renderer as the caller's and returns it (owned by the kit).
RecordingRenderer& RecordCallerOutput();

}  // namespace test
