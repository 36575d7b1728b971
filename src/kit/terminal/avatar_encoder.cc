// AVATAR/0 encoder. Every relative step costs two bytes and a placement four.
#include "kit/terminal/avatar_encoder.h"

#include "kit/terminal/screen_buffer.h"

namespace kit {
namespace {

constexpr char kCtrlV = 0x16;  // command prefix
constexpr char kCtrlY = 0x19;  // repeat
constexpr char kCtrlL = 0x0C;  // clear screen
constexpr char kSetAttr = 0x01, kUp = 0x03, kDown = 0x04, kLeft = 0x05, kRight = 0x06, kPlace = 0x08;
constexpr int kMaxRepeat = 255;
constexpr std::uint8_t kDefaultAttr = 0x07;  // the terminal's default: grey on black

void AppendSteps(char step, int n, std::string& out) {
  for (int i = 0; i < n; ++i) {
    out.push_back(kCtrlV);
    out.push_back(step);
  }
}

}  // namespace

int AvatarEncoder::Place(int col, int row, std::string* out) const {
  if (out != nullptr) {
    out->push_back(kCtrlV);
    out->push_back(kPlace);
    out->push_back(static_cast<char>(row));
    out->push_back(static_cast<char>(col));
  }
  return 4;
}

int AvatarEncoder::Steps(Direction direction, int count, std::string* out) const {
  if (out != nullptr) {
    constexpr char kStep[] = {kUp, kDown, kRight, kLeft};
    AppendSteps(kStep[static_cast<int>(direction)], count, *out);
  }
  return 2 * count;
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

int AvatarEncoder::ResetAttr(int& attr, std::string* out) const {
  const int cost = SetAttr(attr, kDefaultAttr, out);
  attr = kDefaultAttr;
  return cost;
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
