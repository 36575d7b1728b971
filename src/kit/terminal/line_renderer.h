// Turning what the program has drawn into the bytes a terminal needs.
//
// At every flush the kit gives each renderer the whole of what it shows (ScreenState): the screen the
// program has drawn, the kit's cursor, and what a screen of cells cannot hold, the clears and the bells.
// Nothing else passes between them: the kit does not report its writes or moves, and a renderer
// decides from the screen alone what to send. A renderer for a terminal with cursor addressing (ANSI,
// AVATAR/0) keeps a model of what the terminal shows and sends only the cells that differ, with the
// cheapest moves and attribute changes. A renderer for a plain-text terminal prints the screen row by
// row and keeps the values that change on one line that it rewrites in place.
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

// What a terminal is to show, as the kit gives it at a flush. The clears and bells are counts since the
// session began: a renderer remembers the counts it has seen, so a flush it did not take part in loses
// nothing and repeats nothing.
struct ScreenState {
  const ScreenBuffer& screen;  // what the program has drawn
  int lastRow = kRows;         // the terminal shows rows 1 to lastRow of it
  int cursorCol = 1;           // the kit's cursor
  int cursorRow = 1;
  std::uint32_t clears = 0;  // DoorClrScr calls: the terminal is cleared before anything new is drawn
  std::uint32_t bells = 0;   // bells sounded (the edit field's refusal of a key, the kit's warnings)
  // The program waits for a key, and what the caller types shows at the cursor. Otherwise a terminal
  // that cannot place its cursor cheaply may leave it where its output ended.
  bool waitingForKey = false;
  // The session ends: the terminal is to be left to the BBS in its default colours, the cursor at the
  // start of the line below the last row that holds anything.
  bool handBack = false;
};

class LineRenderer {
 public:
  virtual ~LineRenderer() = default;

  // Appends to `out` the bytes that bring the terminal up to date with `state`.
  virtual void Render(const ScreenState& state, std::string& out) = 0;

  // Forgets what the terminal shows: the next Render draws everything again.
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
