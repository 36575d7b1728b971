// Character substitution and output shared by every encoder, and the one planner of cursor moves.
#include "kit/terminal/terminal_encoder.h"

#include "kit/terminal/cp437.h"

namespace kit {

std::uint8_t VisibleByte(std::uint8_t ch, Charset charset) {
  if (ch == 0) return ' ';
  if (charset == Charset::kCp437 && (ch < 0x20 || ch == 0x7F)) return '?';
  return ch;
}

TerminalEncoder::TerminalEncoder(Charset charset) : charset_(charset) {
  for (int ch = 0; ch < 256; ++ch) {
    const auto byte = static_cast<std::uint8_t>(ch);
    visible_[ch] = VisibleByte(byte, charset);
    glyphSize_[ch] = charset == Charset::kUtf8 ? Cp437ToUtf8(byte).size : 1;
  }
}

void TerminalEncoder::AppendGlyph(std::uint8_t ch, std::string& out) const {
  if (charset_ == Charset::kCp437) {
    out.push_back(static_cast<char>(ch));
  } else {
    const Utf8Glyph& g = Cp437ToUtf8(ch);
    out.append(g.bytes, g.size);
  }
}

// Along one row: a step right or left, BS, CR to column 1, or CR and steps right, whichever is
// cheapest; CR wins outright for column 1 (one byte), CR and steps only when strictly cheaper.
int TerminalEncoder::HorizontalCost(int from, int to, Horizontal& how) const {
  how = Horizontal::kNone;
  if (from == to) return 0;
  if (to == 1) {
    how = Horizontal::kCr;
    return 1;
  }
  int best;
  if (to > from) {
    best = Steps(Direction::kRight, to - from, nullptr);
    how = Horizontal::kRight;
  } else {
    best = Steps(Direction::kLeft, from - to, nullptr);
    how = Horizontal::kLeft;
    if (const int bs = Backspaces(from - to, nullptr); bs < best) {
      best = bs;
      how = Horizontal::kBackspace;
    }
  }
  if (from != 1) {
    if (const int viaCr = 1 + Steps(Direction::kRight, to - 1, nullptr); viaCr < best) {
      best = viaCr;
      how = Horizontal::kCrRight;
    }
  }
  return best;
}

void TerminalEncoder::AppendHorizontal(Horizontal how, int from, int to, std::string& out) const {
  switch (how) {
    case Horizontal::kNone:
      break;
    case Horizontal::kCr:
      out.push_back('\r');
      break;
    case Horizontal::kRight:
      Steps(Direction::kRight, to - from, &out);
      break;
    case Horizontal::kLeft:
      Steps(Direction::kLeft, from - to, &out);
      break;
    case Horizontal::kBackspace:
      Backspaces(from - to, &out);
      break;
    case Horizontal::kCrRight:
      out.push_back('\r');
      Steps(Direction::kRight, to - 1, &out);
      break;
  }
}

// The candidates: the absolute placement; from a known cursor, on the same row the horizontal way, and
// to another row CR LF per row (landing in column 1; never a lone LF, which some terminals take as a
// new line and others not), steps down or steps up, each followed by the horizontal way. A tie between
// the placement and a relative move goes to the relative move, which needs no row and column numbers.
int TerminalEncoder::Move(TermCursor from, int col, int row, std::string* out) const {
  if (from.At(col, row)) return 0;
  int best = Place(col, row, nullptr);
  bool absolute = true;
  Vertical bestV = Vertical::kNone;
  Horizontal bestH = Horizontal::kNone;
  int bestHFrom = 0;
  const int dr = row - from.row;
  if (from.known()) {
    auto consider = [&](Vertical v, int vCost, int colAfter) {
      if (vCost >= kCannot) return;
      Horizontal h;
      const int hCost = HorizontalCost(colAfter, col, h);
      if (hCost >= kCannot) return;
      const int cost = vCost + hCost;
      if (cost < best || (absolute && cost == best)) {
        best = cost;
        absolute = false;
        bestV = v;
        bestH = h;
        bestHFrom = colAfter;
      }
    };
    if (dr == 0) {
      consider(Vertical::kNone, 0, from.col);
    } else if (dr > 0) {
      consider(Vertical::kCrLf, 2 * dr, 1);
      consider(Vertical::kDown, Steps(Direction::kDown, dr, nullptr), from.col);
    } else {
      consider(Vertical::kUp, Steps(Direction::kUp, -dr, nullptr), from.col);
    }
  }
  if (best >= kCannot) return kCannot;
  if (out == nullptr) return best;
  if (absolute) {
    Place(col, row, out);
    return best;
  }
  switch (bestV) {
    case Vertical::kNone:
      break;
    case Vertical::kCrLf:
      for (int i = 0; i < dr; ++i) *out += "\r\n";
      break;
    case Vertical::kDown:
      Steps(Direction::kDown, dr, out);
      break;
    case Vertical::kUp:
      Steps(Direction::kUp, -dr, out);
      break;
  }
  AppendHorizontal(bestH, bestHFrom, col, *out);
  return best;
}

int DecimalDigits(int n) {
  int digits = 1;
  while (n >= 10) {
    n /= 10;
    ++digits;
  }
  return digits;
}

void AppendDecimal(int n, std::string& out) {
  char buffer[12];
  int length = 0;
  do {
    buffer[length++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (length > 0) out.push_back(buffer[--length]);
}

}  // namespace kit
