#include "drawing_order.h"

#include <climits>

#include "kit/terminal/screen_buffer.h"

namespace bench {
namespace {

// The stream as it is built: what the terminal shows (cells known after a clear), the cursor (unknown
// after column 80, when text may still flow on into the next row), the attribute in force and a run of
// one character not yet sent.
class Stream {
 public:
  Stream(Dialect dialect, const TerminalView* from) : dialect_(dialect) {
    if (from == nullptr) return;
    shown_ = from->screen;
    known_ = true;
    cursor_ = from->cursor;
    attr_ = from->attr;
  }

  void Clear() {
    Flush();
    if (dialect_ == Dialect::kAnsi) {
      // CSI 2 J blanks in the background in force and homes the cursor only on some terminals.
      AttrBytes(dialect_, attr_, kit::MakeAttr(7, 0), &out_);
      attr_ = kit::MakeAttr(7, 0);
      cursor_ = Cursor{};
    } else {
      attr_ = kit::MakeAttr(3, 0);
      cursor_ = Cursor{1, 1};
    }
    ClearBytes(dialect_, &out_);
    shown_.Fill(kit::Cell{' ', static_cast<std::uint8_t>(attr_)});
    known_ = true;
    flowing_ = false;
  }

  void Put(int col, int row, std::uint8_t ch, std::uint8_t attr) {
    const kit::Cell want{ch, static_cast<std::uint8_t>(attr & 0x7F)};
    if (known_ && kit::LooksSame(shown_.at(col, row), want)) return;  // shown already: nothing to send
    const bool flowsHere = flowing_ && col == 1 && row == flowRow_;
    if (!flowsHere && !cursor_.At(col, row)) {
      const int move = MoveBytes(dialect_, cursor_, col, row, nullptr);
      if (ResendCost(col, row) <= move) {
        for (int c = cursor_.col; c < col; ++c) Append(c, row, shown_.at(c, row).ch);
      } else {
        Flush();
        MoveBytes(dialect_, cursor_, col, row, &out_);
        cursor_ = Cursor{col, row};
      }
    }
    if (attr_ == kUnknownAttr || !kit::LooksSame(kit::Cell{ch, static_cast<std::uint8_t>(attr_)}, want)) {
      Flush();
      AttrBytes(dialect_, attr_, want.attr, &out_);
      attr_ = want.attr;
    }
    shown_.at(col, row) = kit::Cell{ch, static_cast<std::uint8_t>(attr_)};
    Append(col, row, ch);
  }

  std::string Finish(Cursor wantCursor) {
    Flush();
    MoveBytes(dialect_, cursor_, wantCursor.col, wantCursor.row, &out_);
    return out_;
  }

 private:
  // The character `ch` at (col, row), where the cursor is, in the attribute in force.
  void Append(int col, int row, std::uint8_t ch) {
    if (runLength_ > 0 && runCh_ != ch) Flush();
    runCh_ = ch;
    ++runLength_;
    flowing_ = col == kit::kColumns && row < kit::kRows;
    flowRow_ = row + 1;
    cursor_ = col < kit::kColumns ? Cursor{col + 1, row} : Cursor{};
  }

  // The bytes of reaching (col, row) by sending again the cells between the cursor and it, where they
  // show the same in the attribute in force; INT_MAX where they cannot.
  int ResendCost(int col, int row) const {
    if (!known_ || !cursor_.known() || cursor_.row != row || cursor_.col > col || attr_ == kUnknownAttr)
      return INT_MAX;
    int cost = 0;
    std::uint8_t ch = runLength_ > 0 ? runCh_ : 0;
    int length = runLength_;
    for (int c = cursor_.col; c < col; ++c) {
      const kit::Cell& cell = shown_.at(c, row);
      if (!kit::LooksSame(kit::Cell{cell.ch, static_cast<std::uint8_t>(attr_)}, cell)) return INT_MAX;
      if (length > 0 && cell.ch != ch) {
        cost += RunBytes(dialect_, ch, length, nullptr);
        length = 0;
      }
      ch = cell.ch;
      ++length;
    }
    // Against the run as it would be sent without the cells.
    return cost + RunBytes(dialect_, ch, length, nullptr) -
           (runLength_ > 0 ? RunBytes(dialect_, runCh_, runLength_, nullptr) : 0);
  }

  void Flush() {
    if (runLength_ > 0) RunBytes(dialect_, runCh_, runLength_, &out_);
    runLength_ = 0;
  }

  Dialect dialect_;
  kit::ScreenBuffer shown_;
  bool known_ = false;  // shown_ holds what the terminal shows (given, or after a clear)
  Cursor cursor_;
  int attr_ = kUnknownAttr;
  bool flowing_ = false;
  int flowRow_ = 0;
  std::uint8_t runCh_ = 0;
  int runLength_ = 0;
  std::string out_;
};

}  // namespace

Encoding DrawingOrderEncoding(Dialect dialect, const TerminalView* from, const std::vector<KitWrite>& writes,
                              Cursor wantCursor) {
  Stream stream(dialect, from);
  for (const KitWrite& write : writes) {
    if (write.clear) {
      stream.Clear();
      continue;
    }
    int col = write.col;
    int row = write.row;
    for (const char c : write.text) {
      // Control bytes never reach a terminal as control codes: they show as '?' (kit::VisibleByte).
      auto ch = static_cast<std::uint8_t>(c);
      if (ch == 0) ch = ' ';
      if (ch < 0x20 || ch == 0x7F) ch = '?';
      stream.Put(col, row, ch, write.attr);
      if (++col > kit::kColumns) {
        col = 1;
        ++row;
      }
    }
  }
  Encoding e;
  e.data = stream.Finish(wantCursor);
  e.bytes = static_cast<int>(e.data.size());
  return e;
}

}  // namespace bench
