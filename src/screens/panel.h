// Pieces of the right-hand panel that the bill and the prices screen both draw.
#pragma once

// A single-line frame over the panel's columns (52 to 79), from row `top` to row `bottom`, in the
// current colours:
// the top line, the side lines with 26 spaces between them, the bottom line.
void DrawPanelFrame(int top, int bottom);

// "<N> Verander netnummer", "<P> Prijzen" and "<Q> Quit" on rows 18 to 20, in light red.
void DrawMenuHints();
