#include "kit/terminal/plain_encoder.h"

namespace kit {

int PlainEncoder::ResetAttr(int& attr, std::string*) const {
  attr = kUnknownAttr;  // there are no colours to give back
  return 0;
}

int PlainEncoder::PutRun(std::uint8_t ch, int count, std::string* out) const {
  if (out != nullptr) {
    for (int i = 0; i < count; ++i) AppendGlyph(ch, *out);
  }
  return count * GlyphSize(ch);
}

int PlainEncoder::Backspaces(int count, std::string* out) const {
  if (out != nullptr) out->append(static_cast<std::size_t>(count), '\b');
  return count;
}

}  // namespace kit
