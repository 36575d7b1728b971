// The second reference for the bytes on the line: the program's own writes sent as it makes them
// (kit_writes.h), with nothing redundant. Each written cell goes out in turn, unless the terminal
// shows it so already: a move only where the cursor is not already on it (the cheapest by control
// codes, terminal_codes.h, or by sending again the cells before it where that is cheaper), an
// attribute change only where the attribute in force does not already show the cell as wanted (a
// space shows only its background, a full block only its foreground: kit::LooksSame), and the
// characters, AVATAR sending a run of four or more equal ones as ^Y. Text runs on from column 80 into
// the next row; otherwise the cursor counts as unknown after column 80 until an absolute move. A clear
// is the dialect's own (ClearBytes, ANSI after a reset that makes the background black). The stream
// ends with the cursor where it is wanted.
//
// Unlike the reading-order reference (minimal_encoding.h), this one may write a cell more than once:
// a program that paints a long run and writes its texts over it needs fewer colour changes than a
// stream that writes each cell once, and under AVATAR, where the run costs three bytes whatever its
// length, that can be the fewer bytes.
#pragma once

#include <string>
#include <vector>

#include "kit_writes.h"
#include "minimal_encoding.h"
#include "terminal_codes.h"

namespace bench {

// Sends `writes` from what the terminal shows (`from`; null where nothing is known, as before the
// first clear), leaving the cursor at `wantCursor`.
Encoding DrawingOrderEncoding(Dialect dialect, const TerminalView* from, const std::vector<KitWrite>& writes,
                              Cursor wantCursor);

}  // namespace bench
