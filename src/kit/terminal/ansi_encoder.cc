// ANSI encoder: every alternative is priced by formula and only the cheapest one is formatted.
#include "kit/terminal/ansi_encoder.h"

#include "kit/terminal/screen_buffer.h"

namespace kit {
namespace {

// PC colour numbers (black, blue, green, cyan, red, magenta, brown, grey) to the ANSI order (black,
// red, green, brown, blue, magenta, cyan, grey).
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// ESC [ n <final>, with n left out when it is 1 (the default of ECMA-48's cursor moves).
int CountedCost(int n) {
  return n == 1 ? 3 : 3 + DecimalDigits(n);
}
void AppendCounted(int n, char final, std::string& out) {
  out += "\x1b[";
  if (n != 1) AppendDecimal(n, out);
  out.push_back(final);
}

int AbsoluteCost(int col, int row) {
  if (col == 1) return row == 1 ? 3 : 3 + DecimalDigits(row);  // ESC[H, ESC[rH
  return 4 + DecimalDigits(row) + DecimalDigits(col);          // ESC[r;cH
}
void AppendAbsolute(int col, int row, std::string& out) {
  out += "\x1b[";
  if (col != 1 || row != 1) AppendDecimal(row, out);
  if (col != 1) {
    out.push_back(';');
    AppendDecimal(col, out);
  }
  out.push_back('H');
}

// SGR parameters of one change, at most four (reset, bold, foreground, background).
struct SgrParams {
  int count = 0;
  int values[4] = {};
  int length = 0;  // characters of the parameter text, separators included
  void Add(int value) {
    length += (count > 0 ? 1 : 0) + DecimalDigits(value);
    values[count++] = value;
  }
  int Cost() const { return 3 + length; }  // ESC [ params m
  void Append(std::string& out) const {
    out += "\x1b[";
    for (int i = 0; i < count; ++i) {
      if (i > 0) out.push_back(';');
      AppendDecimal(values[i], out);
    }
    out.push_back('m');
  }
};

// The SGR change for the 8-colour dialect: bold carries the bright bit of the foreground, and only a
// reset (to grey on black, bold off) turns bold off.
SgrParams BoldBrightChange(int from, std::uint8_t to) {
  const bool toBold = Foreground(to) >= 8;
  const int toFg = kPcToAnsi[Foreground(to) & 7];
  const int toBg = kPcToAnsi[Background(to)];
  SgrParams reset;
  reset.Add(0);
  if (toBold) reset.Add(1);
  if (toFg != 7) reset.Add(30 + toFg);
  if (toBg != 0) reset.Add(40 + toBg);
  if (from == kUnknownAttr) return reset;
  const auto f = static_cast<std::uint8_t>(from);
  const bool fromBold = Foreground(f) >= 8;
  if (fromBold && !toBold) return reset;
  SgrParams delta;
  if (toBold && !fromBold) delta.Add(1);
  if (toFg != kPcToAnsi[Foreground(f) & 7]) delta.Add(30 + toFg);
  if (toBg != kPcToAnsi[Background(f)]) delta.Add(40 + toBg);
  return delta.length < reset.length ? delta : reset;
}

// The SGR change for the 16-colour dialect. After a reset the terminal's own default colours are in
// force, which need not be grey on black: both colours are always given.
SgrParams SixteenChange(int from, std::uint8_t to) {
  const int fg = Foreground(to) < 8 ? 30 + kPcToAnsi[Foreground(to)] : 90 + kPcToAnsi[Foreground(to) - 8];
  const int bg = 40 + kPcToAnsi[Background(to)];
  SgrParams change;
  if (from == kUnknownAttr) {
    change.Add(0);
    change.Add(fg);
    change.Add(bg);
    return change;
  }
  const auto f = static_cast<std::uint8_t>(from);
  if (Foreground(f) != Foreground(to)) change.Add(fg);
  if (Background(f) != Background(to)) change.Add(bg);
  return change;
}

}  // namespace

int AnsiEncoder::Place(int col, int row, std::string* out) const {
  if (out != nullptr) AppendAbsolute(col, row, *out);
  return AbsoluteCost(col, row);
}

int AnsiEncoder::Steps(Direction direction, int count, std::string* out) const {
  if (out != nullptr) {
    constexpr char kFinal[] = {'A', 'B', 'C', 'D'};  // up, down, right, left (ECMA-48 CUU CUD CUF CUB)
    AppendCounted(count, kFinal[static_cast<int>(direction)], *out);
  }
  return CountedCost(count);
}

int AnsiEncoder::SetAttr(int from, std::uint8_t to, std::string* out) const {
  if (from == to) return 0;
  const SgrParams change =
      colours_ == AnsiColours::kBoldBright ? BoldBrightChange(from, to) : SixteenChange(from, to);
  if (out != nullptr) change.Append(*out);
  return change.Cost();
}

// SGR 0 gives the terminal's own default colours, grey on black on a BBS terminal. The bold dialect
// reaches grey on black only by that reset, so nothing needs sending when grey on black is in force.
int AnsiEncoder::ResetAttr(int& attr, std::string* out) const {
  const bool bold = colours_ == AnsiColours::kBoldBright;
  const bool inForce = bold && attr == MakeAttr(7, 0);
  attr = bold ? MakeAttr(7, 0) : kUnknownAttr;
  if (inForce) return 0;
  if (out != nullptr) *out += "\x1b[0m";
  return 4;
}

int AnsiEncoder::PutRun(std::uint8_t ch, int count, std::string* out) const {
  if (out != nullptr) {
    for (int i = 0; i < count; ++i) AppendGlyph(ch, *out);
  }
  return count * GlyphSize(ch);
}

int AnsiEncoder::Clear(int& attr, TermCursor cursor, int nextAttr, std::string* out) const {
  int cost = 0;
  // CSI 2 J blanks the screen in the background in force (ANSI.SYS, and terminals that erase in the
  // current colours): make that black first.
  if (attr == kUnknownAttr) {
    cost += SetAttr(kUnknownAttr, MakeAttr(7, 0), out);
    attr = MakeAttr(7, 0);
  } else if (Background(static_cast<std::uint8_t>(attr)) != 0) {
    std::uint8_t best = MakeAttr(Foreground(static_cast<std::uint8_t>(attr)), 0);
    auto price = [&](std::uint8_t t) {
      return SetAttr(attr, t, nullptr) +
             (nextAttr == kUnknownAttr ? 0 : SetAttr(t, static_cast<std::uint8_t>(nextAttr), nullptr));
    };
    int bestCost = price(best);
    for (int fg = 0; fg < 16; ++fg) {
      const std::uint8_t t = MakeAttr(fg, 0);
      if (const int c = price(t); c < bestCost) {
        best = t;
        bestCost = c;
      }
    }
    cost += SetAttr(attr, best, out);
    attr = best;
  }
  // ANSI.SYS homes the cursor on CSI 2 J, VT100-style terminals leave it: a home puts both at (1, 1),
  // and is not needed when the cursor is known to be there already.
  cost += 4;
  if (out != nullptr) *out += "\x1b[2J";
  if (!cursor.At(1, 1)) {
    cost += 3;
    if (out != nullptr) *out += "\x1b[H";
  }
  return cost;
}

}  // namespace kit
