#include "support/recording_renderer.h"

#include <algorithm>

#include "kit/session/kit_state.h"

namespace test {
namespace {

constexpr std::uint8_t kMark = 0x80;

}  // namespace

RecordingRenderer::RecordingRenderer(kit::ScreenBuffer& kitScreen, std::uint32_t clears, std::uint32_t bells)
    : kitScreen_(kitScreen), clearsSeen_(clears), bellsSeen_(bells) {
  Mark();
}

void RecordingRenderer::Render(const kit::ScreenState& state, std::string&) {
  bells += static_cast<int>(state.bells - bellsSeen_);
  clears += static_cast<int>(state.clears - clearsSeen_);
  bellsSeen_ = state.bells;
  clearsSeen_ = state.clears;
  CollectWrites(written_);
  kit::ScreenBuffer shown = state.screen;
  for (int row = 1; row <= kit::kRows; ++row) {
    for (int col = 1; col <= kit::kColumns; ++col) shown.at(col, row).attr &= ~kMark;
  }
  renders.push_back(shown);
  Mark();
}

std::vector<RecordingRenderer::Write> RecordingRenderer::Writes() const {
  std::vector<Write> all = written_;
  CollectWrites(all);
  return all;
}

bool RecordingRenderer::Wrote(int col, int row) const {
  const std::vector<Write> all = Writes();
  return std::any_of(all.begin(), all.end(), [&](const Write& w) {
    return w.row == row && w.col <= col && col < w.col + static_cast<int>(w.text.size());
  });
}

void RecordingRenderer::CollectWrites(std::vector<Write>& into) const {
  for (int row = 1; row <= kit::kRows; ++row) {
    for (int col = 1; col <= kit::kColumns; ++col) {
      const kit::Cell& cell = kitScreen_.at(col, row);
      if (cell.attr & kMark) continue;
      const bool continues = col > 1 && !into.empty() && into.back().row == row &&
                             into.back().col + static_cast<int>(into.back().text.size()) == col &&
                             !(kitScreen_.at(col - 1, row).attr & kMark);
      if (continues) {
        into.back().text.push_back(static_cast<char>(cell.ch));
      } else {
        into.push_back({col, row, std::string(1, static_cast<char>(cell.ch)), cell.attr});
      }
    }
  }
}

void RecordingRenderer::Mark() {
  for (int row = 1; row <= kit::kRows; ++row) {
    for (int col = 1; col <= kit::kColumns; ++col) kitScreen_.at(col, row).attr |= kMark;
  }
}

RecordingRenderer& RecordCallerOutput() {
  auto renderer =
      std::make_unique<RecordingRenderer>(kit::gKit.screen, kit::gKit.screenClears, kit::gKit.bellsSounded);
  RecordingRenderer& ref = *renderer;
  kit::gKit.callerRenderer = std::move(renderer);
  return ref;
}

}  // namespace test
