// AVATAR/0 (FidoNet FSC-0025): ^V^H row col to place the cursor, ^V^C/^V^D/^V^E/^V^F to step it,
// CR and CR LF as on any terminal, ^V^A attr for the attribute (never with the blink bit 7), ^Y c n to
// repeat a character and ^L to clear (the attribute then becomes 3, cyan on black). The terminal's
// default attribute is 7, grey on black. No BS: on many BBS terminals it erases what it passes over.
// On a UTF-8 line ^Y repeats one byte, so it is used only for ASCII characters.
#pragma once

#include "kit/terminal/terminal_encoder.h"

namespace kit {

class AvatarEncoder final : public TerminalEncoder {
 public:
  explicit AvatarEncoder(Charset charset) : TerminalEncoder(charset) {}

  int SetAttr(int from, std::uint8_t to, std::string* out) const override;
  int ResetAttr(int& attr, std::string* out) const override;
  int PutRun(std::uint8_t ch, int count, std::string* out) const override;
  int Clear(int& attr, TermCursor cursor, int nextAttr, std::string* out) const override;

 private:
  int Place(int col, int row, std::string* out) const override;
  int Steps(Direction direction, int count, std::string* out) const override;
};

}  // namespace kit
