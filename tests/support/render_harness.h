// The kit's side of a line renderer in a test: a screen model written the way the kit writes it (each
// write cut at column 80, DoorClrScr leaving blanks in 3 on 0), the events the kit reports, and Render
// at the kit's cursor. No kit session is needed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "kit/terminal/line_renderer.h"
#include "kit/terminal/screen_buffer.h"

namespace test {

class RenderHarness {
 public:
  explicit RenderHarness(std::unique_ptr<kit::LineRenderer> renderer) : renderer_(std::move(renderer)) {}

  kit::LineRenderer& renderer() { return *renderer_; }
  const kit::ScreenBuffer& screen() const { return screen_; }
  int col() const { return std::min(col_, kit::kColumns); }
  int row() const { return row_; }

  void Clear() {
    screen_.Fill(kit::Cell{' ', kit::MakeAttr(3, 0)});
    col_ = row_ = 1;
    renderer_->OnClear();
  }
  // Writes `text` from (col, row) in `attr`, cut at column 80; the cursor follows as the kit's does.
  void Write(int col, int row, std::string_view text, std::uint8_t attr) {
    text = text.substr(0, static_cast<std::size_t>(kit::kColumns - col + 1));
    for (std::size_t i = 0; i < text.size(); ++i) {
      screen_.at(col + static_cast<int>(i), row) = kit::Cell{static_cast<std::uint8_t>(text[i]), attr};
    }
    renderer_->OnWrite(col, row, text, attr);
    col_ = col + static_cast<int>(text.size());
    row_ = row;
    if (col_ > kit::kColumns && row_ < kit::kRows) {
      col_ = 1;
      ++row_;
    }
  }
  void MoveTo(int col, int row) {
    col_ = col;
    row_ = row;
    renderer_->OnMove(col, row);
  }
  void Bell() { renderer_->OnBell(); }
  void Invalidate() { renderer_->Invalidate(); }
  std::string Render() {
    std::string out;
    renderer_->Render(screen_, kit::kRows, col(), row_, out);
    return out;
  }

 private:
  std::unique_ptr<kit::LineRenderer> renderer_;
  kit::ScreenBuffer screen_;
  int col_ = 1;
  int row_ = 1;
};

}  // namespace test
