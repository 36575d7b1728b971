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

namespace kit {
namespace {

constexpr int kInf = 1 << 28;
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

enum class Op : std::uint8_t { kNone, kStart, kAttr, kRun, kMove };

// How a state was reached; written with its price, so never read before it is set.
struct Back {
  int pred;
  Op op;
  std::uint8_t ch;
  std::uint16_t count;
};

class PassSearch {
 public:
  PassSearch(const TerminalEncoder& enc, const PlanCells& cells, TermCursor cursor, int attr,
             TermCursor endAt)
      : enc_(enc), cells_(cells), cursor_(cursor), attr_(attr), endAt_(endAt) {}

  PassPlan Run();

 private:
  int Id(int i, int pen, int wrapped) const { return (i * (pens_ + 1) + pen) * 2 + wrapped; }
  int CellOf(int id) const { return id / (2 * (pens_ + 1)); }
  int PenOf(int id) const { return (id / 2) % (pens_ + 1); }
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
  // The character a run through the cell left to a later pass at i is best sent in: the one of the
  // next cell that is not left, so that the run can go on into it.
  std::uint8_t RunCharAt(int i) const;
  int RunCost(std::uint8_t ch, int count);
  void Relax(int id, int cost, int pred, Op op, std::uint8_t ch = 0, int count = 0) {
    if (cost < dist_[id]) {
      dist_[id] = cost;
      back_[id] = Back{pred, op, ch, static_cast<std::uint16_t>(count)};
      reached_[CellOf(id)] = 1;
    }
  }
  void ChangeAttributes(int i);
  void Runs(int i, int pen, int wrapped, int d);
  void Moves(int i, int wrapped);
  PassPlan Emit(int finalId) const;

  const TerminalEncoder& enc_;
  const PlanCells& cells_;
  TermCursor cursor_;
  int attr_;
  TermCursor endAt_;

  std::vector<std::uint8_t> pen_;  // the attributes weighed; index pens_ is the unknown attribute
  int pens_ = 0;
  std::vector<int> penCost_;  // (from * (pens_ + 1) + to): bytes of the change
  std::vector<int> dist_;
  std::unique_ptr<Back[]> back_;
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
  int bestFinal_ = kInf;
  int bestFinalId_ = -1;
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
  for (int a = 0; a <= pens_; ++a) {
    for (int b = 0; b < pens_; ++b)
      penCost_[a * (pens_ + 1) + b] = enc_.SetAttr(AttrOfPen(a), pen_[b], nullptr);
  }
  return true;
}

std::uint8_t PassSearch::RunCharAt(int i) const {
  for (int j = i; j < kScreenCells; ++j) {
    if (cells_.role[j] == PlanRole::kFixed) break;
    if (cells_.role[j] != PlanRole::kFree) return cells_.want[j].ch;
  }
  return ' ';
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
  const std::uint8_t ch = cells_.role[i] == PlanRole::kFree ? RunCharAt(i) : cells_.want[i].ch;
  const int stride = pens_ + 1;
  for (int b = 0; b < pens_; ++b) {
    if (cells_.role[i] != PlanRole::kFree && !Shows(i, ch, b)) continue;
    for (int w = 0; w < 2; ++w) {
      const int to = Id(i, b, w);
      for (int a = 0; a <= pens_; ++a) {
        if (a == b) continue;
        const int from = Id(i, a, w);
        if (dist_[from] >= kInf) continue;
        Relax(to, dist_[from] + penCost_[a * stride + b], from, Op::kAttr);
      }
    }
  }
}

// Runs of one character from cell i in the attribute `pen`: through cells that show it so, cells that
// already show it (sent again) and cells left to a later pass.
void PassSearch::Runs(int i, int pen, int wrapped, int d) {
  if (pen == pens_ || cells_.role[i] == PlanRole::kFixed) return;
  if (wrapped && !cells_.wraps) return;  // the cursor stayed in column 80: only a move goes on
  const int id = Id(i, pen, wrapped);
  auto runOf = [&](std::uint8_t ch) {
    const bool compresses = RunCost(ch, 4) < 4 * RunCost(ch, 1);
    // In the middle of a run of this character the run that got here goes on at no more cost (a run
    // that the encoder compresses costs no more for being longer) and has already been followed.
    const Back& how = back_[id];
    if (compresses && how.op == Op::kRun && how.ch == ch && how.count < kMaxRun) return;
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
      Relax(Id(j + 1, pen, ColOf(j) == kColumns ? 1 : 0), d + RunCost(ch, k) + left, id, Op::kRun, ch, k);
      if (ColOf(j) == kColumns && !cells_.wraps) break;
      // Where a run costs its length, single cells make up every longer run at the same cost.
      if (!compresses) break;
    }
  };
  if (cells_.role[i] != PlanRole::kFree) {
    if (Shows(i, cells_.want[i].ch, pen)) runOf(cells_.want[i].ch);
    return;
  }
  const std::uint8_t own = cells_.want[i].ch;
  if (Shows(i, own, pen)) runOf(own);
  const std::uint8_t ch = RunCharAt(i);
  if (ch != own) runOf(ch);
  if (ch != ' ' && own != ' ') runOf(' ');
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
    const int id = Id(i, pen, wrapped);
    const int d = dist_[id];
    if (d >= kInf) continue;
    for (int q = first; q <= n; ++q) Relax(Id(q, pen, 0), d + cost[q - first], id, Op::kMove);
  }
}

