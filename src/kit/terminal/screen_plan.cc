// The pass search: states are (the cell the cursor stands on, the attribute in force, whether the
// cursor is unknown after column 80 with text still going on at that cell); every cell before the
// state's cell that the pass must draw has been drawn. Transitions go forwards only (an attribute
// change stays on its cell), so one sweep in cell order settles every state.
//
// Four things keep the search small without losing the optimum. Only the attributes that some cell
// to be drawn can be drawn in are weighed: each a pairing of a foreground and a background that such
// cells show, with those of the attribute in force and the terminal's grey on black. An attribute
// change is made only on a cell that the new attribute can write next, since a change before a move
// costs what it costs after it. A move lands at most 8 cells before the next cell that must change:
// landing further back and sending the cells in between again costs more than the dearest absolute
// move. And where the encoder sends a run for less than its characters (AVATAR's ^Y), no new run of a
// character starts in the middle of a run of it: the run that got there goes on for no more.
//
// With cells left to a later pass the price also weighs what leaving them wrong costs that pass (see
// kLeftCost): an estimate, which makes the pass a good one for the plan rather than the cheapest alone.
#include "kit/terminal/screen_plan.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace kit {
namespace {

constexpr int kInf = 0xFFFF;  // the price of a state not reached: prices are kept in 16 bits
constexpr int kLandingWindow = 8;
constexpr int kMaxPens = 48;
constexpr int kMaxRun = 255;
// A cell left to a later pass and not drawn as wanted in this one costs that pass at least its
// character, and a stretch of them a move there: the search counts that (the first cell of a stretch
// bears the move), so that it paints over such cells only where that saves more than the later pass
// will spend on them, and draws them as wanted where that is as cheap. The plan's own price is its
// bytes alone.
constexpr int kLeftCost = 1;

int ColOf(int i) {
  return i % kColumns + 1;
}
int RowOf(int i) {
  return i / kColumns + 1;
}

// How a state was reached, in 16 bits, written with its price (so never read before it is set): the
// step (bits 13 to 15) and what the state before it was. After an attribute change, that state's
// attribute (bits 0 to 5); after a run, its length less one (bits 0 to 7), its character (bits 8 and
// 9, a RunChar) and whether the cursor was unknown there (bit 10); after a move, how many cells back
// it started (bits 0 to 11) and whether the cursor was unknown there (bit 12).
enum class Op : std::uint16_t { kNone, kStart, kAttr, kRun, kMove };
enum class RunChar : std::uint16_t { kOwn, kThrough, kSpace };  // the cell's own, RunCharAt, a space

constexpr std::uint16_t Pack(Op op, int rest) {
  return static_cast<std::uint16_t>((static_cast<int>(op) << 13) | rest);
}
constexpr Op OpOf(std::uint16_t how) {
  return static_cast<Op>(how >> 13);
}

// A state: the cursor on cell i (0 to 2000) in the attribute `pen`, or, on a cell that starts a row
// (and the end), unknown after column 80 with text going on there (wrapped).
struct State {
  int i = 0;
  int pen = 0;
  int wrapped = 0;
};

bool CanBeWrapped(int i) {
  return i >= kColumns && i % kColumns == 0;
}

class PassSearch {
 public:
  PassSearch(const TerminalEncoder& enc, const PlanCells& cells, TermCursor cursor, int attr,
             TermCursor endAt)
      : enc_(enc), cells_(cells), cursor_(cursor), attr_(attr), endAt_(endAt) {}

  PassPlan Run();

 private:
  int Id(int i, int pen, int wrapped) const {
    return wrapped ? wrappedBase_ + (i / kColumns - 1) * (pens_ + 1) + pen : i * (pens_ + 1) + pen;
  }
  int AttrOfPen(int pen) const { return pen == pens_ ? kUnknownAttr : pen_[pen]; }

