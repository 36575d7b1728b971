// Character substitution and output shared by every encoder.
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
