// Plain text: a terminal without cursor addressing or colours. It has CR, CR LF and BS (which only moves
// the cursor here: what it passes over is written again or stays), no way up and no way right but
// writing; nothing sets colours and nothing clears the screen.
#pragma once

#include "kit/terminal/terminal_encoder.h"

namespace kit {

class PlainEncoder final : public TerminalEncoder {
 public:
  explicit PlainEncoder(Charset charset) : TerminalEncoder(charset) {}

  int SetAttr(int, std::uint8_t, std::string*) const override { return 0; }
  int ResetAttr(int& attr, std::string*) const override;
  int PutRun(std::uint8_t ch, int count, std::string* out) const override;
  int Clear(int&, TermCursor, int, std::string*) const override { return kCannot; }

 private:
  int Place(int, int, std::string*) const override { return kCannot; }
  int Steps(Direction, int, std::string*) const override { return kCannot; }
  int Backspaces(int count, std::string* out) const override;
};

}  // namespace kit
