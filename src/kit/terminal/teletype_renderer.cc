// Plain-text rendering: the printout and the live line (see the header).
#include "kit/terminal/teletype_renderer.h"

#include <algorithm>

namespace kit {
namespace {

constexpr int kLiveWidth = kColumns - 1;  // never column 80, where terminals differ on the wrap
constexpr int kSegmentGap = 5;            // cells of blanks or picture that end a run of text
constexpr int kMaxNewPlaces = 2;          // more new places at once are printed as rows
constexpr int kJoinWidth = 2;             // two blanks between segments on the live line
constexpr int kMaxOrderedStretches = 5;   // up to here every order of writing is priced

bool IsBlank(std::uint8_t ch) {
  return ch == ' ' || ch == 0xFF;  // 255 is code page 437's non-breaking space
}
// Code page 437's shades, box lines and blocks, and the small square: the picture, not the text.
bool IsPicture(std::uint8_t ch) {
  return (ch >= 0xB0 && ch <= 0xDF) || ch == 0xFE;
}
bool IsText(std::uint8_t ch) {
  return !IsBlank(ch) && !IsPicture(ch);
}

}  // namespace

TeletypeRenderer::TeletypeRenderer(Charset charset) : enc_(charset) {
  Invalidate();
}

void TeletypeRenderer::Invalidate() {
  printed_.Fill(Cell{' ', 0});
  printWhole_ = true;
  live_.clear();
  liveSegments_.clear();
  col_ = 0;
}

void TeletypeRenderer::Render(const ScreenState& state, std::string& out) {
  const int lastRow = std::clamp(state.lastRow, 0, kRows);
  if (state.clears != clearsSeen_) {
    clearsSeen_ = state.clears;
    StartAfresh(out);
  }
  if (printWhole_) {
    int firstUsed = 0;
    int lastUsed = 0;
    for (int row = 1; row <= lastRow; ++row) {
      for (int col = 1; col <= kColumns; ++col) {
        if (IsBlank(Shown(state.screen, col, row))) continue;
        if (firstUsed == 0) firstUsed = row;
        lastUsed = row;
      }
    }
    if (lastUsed > 0) {
      std::vector<int> rows;
      for (int row = firstUsed; row <= lastUsed; ++row) rows.push_back(row);
      PrintRows(state, rows, out);
      printWhole_ = false;
    }
  }
  // Each round that prints rows leaves fewer rows that differ from the printout: at most one a row.
  LivePlan plan;
  for (int round = 0; round <= kRows; ++round) {
    plan = Plan(Segments(state));
    if (plan.rowsToPrint.empty()) break;
    PrintRows(state, plan.rowsToPrint, out);
  }
  ShowLiveLine(state, plan.kept, out);
  if (state.bells != bellsSeen_) {
    out.append(static_cast<std::size_t>(state.bells - bellsSeen_), '\a');
    bellsSeen_ = state.bells;
  }
  if (state.handBack) {
    // What the finished live line shows stands in the printout from now on.
    for (const Segment& s : liveSegments_) {
      for (int col = s.first; col <= s.last; ++col) {
        printed_.at(col, s.row).ch = Shown(state.screen, col, s.row);
      }
    }
    EndLiveLine(out);
  }
}

void TeletypeRenderer::StartAfresh(std::string& out) {
  EndLiveLine(out);
  printed_.Fill(Cell{' ', 0});
  printWhole_ = true;
}

void TeletypeRenderer::EndLiveLine(std::string& out) {
  const bool empty = std::all_of(live_.begin(), live_.end(), [](char c) { return c == ' '; });
  if (col_ == 0 || !empty) {
    out += "\r\n";
  } else if (col_ != 1) {
    out.push_back('\r');
  }
  col_ = 1;
  live_.clear();
  liveSegments_.clear();
}

// The places of the screen that differ from the printout: each run of text that holds a changed cell
// (or, while the program waits for a key, the kit's cursor, within the run or just after it), each
// stretch of changed picture cells outside the runs, and each cell of printed text now blank on a row
// that still holds some.
std::vector<TeletypeRenderer::Segment> TeletypeRenderer::Segments(const ScreenState& state) const {
  std::vector<Segment> segments;
  const int lastRow = std::clamp(state.lastRow, 0, kRows);
  for (int row = 1; row <= lastRow; ++row) {
    bool changed[kColumns + 2] = {};
    bool any = false;
    for (int col = 1; col <= kColumns; ++col) {
      changed[col] = Shown(state.screen, col, row) != printed_.at(col, row).ch;
      any = any || changed[col];
    }
    const bool cursorHere = state.waitingForKey && state.cursorRow == row;
    if (!any && !cursorHere) continue;
    bool inRun[kColumns + 2] = {};
    const std::size_t rowStart = segments.size();
    for (int col = 1; col <= kColumns;) {
      if (!IsText(Shown(state.screen, col, row))) {
        ++col;
        continue;
      }
      const int first = col;
      int last = col;
      for (int c = col + 1, gap = 0; c <= kColumns; ++c) {
        if (IsText(Shown(state.screen, c, row))) {
          last = c;
          gap = 0;
        } else if (++gap >= kSegmentGap) {
          break;
        }
      }
      bool holdsChange = false;
      for (int c = first; c <= last; ++c) {
        inRun[c] = true;
        holdsChange = holdsChange || changed[c];
      }
      const bool atCursor = cursorHere && state.cursorCol >= first && state.cursorCol < last + kSegmentGap;
      if (holdsChange || atCursor) {
        segments.push_back(
            Segment{row, first, atCursor ? std::max(last, state.cursorCol - 1) : last, atCursor});
      }
      col = last + 1;
    }
    // Changes outside the runs: picture (a bar of blocks, a frame) up to a gap as the runs, and text of
    // the printout now blank.
    bool rowHolds = false;
    for (int col = 1; col <= kColumns; ++col) rowHolds = rowHolds || !IsBlank(Shown(state.screen, col, row));
    for (int col = 1; col <= kColumns; ++col) {
      const auto pictureChange = [&](int c) {
        return changed[c] && !inRun[c] && IsPicture(Shown(state.screen, c, row));
      };
      if (changed[col] && !inRun[col] && rowHolds && IsBlank(Shown(state.screen, col, row))) {
        segments.push_back(Segment{row, col, col, false, true});
        continue;
      }
      if (!pictureChange(col)) continue;
      int last = col;
      for (int c = col + 1, gap = 0; c <= kColumns && gap < kSegmentGap; ++c) {
        if (inRun[c]) break;
        if (pictureChange(c)) {
          last = c;
          gap = 0;
        } else {
          ++gap;
        }
      }
      segments.push_back(Segment{row, col, last, false});
      col = last;
    }
    std::sort(segments.begin() + static_cast<std::ptrdiff_t>(rowStart), segments.end(),
              [](const Segment& a, const Segment& b) { return a.first < b.first; });
  }
  return segments;
}

bool TeletypeRenderer::WasLive(const Segment& segment) const {
  return std::any_of(liveSegments_.begin(), liveSegments_.end(), [&](const Segment& s) {
    return s.row == segment.row && s.first <= segment.last && segment.first <= s.last;
  });
}

// What goes on the live line, first to last: the text at the cursor, the places already on the line,
// up to two new places; whatever does not fit is printed as rows, and more than two new places are
// printed all.
TeletypeRenderer::LivePlan TeletypeRenderer::Plan(const std::vector<Segment>& segments) const {
  LivePlan plan;
  std::vector<bool> keep(segments.size(), false);
  std::vector<bool> print(segments.size(), false);
  int fresh = 0;
  for (const Segment& s : segments) fresh += !s.atCursor && !s.erased && !WasLive(s);
  int width = -kJoinWidth;
  auto take = [&](std::size_t i) {
    const int after = width + kJoinWidth + segments[i].Width();
    if (after <= kLiveWidth) {
      keep[i] = true;
      width = after;
    } else if (!segments[i].atCursor) {
      print[i] = true;  // a text at the cursor too wide for the line stays where it is
    }
  };
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (segments[i].atCursor) take(i);
  }
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (!segments[i].atCursor && !segments[i].erased && WasLive(segments[i])) take(i);
  }
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (segments[i].atCursor || (!segments[i].erased && WasLive(segments[i]))) continue;
    if (fresh > kMaxNewPlaces || segments[i].erased) {
      print[i] = true;
    } else {
      take(i);
    }
  }
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (keep[i]) plan.kept.push_back(segments[i]);
    if (print[i] && (plan.rowsToPrint.empty() || plan.rowsToPrint.back() != segments[i].row)) {
      plan.rowsToPrint.push_back(segments[i].row);
    }
  }
  return plan;
}