PassPlan PassSearch::Run() {
  if (!ChoosePens()) return PassPlan{};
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
  const std::size_t states = static_cast<std::size_t>((kScreenCells + 1) * (pens_ + 1) * 2);
  dist_.assign(states, kInf);
  back_ = std::make_unique_for_overwrite<Back[]>(states);
  reached_.assign(kScreenCells + 1, 0);

  int startPen = pens_;
  if (attr_ != kUnknownAttr) {
    startPen = static_cast<int>(std::find(pen_.begin(), pen_.end(), attr_) - pen_.begin());
  }
  constexpr int kStartId = -2;
  if (cursor_.known()) {
    const int here = (cursor_.row - 1) * kColumns + (cursor_.col - 1);
    if (here <= firstNeed) Relax(Id(here, startPen, 0), LeftBetween(0, here), kStartId, Op::kStart);
  }
  for (int q = std::max(0, firstNeed - kLandingWindow); q <= firstNeed; ++q) {
    Relax(Id(q, startPen, 0), enc_.Move(cursor_, ColOf(q), RowOf(q), nullptr) + LeftBetween(0, q), kStartId,
          Op::kStart);
  }

  for (int i = 0; i <= kScreenCells; ++i) {
    if (!reached_[i]) continue;
    if (i < kScreenCells) ChangeAttributes(i);
    for (int w = 0; w < 2; ++w) {
      for (int pen = 0; pen <= pens_; ++pen) {
        const int id = Id(i, pen, w);
        const int d = dist_[id];
        if (d >= kInf) continue;
        if (i > lastNeed_) {
          const TermCursor here =
              w || i == kScreenCells ? TermCursor::Unknown() : TermCursor{ColOf(i), RowOf(i)};
          const int total = d + (endAt_.known() ? enc_.Move(here, endAt_.col, endAt_.row, nullptr) : 0) +
                            LeftBetween(i, kScreenCells);
          if (total < bestFinal_) {
            bestFinal_ = total;
            bestFinalId_ = id;
          }
        }
        if (i < kScreenCells) Runs(i, pen, w, d);
      }
      if (i < kScreenCells) Moves(i, w);
    }
  }
  return Emit(bestFinalId_);
}

PassPlan PassSearch::Emit(int finalId) const {
  PassPlan plan;
  if (finalId < 0) return plan;
  std::vector<int> path;
  for (int id = finalId; id >= 0; id = back_[id].pred) path.push_back(id);
  std::reverse(path.begin(), path.end());
  for (const int id : path) {
    const Back& b = back_[id];
    switch (b.op) {
      case Op::kStart:
      case Op::kMove:
        plan.steps.push_back(PlanStep{.kind = PlanStep::Kind::kMove, .cell = CellOf(id)});
        break;
      case Op::kAttr:
        plan.steps.push_back(PlanStep{.kind = PlanStep::Kind::kAttr, .value = AttrOfPen(PenOf(id))});
        break;
      case Op::kRun:
        plan.steps.push_back(
            PlanStep{.kind = PlanStep::Kind::kRun, .ch = b.ch, .cell = CellOf(b.pred), .value = b.count});
        break;
      case Op::kNone:
        return PassPlan{};
    }
  }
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
