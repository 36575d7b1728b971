// Turning what the program has drawn into the bytes a terminal needs.
//
// The kit reports every screen event to the renderer of the caller's line (and, in a local login, to
// the renderer of the local terminal) and asks it to render before every wait for input. A renderer
// for a terminal with cursor addressing (ANSI, AVATAR/0) keeps a model of what the terminal shows
// (cells, attribute, cursor, each possibly unknown) and sends only the cells that differ from the
// wanted screen, with the cheapest moves and attribute changes; it ignores the OnMove and OnWrite
// events. A renderer for a plain-text terminal cannot address the screen: it sends the texts in the
// order written, placed only as far as CR, LF, backspace and spaces reach.
//
// kit/terminal/ owns everything about the caller's terminal: the screen of cells, the renderers and
// their encoders (ANSI, AVATAR/0, plain text), code page 437, and the keys a terminal sends. It knows
// nothing of the line the bytes travel on, the BBS's files or the door's operations; it uses only the
// standard library.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "kit/terminal/screen_buffer.h"
#include "kit/terminal/terminal_type.h"

namespace kit {

class LineRenderer {
 public:
  virtual ~LineRenderer() = default;

  // The screen was cleared (DoorClrScr): the terminal is to be cleared too, before anything else the
  // next Render sends.
  virtual void OnClear() = 0;
  // The kit cursor moved to (col, row) without writing.
  virtual void OnMove(int col, int row) = 0;
  // `chars` (code page 437 bytes, all on one row, no wrap) were written from (col, row) in `attr`.
  virtual void OnWrite(int col, int row, std::string_view chars, std::uint8_t attr) = 0;
  // The kit sounds the bell (the edit field's refusal of a key).
  virtual void OnBell() = 0;

  // Appends to `out` the bytes that bring the terminal up to date: rows 1 to `lastRow` of `screen`,
  // the cursor at (cursorCol, cursorRow), and any bell sounded since the last call.
  virtual void Render(const ScreenBuffer& screen, int lastRow, int cursorCol, int cursorRow,
                      std::string& out) = 0;

  // Forgets what the terminal shows: the next Render draws every cell from an absolute position.
  virtual void Invalidate() = 0;
};

// The renderer for a caller's terminal of `type`, sending code page 437 or UTF-8. Control bytes in the
// screen (0 to 31, 127) never go out as control codes: in code page 437 1 to 31 and 127 are sent as
// '?', in UTF-8 as their glyphs; 0 is a blank. ANSI and AVATAR renderers never write the bottom right
// cell (80, 25): a terminal that wraps at once would scroll the whole screen up.
std::unique_ptr<LineRenderer> MakeLineRenderer(TerminalType type, Charset charset);

// The renderer for the sysop's own terminal in a local login: ANSI moves and 16 colours, UTF-8
// characters. It relies on line wrap being off, so the bytes of LocalTerminalSetup must reach that
// terminal before its first Render, and those of LocalTerminalReset at the end (attributes reset, line
// wrap and cursor back on, the cursor on a fresh line below the 25 rows).
std::unique_ptr<LineRenderer> MakeLocalRenderer();
std::string_view LocalTerminalSetup();
std::string_view LocalTerminalReset();

}  // namespace kit
