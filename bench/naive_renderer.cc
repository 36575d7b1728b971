#include "naive_renderer.h"

namespace bench {

void NaiveRenderer::OnClear() {
  // The kit's clear leaves colour 3 on 0 in force: a kit without a model says so at once.
  attr_ = kit::MakeAttr(3, 0);
  if (dialect_ == Dialect::kAnsi) FullAttrBytes(dialect_, attr_, &queued_);
  ClearBytes(dialect_, &queued_);
  if (dialect_ == Dialect::kAnsi) queued_ += "\x1b[H";  // VT100-style terminals do not home on CSI 2 J
}

void NaiveRenderer::OnWrite(int, int, std::string_view chars, std::uint8_t attr) {
  if ((attr & 0x7F) != attr_) {
    attr_ = attr & 0x7F;
    FullAttrBytes(dialect_, attr_, &queued_);
  }
  for (const char c : chars) {
    const auto ch = static_cast<std::uint8_t>(c);
    // Control bytes never reach a terminal as control codes (as in every renderer of the kit).
    queued_.push_back(ch == 0 ? ' ' : (ch < 0x20 || ch == 0x7F) ? '?' : c);
  }
}

void NaiveRenderer::Render(const kit::ScreenBuffer&, int, int, int, std::string& out) {
  out += queued_;
  queued_.clear();
}

}  // namespace bench
