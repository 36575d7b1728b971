// The small interface that the renderers drive: the bytes of one terminal type for moving the cursor,
// setting the attribute, putting characters and clearing the screen, each with its cost in bytes, so
// that a renderer can price alternatives before it sends one. An encoder knows its terminal's control
// codes and character set; it keeps no state: the renderer owns the model of the terminal (cells,
// attribute, cursor) and passes what it knows.
//
// Cursor moves are planned once, here, for every terminal: each encoder only describes the primitive
// moves its terminal has (an absolute placement, counted steps up, down, left and right, backspace)
// with their bytes, and the planner tries every way of combining them with CR and CR LF, as tmux plans
// its moves from a terminal's capabilities. A move by re-sending the cells in between is the renderer's
// choice, as only it knows what those cells show; it prices them with PutRun.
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

// The price of a way the terminal does not have (a plain terminal cannot move up). Far above any real
// cost, and safe to add a few of.
inline constexpr int kCannot = 1 << 20;

// The byte shown for a code page 437 byte on a terminal with `charset`: control bytes (0 to 31, 127)
// must never reach a terminal as control codes, so on a code page 437 line 1 to 31 and 127 become '?';
// in UTF-8 they go out as their glyphs. Byte 0 is a blank cell: a space on both.
std::uint8_t VisibleByte(std::uint8_t ch, Charset charset);

class TerminalEncoder {
 public:
  explicit TerminalEncoder(Charset charset);
  virtual ~TerminalEncoder() = default;

  Charset charset() const { return charset_; }
  // The options of an encoder of its kind beyond the charset, as a number: two encoders of one kind,
  // charset and options send the same bytes for every call.
  virtual int Options() const { return 0; }
  // VisibleByte for this encoder's charset, by table.
  std::uint8_t Visible(std::uint8_t ch) const { return visible_[ch]; }
  // Bytes of one visible byte in this charset.
  int GlyphSize(std::uint8_t ch) const { return glyphSize_[ch]; }

  // Moves the cursor from `from` (possibly unknown) to (col, row) by control codes only, the cheapest
  // way the terminal has; nothing when it is there already. kCannot, and nothing sent, when the
  // terminal has no way there (up, or right, on a plain terminal).
  int Move(TermCursor from, int col, int row, std::string* out) const;
  // Changes the attribute in force from `from` (or kUnknownAttr) to `to`. Nothing when it is in force,
  // and nothing on a terminal without colours.
  virtual int SetAttr(int from, std::uint8_t to, std::string* out) const = 0;
  // Gives the terminal back its own default colours, as the BBS expects them after the door. `attr`
  // is the attribute in force (or unknown) and becomes the one in force after: kUnknownAttr where the
  // default is the terminal's own choice.
  virtual int ResetAttr(int& attr, std::string* out) const = 0;
  // `count` copies of the visible byte `ch` (from Visible) at the cursor, in the attribute in force.
  virtual int PutRun(std::uint8_t ch, int count, std::string* out) const = 0;
  // Clears the screen and homes the cursor. `attr` is the attribute in force (or unknown) and becomes
  // the one in force after the clear; `nextAttr` (or kUnknownAttr) is the attribute wanted next, for
  // choosing among equally good ways. On return the cursor is at (1, 1) and every cell is a blank
  // with background Background(attr). kCannot on a terminal that cannot clear (plain text).
  virtual int Clear(int& attr, TermCursor cursor, int nextAttr, std::string* out) const = 0;

 protected:
  enum class Direction { kUp, kDown, kRight, kLeft };

  // The terminal's primitive moves, each its cost (appending its bytes to *out when not null) or
  // kCannot. CR and LF are the same on every terminal and are the planner's own.
  // An absolute placement at (col, row).
  virtual int Place(int col, int row, std::string* out) const = 0;
  // `count` cells in one direction by escape or control codes.
  virtual int Steps(Direction direction, int count, std::string* out) const = 0;
  // `count` cells left by BS (only where BS is known not to erase what it passes over).
  virtual int Backspaces(int /*count*/, std::string* /*out*/) const { return kCannot; }

  void AppendGlyph(std::uint8_t ch, std::string& out) const;

 private:
  enum class Vertical { kNone, kCrLf, kDown, kUp };
  enum class Horizontal { kNone, kCr, kRight, kLeft, kBackspace, kCrRight };
  int HorizontalCost(int from, int to, Horizontal& how) const;
  void AppendHorizontal(Horizontal how, int from, int to, std::string& out) const;

  Charset charset_;
  std::array<std::uint8_t, 256> visible_{};
  std::array<std::uint8_t, 256> glyphSize_{};
};

// Decimal helpers shared by the encoders.
int DecimalDigits(int n);
void AppendDecimal(int n, std::string& out);

}  // namespace kit
