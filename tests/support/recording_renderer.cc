#include "support/recording_renderer.h"

#include <algorithm>

#include "kit/session/kit_view.h"

namespace test {

RecordingRenderer::RecordingRenderer()
    : writesSeen_(kit::KitView().cellWrites),
      clearsSeen_(kit::KitView().screenClears),
      bellsSeen_(kit::KitView().bellsSounded) {}

void RecordingRenderer::Render(const kit::ScreenState& state, std::string&) {
  bells += static_cast<int>(state.bells - bellsSeen_);
  clears += static_cast<int>(state.clears - clearsSeen_);
  bellsSeen_ = state.bells;
  clearsSeen_ = state.clears;
  CollectWrites(written_);
  renders.push_back(state.screen);
  writesSeen_ = kit::KitView().cellWrites;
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
  const kit::KitState& kit = kit::KitView();
  auto written = [&](int col, int row) {
    return kit.cellWrittenAt[(row - 1) * kit::kColumns + (col - 1)] > writesSeen_;
  };
  for (int row = 1; row <= kit::kRows; ++row) {
    for (int col = 1; col <= kit::kColumns; ++col) {
      const kit::Cell& cell = kit.screen.at(col, row);
      if (!written(col, row)) continue;
      const bool continues = col > 1 && !into.empty() && into.back().row == row &&
                             into.back().col + static_cast<int>(into.back().text.size()) == col &&
                             written(col - 1, row);
      if (continues) {
        into.back().text.push_back(static_cast<char>(cell.ch));
      } else {
        into.push_back({col, row, std::string(1, static_cast<char>(cell.ch)), cell.attr});
      }
    }
  }
}

RecordingRenderer& RecordCallerOutput() {
  auto renderer = std::make_unique<RecordingRenderer>();
  RecordingRenderer& ref = *renderer;
  kit::ReplaceCallerRenderer(std::move(renderer));
  return ref;
}

}  // namespace test
