// AVATAR/0 encoder. Every relative step costs two bytes and a placement four, so the choice is small.
#include "kit/terminal/avatar_encoder.h"

#include "kit/terminal/screen_buffer.h"

namespace kit {
namespace {

constexpr char kCtrlV = 0x16;  // command prefix
constexpr char kCtrlY = 0x19;  // repeat
constexpr char kCtrlL = 0x0C;  // clear screen
constexpr char kSetAttr = 0x01, kUp = 0x03, kDown = 0x04, kLeft = 0x05, kRight = 0x06, kPlace = 0x08;
constexpr int kMaxRepeat = 255;

enum class Horizontal { kNone, kCr, kRight, kLeft, kCrRight };
enum class Vertical { kNone, kCrLf, kDown, kUp };

int HorizontalCost(int from, int to, Horizontal& how) {
  how = Horizontal::kNone;
  if (from == to) return 0;
  if (to == 1) {
    how = Horizontal::kCr;
    return 1;
  }
  int best = 2 * (to > from ? to - from : from - to);
  how = to > from ? Horizontal::kRight : Horizontal::kLeft;
  if (from != 1 && 1 + 2 * (to - 1) < best) {
    best = 1 + 2 * (to - 1);
    how = Horizontal::kCrRight;
  }
  return best;
}

void AppendSteps(char step, int n, std::string& out) {
  for (int i = 0; i < n; ++i) {
    out.push_back(kCtrlV);
    out.push_back(step);
  }
}

}  // namespace

int AvatarEncoder::Move(TermCursor from, int col, int row, std::string* out) const {
  if (from.At(col, row)) return 0;
  int best = 4;  // ^V^H row col
  bool absolute = true;
  Vertical bestV = Vertical::kNone;
  Horizontal bestH = Horizontal::kNone;
  int bestHFrom = 0;
  if (from.known()) {
    const int dr = row - from.row;
    auto consider = [&](Vertical v, int vCost, int colAfter) {
      Horizontal h;
      const int cost = vCost + HorizontalCost(colAfter, col, h);
      if (cost <= best && (cost < best || absolute)) {  // a tie goes to the relative move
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
      consider(Vertical::kDown, 2 * dr, from.col);
    } else {
      consider(Vertical::kUp, -2 * dr, from.col);
    }
  }
  if (out != nullptr) {
    if (absolute) {
      out->push_back(kCtrlV);
      out->push_back(kPlace);
      out->push_back(static_cast<char>(row));
      out->push_back(static_cast<char>(col));
    } else {
      const int dr = row - from.row;
      switch (bestV) {
        case Vertical::kNone:
          break;
        case Vertical::kCrLf:
          for (int i = 0; i < dr; ++i) *out += "\r\n";
          break;
        case Vertical::kDown:
          AppendSteps(kDown, dr, *out);
          break;
        case Vertical::kUp:
          AppendSteps(kUp, -dr, *out);
          break;
      }
      switch (bestH) {
        case Horizontal::kNone:
          break;
        case Horizontal::kCr:
          out->push_back('\r');
          break;
        case Horizontal::kRight:
          AppendSteps(kRight, col - bestHFrom, *out);
          break;
        case Horizontal::kLeft:
          AppendSteps(kLeft, bestHFrom - col, *out);
          break;
        case Horizontal::kCrRight:
          out->push_back('\r');
          AppendSteps(kRight, col - 1, *out);
          break;
      }
    }
  }
  return best;
}

int AvatarEncoder::SetAttr(int from, std::uint8_t to, std::string* out) const {
  if (from == to) return 0;
  if (out != nullptr) {
    out->push_back(kCtrlV);
    out->push_back(kSetAttr);
    out->push_back(static_cast<char>(to & 0x7F));  // bit 7 would be blink; blink has its own command
  }
  return 3;
}

int AvatarEncoder::PutRun(std::uint8_t ch, int count, std::string* out) const {
  // ^Y repeats one byte: on a UTF-8 line only an ASCII character is one byte.
  const bool repeatable = charset() == Charset::kCp437 || (ch >= 0x20 && ch < 0x7F);
  int cost = 0;
  while (count > 0) {
    const int n = count < kMaxRepeat ? count : kMaxRepeat;
    if (repeatable && 3 < n * GlyphSize(ch)) {
      cost += 3;
      if (out != nullptr) {
        out->push_back(kCtrlY);
        out->push_back(static_cast<char>(ch));
        out->push_back(static_cast<char>(n));
      }
    } else {
      cost += n * GlyphSize(ch);
      if (out != nullptr) {
        for (int i = 0; i < n; ++i) AppendGlyph(ch, *out);
      }
    }
    count -= n;
  }
  return cost;
}

int AvatarEncoder::Clear(int& attr, TermCursor, int, std::string* out) const {
  if (out != nullptr) out->push_back(kCtrlL);
  attr = MakeAttr(3, 0);
  return 1;
}

}  // namespace kit