// Each row as far as its last character, then CR LF; the first over what the live line showed. The
// printout holds those rows from now on, and the live line begins again below them, empty. (A row of 80
// characters leaves an empty line after it on a terminal that wraps at once.)
void TeletypeRenderer::PrintRows(const ScreenState& state, const std::vector<int>& rows, std::string& out) {
  int cover = static_cast<int>(live_.find_last_not_of(' ') + 1);  // npos + 1 is 0
  if (col_ == 0) {
    out += "\r\n";
    cover = 0;
  } else if (col_ != 1) {
    out.push_back('\r');
  }
  for (int row : rows) {
    int last = 0;
    for (int col = 1; col <= kColumns; ++col) {
      const std::uint8_t ch = Shown(state.screen, col, row);
      printed_.at(col, row).ch = ch;
      if (!IsBlank(ch)) last = col;
    }
    for (int col = 1; col <= last; ++col) enc_.PutRun(Shown(state.screen, col, row), 1, &out);
    if (cover > last) out.append(static_cast<std::size_t>(cover - last), ' ');
    cover = 0;
    out += "\r\n";
  }
  col_ = 1;
  live_.clear();
  // The places on other rows go on the new live line as they were on the old one.
  std::erase_if(liveSegments_,
                [&](const Segment& s) { return std::find(rows.begin(), rows.end(), s.row) != rows.end(); });
}

