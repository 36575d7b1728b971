// ANSI (ECMA-48 as BBS terminals speak it): cursor moves by CSI n A/B/C/D and CSI row;col H (with the
// short forms CSI H and CSI row H) besides CR and CR LF, colours by SGR, clearing by CSI 2 J and a home.
// No BS: on many BBS terminals it erases the character it passes over.
// Two colour dialects: the BBS terminal's 8 colours with bold for the bright foregrounds (turning
// bold off takes a reset to light grey on black), and the 16 colours of a modern terminal
// (SGR 90-97 for the bright foregrounds), used for the sysop's own terminal. In the 16-colour dialect
// a reset gives the terminal's own default colours, so it is always followed by explicit colours.
#pragma once

#include "kit/terminal/terminal_encoder.h"

namespace kit {

enum class AnsiColours { kBoldBright, kSixteen };

class AnsiEncoder final : public TerminalEncoder {
 public:
  AnsiEncoder(Charset charset, AnsiColours colours) : TerminalEncoder(charset), colours_(colours) {}

  int Options() const override { return static_cast<int>(colours_); }
  int SetAttr(int from, std::uint8_t to, std::string* out) const override;
  int ResetAttr(int& attr, std::string* out) const override;
  int PutRun(std::uint8_t ch, int count, std::string* out) const override;
  int Clear(int& attr, TermCursor cursor, int nextAttr, std::string* out) const override;

 private:
  int Place(int col, int row, std::string* out) const override;
  int Steps(Direction direction, int count, std::string* out) const override;

  AnsiColours colours_;
};

}  // namespace kit
