#include "kit/terminal/redraw_plan.h"

#include <algorithm>
#include <array>
#include <typeinfo>
#include <utility>
#include <vector>

namespace kit {
namespace {

// The longest stretches left to the second pass, in cells, for each plan of stretches that is priced.
constexpr int kStretchLimits[] = {16, 78};
// The same for the plans of a screen drawn a part at a time (0: no stretches left).
constexpr int kPartStretchLimits[] = {0, 16, 32};
// The fewest cells of one look on the two sides of a stretch together for it to be painted through.
constexpr int kFillRun = 4;
// The fewest rows that must change kind at a column for the screen to be split there.
constexpr int kSplitRows = 4;

bool AlikeForRun(const PlanCells& cells, int a, int b) {
  return cells.role[b] == PlanRole::kNeed && cells.want[b].ch == cells.want[a].ch &&
         LooksSame(cells.want[a], cells.want[b]);
}

// The pass of each cell to be drawn: passes go in order of their number, and a cell of a later pass
// is free in an earlier one.
using Layers = std::array<std::uint8_t, kScreenCells>;

// Puts in pass 1 the cells to be drawn in every stretch of at most `limit` cells between two runs of
// cells to be drawn that look alike (the same character, showing the same in one attribute), of at
// least kFillRun cells together: pass 0 can paint one run from the start of the first to the end of
// the second. False when there is no such stretch.
bool LeaveStretches(const PlanCells& cells, int limit, Layers& layers) {
  bool any = false;
  for (int row = 0; row < kRows; ++row) {
    const int start = row * kColumns;
    const int end = start + kColumns;
    std::vector<std::pair<int, int>> runs;  // [first, end) of each run of the row
    for (int a = start; a < end;) {
      if (cells.role[a] != PlanRole::kNeed) {
        ++a;
        continue;
      }
      int b = a + 1;
      while (b < end && AlikeForRun(cells, a, b)) ++b;
      runs.emplace_back(a, b);
      a = b;
    }
    for (std::size_t k = 0; k + 1 < runs.size(); ++k) {
      const int holeStart = runs[k].second;
      std::size_t m = k + 1;
      while (m < runs.size() && !AlikeForRun(cells, runs[k].first, runs[m].first)) ++m;
      if (m == runs.size()) continue;
      const int painted = (runs[k].second - runs[k].first) + (runs[m].second - runs[m].first);
      if (painted < kFillRun) continue;
      const int holeEnd = runs[m].first;
      if (holeEnd - holeStart > limit) continue;
      bool fixed = false;
      for (int i = holeStart; i < holeEnd; ++i) fixed = fixed || cells.role[i] == PlanRole::kFixed;
      if (fixed) continue;
      for (int i = holeStart; i < holeEnd; ++i) {
        if (cells.role[i] != PlanRole::kNeed || AlikeForRun(cells, runs[k].first, i)) continue;
        layers[i] = 1;
        any = true;
      }
    }
  }
  return any;
}

// What an attribute must give a cell for it to show as wanted: a full block only its foreground, a
// space only its background, any other character both.
int KindOf(const Cell& want) {
  if (want.ch == kFullBlock) return Foreground(want.attr);
  if (want.ch == ' ') return 16 + Background(want.attr);
  return 24 + want.attr;
}

// The columns where the most rows change from one kind of cell to another, best first: a screen of
// side-by-side parts (a sheet on the left, a panel on the right) is cheaper drawn a part at a time, each
// in few attributes, than row by row through all of them.
std::vector<int> SplitColumns(const PlanCells& cells, int count) {
  std::array<int, kColumns + 1> score{};
  for (int row = 0; row < kRows; ++row) {
    for (int col = 2; col <= kColumns; ++col) {
      const int a = row * kColumns + col - 2;
      const int b = a + 1;
      if (cells.role[a] == PlanRole::kFixed || cells.role[b] == PlanRole::kFixed) continue;
      if (cells.role[a] != PlanRole::kNeed && cells.role[b] != PlanRole::kNeed) continue;
      if (cells.role[a] != cells.role[b] || KindOf(cells.want[a]) != KindOf(cells.want[b])) ++score[col];
    }
  }
  std::vector<int> columns;
  for (int col = 2; col <= kColumns; ++col) {
    if (score[col] >= kSplitRows) columns.push_back(col);
  }
  std::stable_sort(columns.begin(), columns.end(), [&](int a, int b) { return score[a] > score[b]; });
  if (static_cast<int>(columns.size()) > count) columns.resize(static_cast<std::size_t>(count));
  return columns;
}

// The cells of pass `layer`: what it draws and what earlier passes drew (each still to be drawn where
// the terminal does not show it as wanted), and what later passes draw (free).
PlanCells PassCells(const PlanCells& cells, const Layers& layers, int layer, const TerminalModel& model) {
  PlanCells pass = cells;
  for (int i = 0; i < kScreenCells; ++i) {
    if (pass.role[i] == PlanRole::kFixed) continue;
    if (cells.role[i] == PlanRole::kNeed && layers[i] > layer) {
      pass.role[i] = PlanRole::kFree;
      continue;
    }
    const bool shown =
        model.known[i] && LooksSame(model.shown.at(i % kColumns + 1, i / kColumns + 1), cells.want[i]);
    pass.role[i] = shown ? PlanRole::kKeep : PlanRole::kNeed;
  }
  return pass;
}

// Plans the passes in order, each from where the one before left the terminal. Empty when a pass
// cannot be planned or the passes cost `limit` bytes or more.
std::vector<PassPlan> PlanLayers(const TerminalEncoder& enc, const PlanCells& cells, const Layers& layers,
                                 TerminalModel model, TermCursor endAt, int limit, int& cost) {
  std::vector<PassPlan> passes;
  const int last = *std::max_element(layers.begin(), layers.end());
  cost = 0;
  for (int layer = 0; layer <= last; ++layer) {
    // Each pass but the last ends where the next begins: at its first cell to be drawn.
    int nextFirst = -1;
    for (int i = 0; i < kScreenCells && nextFirst < 0; ++i) {
      if (cells.role[i] == PlanRole::kNeed && layers[i] > layer) nextFirst = i;
    }
    const bool lastPass = nextFirst < 0;
    const TermCursor passEnd =
        lastPass ? endAt : TermCursor{nextFirst % kColumns + 1, nextFirst / kColumns + 1};
    PassPlan pass = PlanPass(enc, PassCells(cells, layers, layer, model), model.cursor, model.attr, passEnd);
    if (!pass.found) return {};
    cost += ApplyPlan(enc, pass, model, nullptr);
    if (cost >= limit) return {};
    passes.push_back(std::move(pass));
    if (lastPass) break;
  }
  return passes;
}

// Plans the change anew: each plan priced, the cheapest kept.
std::vector<PassPlan> PlanAfresh(const TerminalEncoder& enc, const PlanCells& cells,
                                 const TerminalModel& model, TermCursor endAt) {
  std::vector<PassPlan> best;
  PassPlan single = PlanPass(enc, cells, model.cursor, model.attr, endAt);
  if (!single.found) return best;
  int bestCost = single.cost;
  best.push_back(std::move(single));
  auto consider = [&](const Layers& layers) {
    int cost = 0;
    std::vector<PassPlan> passes = PlanLayers(enc, cells, layers, model, endAt, bestCost, cost);
    if (passes.empty()) return;
    bestCost = cost;
    best = std::move(passes);
  };
  for (const int limit : kStretchLimits) {
    Layers layers{};
    if (LeaveStretches(cells, limit, layers)) consider(layers);
  }
  // The screen a part at a time: the columns left of the split, then those from it on (passes 0 and 1,
  // then 2 and 3), each with and without its stretches left to a pass of its own.
  for (const int col : SplitColumns(cells, 1)) {
    for (const int limit : kPartStretchLimits) {
      Layers layers{};
      if (limit > 0 && !LeaveStretches(cells, limit, layers)) continue;
      for (int i = 0; i < kScreenCells; ++i) {
        if (i % kColumns + 1 >= col) layers[i] = static_cast<std::uint8_t>(layers[i] + 2);
      }
      consider(layers);
    }
  }
  return best;
}

// The last few plans and what they were made for. A door makes the same large changes again (the
// price box over the same panel each time P is pressed, and the panel over the box), and so do a
// test's thousands of sessions with their bills; planning takes milliseconds, the comparison
// microseconds.
struct KeptPlan {
  // The encoder's kind, charset and options (the encoder itself may be gone by the next plan).
  const std::type_info* kind = nullptr;
  Charset charset = Charset::kCp437;
  int options = 0;
  PlanCells cells;
  TerminalModel model;
  TermCursor endAt;
  std::vector<PassPlan> passes;
};
constexpr std::size_t kPlansKept = 4;

bool SameCursor(TermCursor a, TermCursor b) {
  return a.col == b.col && a.row == b.row;
}

bool MadeFor(const KeptPlan& kept, const TerminalEncoder& enc, const PlanCells& cells,
             const TerminalModel& model, TermCursor endAt) {
  return kept.kind != nullptr && *kept.kind == typeid(enc) && kept.charset == enc.charset() &&
         kept.options == enc.Options() && SameCursor(kept.endAt, endAt) && kept.cells.wraps == cells.wraps &&
         kept.model.attr == model.attr && SameCursor(kept.model.cursor, model.cursor) &&
         kept.cells.want == cells.want && kept.cells.role == cells.role && kept.model.known == model.known &&
         kept.model.shown == model.shown;
}

}  // namespace

std::vector<PassPlan> PlanRedraw(const TerminalEncoder& enc, const PlanCells& cells,
                                 const TerminalModel& model, TermCursor endAt) {
  static std::array<KeptPlan, kPlansKept> kept;
  static std::size_t next = 0;  // the one to give up for the next new plan
  for (const KeptPlan& plan : kept) {
    if (MadeFor(plan, enc, cells, model, endAt)) return plan.passes;
  }
  KeptPlan& plan = kept[next];
  next = (next + 1) % kPlansKept;
  plan.passes = PlanAfresh(enc, cells, model, endAt);
  plan.kind = &typeid(enc);
  plan.charset = enc.charset();
  plan.options = enc.Options();
  plan.cells = cells;
  plan.model = model;
  plan.endAt = endAt;
  return plan.passes;
}

}  // namespace kit
