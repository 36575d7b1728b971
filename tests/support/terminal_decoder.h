// A BBS terminal in a test: plays the bytes a renderer sends (ANSI as BBS terminals speak it, AVATAR/0
// after FidoNet FSC-0025, each in code page 437 or UTF-8) onto an 80 by 25 kit::ScreenBuffer with a
// cursor and an attribute, the way a caller's terminal shows them. It is written from the formats, not
// from the kit's encoders, so that tests can check what a caller sees:
//
//   test::TerminalDecoder dec(kit::TerminalType::kAnsi, kit::Charset::kCp437);
//   dec.Feed(bytes);
//   EXPECT_EQ(dec.RowText(1, 2, 17), "Uw rekening van ");
//   EXPECT_EQ(dec.screen().at(20, 14).attr, kit::MakeAttr(0, 2));
//
// Terminals differ at column 80 and on ESC[2J; the decoder plays either kind (WrapMode). It keeps its
// state between Feed calls, so a sequence split across two sends still decodes. It also counts what a
// renderer should never send (DecoderStats). An AVATAR terminal understands ANSI too, as real ones do.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "kit/terminal/line_renderer.h"
#include "kit/terminal/screen_buffer.h"

namespace test {

enum class WrapMode {
  // ANSI.SYS style: a character written in column 80 moves the cursor to the start of the next line at
  // once (scrolling the screen up on the last row), and ESC[2J homes the cursor.
  kImmediate,
  // VT100 style: after column 80 the wrap waits for the next character (any cursor control cancels
  // it), and ESC[2J leaves the cursor where it is.
  kDeferred,
};

struct DecoderStats {
  int bells = 0;
  int loneLineFeeds = 0;     // LF not straight after CR (some terminals add a CR, others do not)
  int strayControls = 0;     // control bytes with no meaning to this terminal type
  int unknownSequences = 0;  // escape sequences, SGR parameters or AVATAR commands not understood
  int badUtf8 = 0;           // malformed UTF-8, or a character that code page 437 does not have
  int scrolls = 0;           // the screen scrolled up a line
  int noOpMoves = 0;         // a cursor command (not CR) that left the cursor where it was
  int noOpAttributes = 0;    // an attribute command that changed nothing
  int blink = 0;             // AVATAR ^V^A with bit 7 set, ^V^B, or SGR 5
  int queries = 0;           // device-attributes requests (ESC [ c): the terminal answers, shows nothing
};

class TerminalDecoder {
 public:
  TerminalDecoder(kit::TerminalType type, kit::Charset charset, WrapMode wrap = WrapMode::kDeferred);

  void Feed(std::string_view bytes);

  // Cells hold code page 437 bytes (UTF-8 decoded back) and PC attributes.
  const kit::ScreenBuffer& screen() const { return screen_; }
  kit::ScreenBuffer& mutable_screen() { return screen_; }
  int cursorCol() const { return col_; }
  int cursorRow() const { return row_; }
  // The PC attribute in force (foreground with its bright bit, background).
  std::uint8_t attr() const;
  bool autoWrap() const { return autoWrap_; }
  const DecoderStats& stats() const { return stats_; }

  // The characters of columns fromCol to toCol of a row, as code page 437 bytes.
  std::string RowText(int row, int fromCol = 1, int toCol = kit::kColumns) const;
  // The whole screen, each row a line ending in "\n".
  std::string ScreenText() const;

  // Puts the cursor or the attribute somewhere, as if earlier output had left it there.
  void SetCursor(int col, int row);
  void SetAttr(std::uint8_t attr);

 private:
  enum class State : std::uint8_t {
    kGround,
    kEscape,
    kCsi,
    kAvatarCommand,  // after ^V
    kAvatarArgs,     // collecting a ^V command's argument bytes
    kRepeatChar,     // after ^Y
    kRepeatCount,
  };

  void Byte(std::uint8_t b);
  void Control(std::uint8_t b);
  // Decodes a text byte; true when it completes a character (`ch`, code page 437).
  bool DecodeText(std::uint8_t b, std::uint8_t& ch);
  void Print(std::uint8_t ch);
  void LineFeed();
  void ScrollUp();
  void MoveTo(int col, int row);  // clamped; counts a move that changes nothing
  void ClearCells(int fromCol, int fromRow, int toCol, int toRow);
  void CsiDispatch(std::uint8_t final);
  std::tuple<bool, bool, bool, int, int> Rendition() const { return {bold_, blink_, brightFg_, fg_, bg_}; }
  void AvatarDispatch();

  kit::TerminalType type_;
  kit::Charset charset_;
  WrapMode wrap_;
  kit::ScreenBuffer screen_;
  DecoderStats stats_;

  int col_ = 1;
  int row_ = 1;
  bool pendingWrap_ = false;
  bool autoWrap_ = true;
  int savedCol_ = 1;
  int savedRow_ = 1;
  bool afterCr_ = false;

  // The graphic rendition: ANSI colour numbers (black, red, green, brown, blue, magenta, cyan, grey).
  bool bold_ = false;
  bool blink_ = false;
  bool brightFg_ = false;  // SGR 90-97
  int fg_ = 7;
  int bg_ = 0;

  State state_ = State::kGround;
  std::string params_;  // CSI parameter and intermediate bytes
  std::uint8_t command_ = 0;
  std::uint8_t args_[2] = {};
  int argCount_ = 0;
  int argsWanted_ = 0;
  std::uint8_t repeatChar_ = 0;
  char32_t utf8Code_ = 0;
  int utf8Left_ = 0;
};

// What a caller is to see of the kit's screen model: control bytes replaced as every renderer replaces
// them (on code page 437 lines '?' for 1 to 31 and 127; in UTF-8 they show as their glyphs), byte 0 as
// a blank.
kit::ScreenBuffer CallerView(const kit::ScreenBuffer& model, kit::Charset charset);

// Empty when every cell of `seen` looks the same (kit::LooksSame) as in `expected`; else the first few
// differing cells, for a test's failure message. Renderers for a caller never write the bottom right
// cell (80, 25): it is compared only with includeBottomRight.
std::string ScreenDifference(const kit::ScreenBuffer& seen, const kit::ScreenBuffer& expected,
                             bool includeBottomRight);

// Bytes as readable text for failure messages: ESC as "ESC", other controls as ^X, bytes from 0x7F as \xNN.
std::string Printable(std::string_view bytes);

}  // namespace test
