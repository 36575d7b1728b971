// The search: states are (the next cell in row-major order the cursor stands on, the attribute in
// force, whether the cursor is unknown after column 80); every needed cell before the state's cell has
// been written. Transitions go forwards only, so one pass in cell order settles every state.
#include "minimal_encoding.h"

#include <algorithm>
#include <array>
#include <climits>
#include <stdexcept>
#include <vector>

namespace bench {
namespace {

using kit::Cell;
using kit::kColumns;
using kit::kRows;

constexpr int kCells = kColumns * kRows;
constexpr int kAttrs = 129;  // 0 to 127 and kUnknownAttr
constexpr int kInf = INT_MAX / 4;
constexpr int kBottomRight = kCells - 1;
constexpr int kLandingWindow = 8;

int ColOf(int i) {
  return i % kColumns + 1;
}
int RowOf(int i) {
  return i / kColumns + 1;
}

// Whether a cell written as its character in `attr` shows `want`.
bool Shows(const Cell& want, int attr) {
  if (attr == kUnknownAttr) return false;
  return kit::LooksSame(Cell{want.ch, static_cast<std::uint8_t>(attr)}, want);
}

enum class Op : std::uint8_t { kNone, kStart, kAttr, kWrite, kMove };

struct Step {
  int pred = -1;
  Op op = Op::kNone;
  std::uint8_t count = 0;  // cells written by kWrite
};

class Search {
 public:
  Search(Dialect dialect, const TerminalView& from, const kit::ScreenBuffer& want, Cursor wantCursor)
      : dialect_(dialect), from_(from), want_(want), wantCursor_(wantCursor) {
    for (int a = 0; a < kAttrs; ++a) {
      for (int b = 0; b < 128; ++b) attrCost_[a][b] = AttrBytes(dialect, a, b, nullptr);
    }
    dearestMove_ = dialect == Dialect::kAnsi ? 8 : 4;  // CSI 25;80H, ^V^H row col
  }

  Encoding Run();

 private:
  static int Id(int i, int attr, int wrapped) { return (i * kAttrs + attr) * 2 + wrapped; }
  static int CellOf(int id) { return id / (2 * kAttrs); }
  static int AttrOf(int id) { return (id / 2) % kAttrs; }
  static int WrappedOf(int id) { return id % 2; }
  static Cursor CursorOf(int id) {
    return WrappedOf(id) ? Cursor{} : Cursor{ColOf(CellOf(id)), RowOf(CellOf(id))};
  }
  void Relax(int id, int cost, int pred, Op op, int count = 0) {
    if (cost < dist_[id]) {
      dist_[id] = cost;
      steps_[id] = Step{pred, op, static_cast<std::uint8_t>(count)};
      reached_[CellOf(id)] = 1;
    }
  }
  void ChangeAttributes(int i);
  void Expand(int id, int lastNeed);
  std::string Emit(int finalId) const;