// Brings the live line from what it shows to the kept segments, writing only the stretches that
// differ, in the cheapest order, and places the cursor at the kit's while the program waits for a key.
void TeletypeRenderer::ShowLiveLine(const ScreenState& state, const std::vector<Segment>& kept,
                                    std::string& out) {
  std::string want;
  int cursorAfter = 0;
  for (const Segment& s : kept) {
    if (!want.empty()) want.append(kJoinWidth, ' ');
    if (s.atCursor) cursorAfter = static_cast<int>(want.size()) + (state.cursorCol - s.first) + 1;
    const bool picture = !IsText(Shown(state.screen, s.first, s.row));
    for (int col = s.first; col <= s.last; ++col) {
      const std::uint8_t ch = Shown(state.screen, col, s.row);
      want.push_back(static_cast<char>(picture || !IsPicture(ch) ? ch : ' '));
    }
  }
  liveSegments_ = kept;
  if (col_ == 0) {
    if (want.empty()) return;
    out += "\r\n";
    col_ = 1;
    live_.clear();
  }
  const std::size_t length = std::max(want.size(), live_.size());
  want.resize(length, ' ');
  live_.resize(length, ' ');
  std::vector<std::pair<int, int>> stretches;
  for (int col = 1; col <= static_cast<int>(length); ++col) {
    if (want[col - 1] == live_[col - 1]) continue;
    if (!stretches.empty() && stretches.back().second == col - 1) {
      stretches.back().second = col;
    } else {
      stretches.emplace_back(col, col);
    }
  }
  std::vector<int> order(stretches.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::vector<int> best = order;
  if (stretches.size() <= kMaxOrderedStretches) {
    int col = col_;
    int bestCost = WriteStretches(want, stretches, order, cursorAfter, col, nullptr);
    while (std::next_permutation(order.begin(), order.end())) {
      col = col_;
      if (const int cost = WriteStretches(want, stretches, order, cursorAfter, col, nullptr);
          cost < bestCost) {
        bestCost = cost;
        best = order;
      }
    }
  }
  WriteStretches(want, stretches, best, cursorAfter, col_, &out);
  want.erase(want.find_last_not_of(' ') + 1);
  live_ = want;
}

// Writes the stretches (columns first to last of `want`) in `order`, and moves to `cursorAfter` (0: the
// cursor stays where the writing ended), from the cursor at `col`, which follows. Moving right re-sends
// what is wanted in between, so a stretch may be written on the way to another and is then passed over.
int TeletypeRenderer::WriteStretches(const std::string& want,
                                     const std::vector<std::pair<int, int>>& stretches,
                                     const std::vector<int>& order, int cursorAfter, int& col,
                                     std::string* out) const {
  std::vector<bool> right(want.size() + 2, true);
  for (const auto& [first, last] : stretches) {
    for (int col = first; col <= last; ++col) right[col] = false;
  }
  int cost = 0;
  auto reach = [&](int to) {
    if (to < col) {
      const int byControls = enc_.Move(TermCursor{col, 1}, to, 1, nullptr);
      const int byCr = 1 + Resend(1, to, want, nullptr);
      if (byCr < byControls) {
        if (out != nullptr) out->push_back('\r');
        cost += byCr;
        col = 1;
      } else {
        cost += enc_.Move(TermCursor{col, 1}, to, 1, out);
        col = to;
        return;
      }
    }
    cost += Resend(col, to, want, out);
    for (int c = col; c < to; ++c) right[c] = true;
    col = to;
  };
  for (int i : order) {
    int first = stretches[i].first;
    int last = stretches[i].second;
    while (first <= last && right[first]) ++first;
    while (last >= first && right[last]) --last;
    if (first > last) continue;
    reach(first);
    reach(last + 1);
  }
  if (cursorAfter > 0) reach(cursorAfter);
  return cost;
}

int TeletypeRenderer::Resend(int from, int to, const std::string& line, std::string* out) const {
  int cost = 0;
  for (int col = from; col < to; ++col) {
    cost += enc_.PutRun(static_cast<std::uint8_t>(line[col - 1]), 1, out);
  }
  return cost;
}

}  // namespace kit
