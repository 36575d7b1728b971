// The small interface that the screen-diff renderer drives: the bytes of one terminal type for moving
// the cursor, setting the attribute, putting characters and clearing the screen, each with its cost in
// bytes, so that the renderer can price alternatives before it sends one. An encoder knows its
// terminal's escape codes and character set; it keeps no state: the renderer owns the model of the
// terminal (cells, attribute, cursor) and passes what it knows.
//
// Every operation returns its cost and appends its bytes to *out, or only prices them when out is null;
// both take the same path, so a price is always what would be sent.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "kit/terminal/line_renderer.h"

namespace kit {

// The cursor as the renderer knows it: a position from (1, 1), or unknown (col 0).
struct TermCursor {
  int col = 0;
  int row = 0;
  bool known() const { return col > 0; }
  bool At(int c, int r) const { return col == c && row == r; }
  static TermCursor Unknown() { return {}; }
};

// An attribute in force, or kUnknownAttr when the terminal's attribute is not known.
inline constexpr int kUnknownAttr = -1;

// The byte shown for a code page 437 byte on a terminal with `charset`: control bytes (0 to 31, 127)
// must never reach a terminal as control codes, so on a code page 437 line 1 to 31 and 127 become '?';
// in UTF-8 they go out as their glyphs. Byte 0 is a blank cell: a space on both.
std::uint8_t VisibleByte(std::uint8_t ch, Charset charset);

class TerminalEncoder {
 public:
  explicit TerminalEncoder(Charset charset);
  virtual ~TerminalEncoder() = default;

  Charset charset() const { return charset_; }
  // VisibleByte for this encoder's charset, by table.
  std::uint8_t Visible(std::uint8_t ch) const { return visible_[ch]; }

  // Moves the cursor from `from` (possibly unknown) to (col, row) by escape and control codes only
  // (re-sending characters is the renderer's choice). Nothing when it is there already.
  virtual int Move(TermCursor from, int col, int row, std::string* out) const = 0;
  // Changes the attribute in force from `from` (or kUnknownAttr) to `to`. Nothing when it is in force.
  virtual int SetAttr(int from, std::uint8_t to, std::string* out) const = 0;
  // `count` copies of the visible byte `ch` (from Visible) at the cursor, in the attribute in force.
  virtual int PutRun(std::uint8_t ch, int count, std::string* out) const = 0;
  // Clears the screen and homes the cursor. `attr` is the attribute in force (or unknown) and becomes
  // the one in force after the clear; `nextAttr` (or kUnknownAttr) is the attribute wanted next, for
  // choosing among equally good ways. On return the cursor is at (1, 1) and every cell is a blank
  // with background Background(attr).
  virtual int Clear(int& attr, TermCursor cursor, int nextAttr, std::string* out) const = 0;

 protected:
  // Bytes of one visible byte in this charset.
  int GlyphSize(std::uint8_t ch) const { return glyphSize_[ch]; }
  void AppendGlyph(std::uint8_t ch, std::string& out) const;

 private:
  Charset charset_;
  std::array<std::uint8_t, 256> visible_{};
  std::array<std::uint8_t, 256> glyphSize_{};
};

// Decimal helpers shared by the encoders.
int DecimalDigits(int n);
void AppendDecimal(int n, std::string& out);

}  // namespace kit