  Dialect dialect_;
  const TerminalView& from_;
  const kit::ScreenBuffer& want_;
  Cursor wantCursor_;
  int dearestMove_ = 0;
  std::array<std::array<int, 128>, kAttrs> attrCost_{};
  std::vector<int> dist_;
  std::vector<Step> steps_;
  std::vector<std::uint8_t> reached_;  // per cell: some state there has a finite cost
  std::vector<std::uint8_t> need_;
  std::vector<int> nextNeed_;        // the first needed cell at or after i (kCells: none)
  std::array<int, kAttrs> floor_{};  // the cheapest way into the current gap, per attribute
  int bestFinal_ = kInf;
  int bestFinalId_ = -1;
};

void Search::ChangeAttributes(int i) {
  for (int w = 0; w < 2; ++w) {
    for (int a = 0; a < kAttrs; ++a) {
      const int from = Id(i, a, w);
      const int d = dist_[from];
      if (d >= kInf) continue;
      for (int b = 0; b < 128; ++b) {
        if (b != a) Relax(Id(i, b, w), d + attrCost_[a][b], from, Op::kAttr);
      }
    }
  }
}

void Search::Expand(int id, int lastNeed) {
  const int i = CellOf(id);
  const int a = AttrOf(id);
  const int d = dist_[id];
  const Cursor here = CursorOf(id);
  if (i > lastNeed) {
    const int total = d + MoveBytes(dialect_, here, wantCursor_.col, wantCursor_.row, nullptr);
    if (total < bestFinal_) {
      bestFinal_ = total;
      bestFinalId_ = id;
    }
  }
  // A run of one character from cell i on (one cell at a time in ANSI, where a run costs its length).
  const Cell& first = want_.at(ColOf(i), RowOf(i));
  const int maxRun = dialect_ == Dialect::kAvatar ? 255 : 1;
  for (int k = 1; k <= maxRun; ++k) {
    const int j = i + k - 1;
    if (j >= kCells || j == kBottomRight) break;
    const Cell& cell = want_.at(ColOf(j), RowOf(j));
    if (cell.ch != first.ch || !Shows(cell, a)) break;
    const int next = Id(j + 1, a, ColOf(j) == kColumns ? 1 : 0);
    Relax(next, d + RunBytes(dialect_, first.ch, k, nullptr), id, Op::kWrite, k);
  }
  // A move to a landing cell before the next needed one.
  if (i > lastNeed) return;
  const int n = nextNeed_[i];
  for (int q = std::max(i + 1, n - kLandingWindow); q <= n; ++q) {
    Relax(Id(q, a, 0), d + MoveBytes(dialect_, here, ColOf(q), RowOf(q), nullptr), id, Op::kMove);
  }
}

Encoding Search::Run() {
  const int states = (kCells + 1) * kAttrs * 2;
  dist_.assign(states, kInf);
  steps_.assign(states, Step{});
  reached_.assign(kCells + 1, 0);
  need_.assign(kCells, 0);
  nextNeed_.assign(kCells + 1, kCells);
  int lastNeed = -1;
  for (int i = 0; i < kCells; ++i) {
    const Cell& w = want_.at(ColOf(i), RowOf(i));
    need_[i] = i != kBottomRight && !kit::LooksSame(from_.screen.at(ColOf(i), RowOf(i)), w);
    if (need_[i]) lastNeed = i;
  }
  for (int i = kCells - 1; i >= 0; --i) nextNeed_[i] = need_[i] ? i : nextNeed_[i + 1];
  if (lastNeed < 0) {  // nothing to write: only the cursor may have to move
    Encoding e;
    e.bytes = MoveBytes(dialect_, from_.cursor, wantCursor_.col, wantCursor_.row, &e.data);
    return e;
  }
  const int startAttr = from_.attr == kUnknownAttr ? kUnknownAttr : (from_.attr & 0x7F);
  const int firstNeed = nextNeed_[0];

  // The start: the cursor writes where it stands, or lands before the first needed cell. The first
  // gap's floor is the start itself, with a change of attribute where one is wanted.
  constexpr int kStartId = -2;
  for (int a = 0; a < kAttrs; ++a)
    floor_[a] = a == startAttr ? 0 : a == kUnknownAttr ? kInf : attrCost_[startAttr][a];
  if (from_.cursor.known()) {
    const int here = (from_.cursor.row - 1) * kColumns + (from_.cursor.col - 1);
    if (here <= firstNeed) Relax(Id(here, startAttr, 0), 0, kStartId, Op::kStart);
  }
  for (int q = std::max(0, firstNeed - kLandingWindow); q <= firstNeed; ++q) {
    Relax(Id(q, startAttr, 0), MoveBytes(dialect_, from_.cursor, ColOf(q), RowOf(q), nullptr), kStartId,
          Op::kStart);
  }

  for (int i = 0; i < kCells; ++i) {
    if (!reached_[i]) continue;
    ChangeAttributes(i);
    const bool gapEntry = i > 0 && need_[i - 1];  // just after a needed cell: the gap's floor
    if (gapEntry) {
      for (int a = 0; a < kAttrs; ++a) floor_[a] = std::min(dist_[Id(i, a, 0)], dist_[Id(i, a, 1)]);
    }
    for (int w = 0; w < 2; ++w) {
      for (int a = 0; a < kAttrs; ++a) {
        const int id = Id(i, a, w);
        const int d = dist_[id];
        if (d >= kInf) continue;
        if (!gapEntry && floor_[a] < kInf && d > floor_[a] + dearestMove_) continue;  // dominated
        Expand(id, lastNeed);
      }
    }
  }
  Encoding e;
  e.bytes = bestFinal_;
  e.data = Emit(bestFinalId_);
  return e;
}

std::string Search::Emit(int finalId) const {
  if (finalId < 0) throw std::logic_error("minimal encoding: no way found");
  std::vector<int> path;
  for (int id = finalId; id >= 0; id = steps_[id].pred) path.push_back(id);
  std::reverse(path.begin(), path.end());
  std::string out;
  for (const int id : path) {
    const Step& s = steps_[id];
    switch (s.op) {
      case Op::kStart:
        MoveBytes(dialect_, from_.cursor, ColOf(CellOf(id)), RowOf(CellOf(id)), &out);
        break;
      case Op::kAttr:
        AttrBytes(dialect_, AttrOf(s.pred), AttrOf(id), &out);
        break;
      case Op::kMove:
        MoveBytes(dialect_, CursorOf(s.pred), ColOf(CellOf(id)), RowOf(CellOf(id)), &out);
        break;
      case Op::kWrite: {
        const int i = CellOf(s.pred);
        RunBytes(dialect_, want_.at(ColOf(i), RowOf(i)).ch, s.count, &out);
        break;
      }
      case Op::kNone:
        throw std::logic_error("minimal encoding: broken path");
    }
  }
  MoveBytes(dialect_, CursorOf(finalId), wantCursor_.col, wantCursor_.row, &out);
  return out;
}

}  // namespace

Encoding MinimalEncoding(Dialect dialect, const TerminalView& from, const kit::ScreenBuffer& want,
                         Cursor wantCursor) {
  Search search(dialect, from, want, wantCursor);
  return search.Run();
}

}  // namespace bench
