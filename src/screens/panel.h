// Pieces of the right-hand panel that the bill and the prices screen both draw.
#pragma once

// A single-line frame from column 52 to 79, from row `top` to row `bottom`, in the current colours:
// the top line, the side lines with 26 spaces between them, the bottom line.
void DrawPanelFrame(int top, int bottom);

// "<N> Verander netnummer", "<P> Prijzen" and "<Q> Quit" at column 55 of rows 18 to 20, in light red.
void DrawMenuHints();
