// The reading-order reference for the bytes on the line: the fewest bytes that bring a terminal from
// what it shows to a wanted screen while writing each cell at most once, in reading order. It is found
// exactly, by a shortest-path search over the cells in row-major order and the attribute in force (a
// dynamic programme over the pens, run after run).
//
// The encodings it chooses among write each cell at most once, in row-major order, each written cell
// showing what is wanted when written, with what the terminal leaves free taken as free: a space shows
// only its background, a full block only its foreground (kit::LooksSame). Between written cells the
// cursor moves by control codes (terminal_codes.h: absolute, relative, CR, CR LF), or by writing on:
// cells that already show what is wanted may be sent again (blanks on black in any attribute with a
// black background; AVATAR as a ^Y run), and text goes on from column 80 to the next row's column 1 as
// on every terminal. Attribute changes come anywhere, each the cheaper of a reset with the new
// attribute's parts and the changed parts alone; AVATAR sends runs of four or more of one character
// with ^Y. After a character in column 80 the cursor counts as unknown (terminals differ there) until
// text goes on or an absolute move places it. The bottom right cell (80, 25) is never written. The
// encoding ends with the cursor where it is wanted.
//
// A stream that writes a cell twice (a long run first, texts over it) is outside this model and may
// need fewer bytes: drawing_order.h is the reference for that.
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
