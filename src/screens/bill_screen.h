// The bill screen.
#pragma once

// Draws the whole bill once: sheet, logo, title, product panel, area-code panel, menu hints, calls line,
// address texts, start time and bill labels. Leaves the colours at 0 on 2.
void DrawBillScreen();