  bool ChoosePens();
  // What leaving the cells of a later pass in [from, to) as they are adds to the pass's price.
  int LeftBetween(int from, int to) const {
    const bool midStretch = from < to && backCost_[from] > 0 && !stretchStart_[from];
    return leftBefore_[to] - leftBefore_[from] + (midStretch ? backCost_[from] : 0);
  }
  bool Shows(int i, std::uint8_t ch, int pen) const {
    return pen != pens_ && LooksSame(Cell{ch, pen_[pen]}, cells_.want[i]);
  }
  void FindRunChars();
  std::uint8_t CharOf(int i, RunChar which) const {
    return which == RunChar::kOwn ? cells_.want[i].ch : which == RunChar::kThrough ? runCharAt_[i] : ' ';
  }
  int RunCost(std::uint8_t ch, int count);
  void Relax(int i, int pen, int wrapped, int cost, std::uint16_t how) {
    const int id = Id(i, pen, wrapped);
    if (cost < dist_[id]) {
      dist_[id] = static_cast<std::uint16_t>(cost);
      back_[id] = how;
      reached_[i] = 1;
    }
  }
  void ChangeAttributes(int i);
  void Runs(int i, int pen, int wrapped, int d);
  void Moves(int i, int wrapped);
  PassPlan Emit(State last) const;

  const TerminalEncoder& enc_;
  const PlanCells& cells_;
  TermCursor cursor_;
  int attr_;
  TermCursor endAt_;

