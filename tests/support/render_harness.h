// The kit's side of a line renderer in a test: a screen model written the way the kit writes it (each
// write cut at column 80, DoorClrScr leaving blanks in 3 on 0), the kit's cursor, its counts of clears
// and bells, and Render with all of it as the kit gives it. No kit session is needed.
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
    ++clears_;
  }
  // Writes `text` from (col, row) in `attr`, cut at column 80; the cursor follows as the kit's does.
  void Write(int col, int row, std::string_view text, std::uint8_t attr) {
    text = text.substr(0, static_cast<std::size_t>(kit::kColumns - col + 1));
    for (std::size_t i = 0; i < text.size(); ++i) {
      screen_.at(col + static_cast<int>(i), row) = kit::Cell{static_cast<std::uint8_t>(text[i]), attr};
    }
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
  }
  void Bell() { ++bells_; }
  void Invalidate() { renderer_->Invalidate(); }
  // What the renderer sends for the screen as it stands; `waitingForKey` as the kit's wait for a key.
  std::string Render(bool waitingForKey = false) { return RenderState(waitingForKey, false); }
  // The last render of a session, which leaves the terminal to the BBS.
  std::string HandBack() { return RenderState(false, true); }

 private:
  std::string RenderState(bool waitingForKey, bool handBack) {
    std::string out;
    const kit::ScreenState state{.screen = screen_,
                                 .cursorCol = col(),
                                 .cursorRow = row_,
                                 .clears = clears_,
                                 .bells = bells_,
                                 .waitingForKey = waitingForKey,
                                 .handBack = handBack};
    renderer_->Render(state, out);
    return out;
  }

  std::unique_ptr<kit::LineRenderer> renderer_;
  kit::ScreenBuffer screen_;
  int col_ = 1;
  int row_ = 1;
  std::uint32_t clears_ = 0;
  std::uint32_t bells_ = 0;
};

}  // namespace test
