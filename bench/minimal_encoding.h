// The reference for the bytes on the line: the fewest bytes that bring a terminal from what it shows to
// a wanted screen, found exactly by a shortest-path search over the cells in row-major order.
//
// The encodings it chooses among write each cell at most once, in row-major order, each written cell
// showing what is wanted when written (the character, its background, and its foreground unless it is
// a blank). Between written cells the cursor moves by control codes (terminal_codes.h), or by writing
// on: cells that already show what is wanted may be sent again, and text goes on from column 80 to the
// next row's column 1 as on every terminal. Attribute changes come anywhere; a blank may take any
// attribute with the right background; AVATAR sends runs of one character with ^Y. After a character
// in column 80 the cursor counts as unknown (terminals differ there) until text goes on or an absolute
// move places it. The bottom right cell (80, 25) is never written. The encoding ends with the cursor
// where it is wanted.
//
// Two restrictions keep the search small and lose nothing: a move lands at most 8 cells before the next
// cell that must change (landing further back and re-sending the cells in between costs more than the
// dearest absolute move: 8 bytes in ANSI, 4 in AVATAR, where landing at all costs at least 1 and a ^Y
// run 3), and a state that costs more than the cheapest way into its gap plus the dearest absolute move
// is dropped (that way, plus one absolute move, reaches anything it could reach, for less).
#pragma once

#include <string>

#include "kit/terminal/screen_buffer.h"
#include "terminal_codes.h"

namespace bench {

// What a terminal shows: the cells (visible code page 437 bytes and PC attributes), the cursor and the
// attribute in force (either may be unknown).
struct TerminalView {
  kit::ScreenBuffer screen;
  Cursor cursor;
  int attr = kUnknownAttr;
};

struct Encoding {
  int bytes = -1;    // the cost the search found
  std::string data;  // the bytes of one encoding of that cost
};

Encoding MinimalEncoding(Dialect dialect, const TerminalView& from, const kit::ScreenBuffer& want,
                         Cursor wantCursor);

}  // namespace bench