  std::vector<std::uint8_t> pen_;  // the attributes weighed; index pens_ is the unknown attribute
  int pens_ = 0;
  std::vector<int> penCost_;  // (from * (pens_ + 1) + to): bytes of the change
  int cheapestChange_ = 0;
  std::vector<std::pair<int, int>> sources_;  // ChangeAttributes' attributes reached: (price, attribute)
  std::vector<std::uint8_t> runCharAt_;
  int wrappedBase_ = 0;
  std::vector<std::uint16_t> dist_;
  std::unique_ptr<std::uint16_t[]> back_;
  std::vector<std::uint8_t> reached_;
  // Per cell left to a later pass: what leaving it wrong adds (its character), and what coming back to
  // it adds where the cell before it is right (a move there); whether it starts a stretch of such
  // cells. The sum of both for cells left wrong from i up to the end of the stretches, before cell i.
  std::vector<int> leftCost_;
  std::vector<int> backCost_;
  std::vector<std::uint8_t> stretchStart_;
  std::vector<int> leftBefore_;
  std::vector<int> nextNeed_;  // the first cell at or after i that must change (kScreenCells: none)
  int lastNeed_ = -1;
  std::array<std::unique_ptr<std::array<int, kMaxRun + 1>>, 256> runCost_{};
  int bestFinal_ = 1 << 30;
  State bestFinalState_;
  bool finalFound_ = false;
};

bool PassSearch::ChoosePens() {
  std::array<bool, 16> fg{};
  std::array<bool, 8> bg{};
  fg[7] = true;
  bg[0] = true;
  if (attr_ != kUnknownAttr) {
    fg[Foreground(static_cast<std::uint8_t>(attr_))] = true;
    bg[Background(static_cast<std::uint8_t>(attr_))] = true;
  }
  for (int i = 0; i < kScreenCells; ++i) {
    if (cells_.role[i] != PlanRole::kNeed) continue;
    const Cell& want = cells_.want[i];
    if (want.ch != ' ') fg[Foreground(want.attr)] = true;
    if (want.ch != kFullBlock) bg[Background(want.attr)] = true;
  }
  for (int f = 0; f < 16; ++f) {
    for (int b = 0; b < 8; ++b) {
      if (fg[f] && bg[b]) pen_.push_back(MakeAttr(f, b));
    }
  }
  pens_ = static_cast<int>(pen_.size());
  if (pens_ > kMaxPens) return false;
  penCost_.assign(static_cast<std::size_t>((pens_ + 1) * (pens_ + 1)), kInf);
  cheapestChange_ = kInf;
  for (int a = 0; a <= pens_; ++a) {
    for (int b = 0; b < pens_; ++b) {
      penCost_[a * (pens_ + 1) + b] = enc_.SetAttr(AttrOfPen(a), pen_[b], nullptr);
      if (a != b) cheapestChange_ = std::min(cheapestChange_, penCost_[a * (pens_ + 1) + b]);
    }
  }
  return true;
}

// The character a run through a cell left to a later pass is best sent in: the one of the next cell
// that is not left, so that the run can go on into it.
void PassSearch::FindRunChars() {
  runCharAt_.assign(kScreenCells + 1, ' ');
  for (int i = kScreenCells - 1; i >= 0; --i) {
    const PlanRole role = cells_.role[i];
    runCharAt_[i] = role == PlanRole::kFixed  ? ' '
                    : role != PlanRole::kFree ? cells_.want[i].ch
                                              : runCharAt_[i + 1];
  }
}

int PassSearch::RunCost(std::uint8_t ch, int count) {
  std::unique_ptr<std::array<int, kMaxRun + 1>>& costs = runCost_[ch];
  if (!costs) {
    costs = std::make_unique<std::array<int, kMaxRun + 1>>();
    for (int k = 0; k <= kMaxRun; ++k) (*costs)[k] = enc_.PutRun(ch, k, nullptr);
  }
  return (*costs)[count];
}

// Changes to the attributes that can write cell i next.
void PassSearch::ChangeAttributes(int i) {
  if (cells_.role[i] == PlanRole::kFixed) return;
  const std::uint8_t ch = cells_.role[i] == PlanRole::kFree ? runCharAt_[i] : cells_.want[i].ch;
  const int stride = pens_ + 1;
  for (int w = 0; w <= (CanBeWrapped(i) ? 1 : 0); ++w) {
    // The attributes reached here, cheapest first: a change from a dearer one cannot beat the
    // cheapest change from a cheaper one once the difference is larger than the cheapest change.
    sources_.clear();
    for (int a = 0; a <= pens_; ++a) {
      const int d = dist_[Id(i, a, w)];
      if (d < kInf) sources_.push_back({d, a});
    }
    std::sort(sources_.begin(), sources_.end());
    for (int b = 0; b < pens_; ++b) {
      if (cells_.role[i] != PlanRole::kFree && !Shows(i, ch, b)) continue;
      const int to = Id(i, b, w);
      for (const auto& [d, a] : sources_) {
        if (d + cheapestChange_ >= dist_[to]) break;
        if (a != b) Relax(i, b, w, d + penCost_[a * stride + b], Pack(Op::kAttr, a));
      }
    }
  }
}

// Runs of one character from cell i in the attribute `pen`: through cells that show it so, cells that
// already show it (sent again) and cells left to a later pass.
void PassSearch::Runs(int i, int pen, int wrapped, int d) {
  if (pen == pens_ || cells_.role[i] == PlanRole::kFixed) return;
  if (wrapped && !cells_.wraps) return;  // the cursor stayed in column 80: only a move goes on
  const std::uint16_t how = back_[Id(i, pen, wrapped)];
  auto runOf = [&](RunChar which) {
    const std::uint8_t ch = CharOf(i, which);
    const bool compresses = RunCost(ch, 4) < 4 * RunCost(ch, 1);
    // In the middle of a run of this character the run that got here goes on at no more cost (a run
    // that the encoder compresses costs no more for being longer) and has already been followed.
    if (compresses && OpOf(how) == Op::kRun) {
      const int count = (how & 0xFF) + 1;
      if (count < kMaxRun && CharOf(i - count, static_cast<RunChar>((how >> 8) & 3)) == ch) return;
    }
    int k = 0;
    int left = 0;  // what the cells left to a later pass that the run leaves wrong add
    bool wrongBefore = false;
    for (int j = i; j < kScreenCells && k < kMaxRun; ++j) {
      const PlanRole role = cells_.role[j];
      if (role == PlanRole::kFixed) break;
      const bool right = cells_.want[j].ch == ch && Shows(j, ch, pen);
      if (role != PlanRole::kFree && !right) break;
      if (!right) left += leftCost_[j] + (wrongBefore ? 0 : backCost_[j]);
      wrongBefore = !right;
      ++k;
      Relax(j + 1, pen, ColOf(j) == kColumns ? 1 : 0, d + RunCost(ch, k) + left,
            Pack(Op::kRun, (wrapped << 10) | (static_cast<int>(which) << 8) | (k - 1)));
      if (ColOf(j) == kColumns && !cells_.wraps) break;
      // Where a run costs its length, single cells make up every longer run at the same cost.
      if (!compresses) break;
    }
  };
  const std::uint8_t own = cells_.want[i].ch;
  if (Shows(i, own, pen)) runOf(RunChar::kOwn);
  if (cells_.role[i] != PlanRole::kFree) return;
  const std::uint8_t through = runCharAt_[i];
  if (through != own) runOf(RunChar::kThrough);
  if (through != ' ' && own != ' ') runOf(RunChar::kSpace);
}

// Moves from cell i (every attribute at once: a move does not depend on it) to the cells before the
// next one that must change.
void PassSearch::Moves(int i, int wrapped) {
  const int n = nextNeed_[i];
  if (n >= kScreenCells) return;
  const TermCursor here = wrapped ? TermCursor::Unknown() : TermCursor{ColOf(i), RowOf(i)};
  const int first = std::max(i + 1, n - kLandingWindow);
  int cost[kLandingWindow + 1];
  for (int q = first; q <= n; ++q) {
    cost[q - first] = enc_.Move(here, ColOf(q), RowOf(q), nullptr) + LeftBetween(i, q);
  }
  for (int pen = 0; pen <= pens_; ++pen) {
    const int d = dist_[Id(i, pen, wrapped)];
    if (d >= kInf) continue;
    for (int q = first; q <= n; ++q)
      Relax(q, pen, 0, d + cost[q - first], Pack(Op::kMove, (wrapped << 12) | (q - i)));
  }
}

PassPlan PassSearch::Run() {
  if (!ChoosePens()) return PassPlan{};
  FindRunChars();
  leftCost_.assign(kScreenCells, 0);
  backCost_.assign(kScreenCells, 0);
  stretchStart_.assign(kScreenCells, 0);
  leftBefore_.assign(kScreenCells + 1, 0);
  for (int i = 0; i < kScreenCells; ++i) {
    if (cells_.role[i] == PlanRole::kFree) {
      leftCost_[i] = kLeftCost;
      backCost_[i] = enc_.Move(TermCursor::Unknown(), ColOf(i), RowOf(i), nullptr);
      stretchStart_[i] = ColOf(i) == 1 || cells_.role[i - 1] != PlanRole::kFree;
    }
    leftBefore_[i + 1] = leftBefore_[i] + leftCost_[i] + (stretchStart_[i] ? backCost_[i] : 0);
  }
  nextNeed_.assign(kScreenCells + 1, kScreenCells);
  for (int i = kScreenCells - 1; i >= 0; --i) {
    const bool need = cells_.role[i] == PlanRole::kNeed;
    nextNeed_[i] = need ? i : nextNeed_[i + 1];
    if (need && lastNeed_ < 0) lastNeed_ = i;
  }
  const int firstNeed = nextNeed_[0];
  if (firstNeed >= kScreenCells) {  // nothing to draw: the cursor may still have to move
    PassPlan plan;
    plan.found = true;
    if (endAt_.known() && !cursor_.At(endAt_.col, endAt_.row)) {
      plan.cost = enc_.Move(cursor_, endAt_.col, endAt_.row, nullptr);
      plan.steps.push_back(
          PlanStep{.kind = PlanStep::Kind::kMove, .cell = (endAt_.row - 1) * kColumns + endAt_.col - 1});
    }
    return plan;
  }
  wrappedBase_ = (kScreenCells + 1) * (pens_ + 1);
  const std::size_t states = static_cast<std::size_t>(wrappedBase_ + kRows * (pens_ + 1));
  dist_.assign(states, kInf);
  back_ = std::make_unique_for_overwrite<std::uint16_t[]>(states);
  reached_.assign(kScreenCells + 1, 0);

  int startPen = pens_;
  if (attr_ != kUnknownAttr) {
    startPen = static_cast<int>(std::find(pen_.begin(), pen_.end(), attr_) - pen_.begin());
  }
  if (cursor_.known()) {
    const int here = (cursor_.row - 1) * kColumns + (cursor_.col - 1);
    if (here <= firstNeed) Relax(here, startPen, 0, LeftBetween(0, here), Pack(Op::kStart, 0));
  }
  for (int q = std::max(0, firstNeed - kLandingWindow); q <= firstNeed; ++q) {
    Relax(q, startPen, 0, enc_.Move(cursor_, ColOf(q), RowOf(q), nullptr) + LeftBetween(0, q),
          Pack(Op::kStart, 0));
  }

  for (int i = 0; i <= kScreenCells; ++i) {
    if (!reached_[i]) continue;
    if (i < kScreenCells) ChangeAttributes(i);
    for (int w = 0; w <= (CanBeWrapped(i) ? 1 : 0); ++w) {
      int finish = 0;  // past the last cell to draw: the move to the end and the cells left
      if (i > lastNeed_) {
        const TermCursor here =
            w || i == kScreenCells ? TermCursor::Unknown() : TermCursor{ColOf(i), RowOf(i)};
        finish = (endAt_.known() ? enc_.Move(here, endAt_.col, endAt_.row, nullptr) : 0) +
                 LeftBetween(i, kScreenCells);
      }
      for (int pen = 0; pen <= pens_; ++pen) {
        const int d = dist_[Id(i, pen, w)];
        if (d >= kInf) continue;
        if (i > lastNeed_) {
          const int total = d + finish;
          if (total < bestFinal_) {
            bestFinal_ = total;
            bestFinalState_ = State{i, pen, w};
            finalFound_ = true;
          }
        }
        if (i < kScreenCells) Runs(i, pen, w, d);
      }
      if (i < kScreenCells) Moves(i, w);
    }
  }
  return finalFound_ ? Emit(bestFinalState_) : PassPlan{};
}

PassPlan PassSearch::Emit(State last) const {
  PassPlan plan;
  for (State state = last;;) {
    const std::uint16_t how = back_[Id(state.i, state.pen, state.wrapped)];
    const int rest = how & 0x1FFF;
    if (OpOf(how) == Op::kStart || OpOf(how) == Op::kMove) {
      plan.steps.push_back(PlanStep{.kind = PlanStep::Kind::kMove, .cell = state.i});
      if (OpOf(how) == Op::kStart) break;
      state = State{state.i - (rest & 0xFFF), state.pen, rest >> 12};
    } else if (OpOf(how) == Op::kAttr) {
      plan.steps.push_back(PlanStep{.kind = PlanStep::Kind::kAttr, .value = AttrOfPen(state.pen)});
      state.pen = rest & 0x3F;
    } else if (OpOf(how) == Op::kRun) {
      const int count = (rest & 0xFF) + 1;
      const int first = state.i - count;
      plan.steps.push_back(PlanStep{.kind = PlanStep::Kind::kRun,
                                    .ch = CharOf(first, static_cast<RunChar>((rest >> 8) & 3)),
                                    .cell = first,
                                    .value = count});
      state = State{first, state.pen, (rest >> 10) & 1};
    } else {
      return PassPlan{};
    }
  }
  std::reverse(plan.steps.begin(), plan.steps.end());
  if (endAt_.known()) {
    plan.steps.push_back(
        PlanStep{.kind = PlanStep::Kind::kMove, .cell = (endAt_.row - 1) * kColumns + endAt_.col - 1});
  }
  plan.found = true;
  TerminalModel model;
  model.attr = attr_;
  model.cursor = cursor_;
  plan.cost = ApplyPlan(enc_, plan, model, nullptr);
  return plan;
}

}  // namespace

PassPlan PlanPass(const TerminalEncoder& enc, const PlanCells& cells, TermCursor cursor, int attr,
                  TermCursor endAt) {
  PassSearch search(enc, cells, cursor, attr, endAt);
  return search.Run();
}

int ApplyPlan(const TerminalEncoder& enc, const PassPlan& plan, TerminalModel& model, std::string* out) {
  int cost = 0;
  for (const PlanStep& step : plan.steps) {
    switch (step.kind) {
      case PlanStep::Kind::kMove: {
        const int col = ColOf(step.cell);
        const int row = RowOf(step.cell);
        cost += enc.Move(model.cursor, col, row, out);
        model.cursor = TermCursor{col, row};
        break;
      }
      case PlanStep::Kind::kAttr:
        cost += enc.SetAttr(model.attr, static_cast<std::uint8_t>(step.value), out);
        model.attr = step.value;
        break;
      case PlanStep::Kind::kRun: {
        cost += enc.PutRun(step.ch, step.value, out);
        const int last = step.cell + step.value - 1;
        for (int i = step.cell; i <= last; ++i) {
          model.shown.at(ColOf(i), RowOf(i)) = Cell{step.ch, static_cast<std::uint8_t>(model.attr)};
          model.known[i] = true;
        }
        // After column 80 the cursor has wrapped, or will on the next character.
        model.cursor =
            ColOf(last) < kColumns ? TermCursor{ColOf(last) + 1, RowOf(last)} : TermCursor::Unknown();
        break;
      }
    }
  }
  return cost;
}

}  // namespace kit
