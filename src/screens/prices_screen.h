// The prices screen.
#pragma once

// Covers the right-hand panel with the price box, waits for any key and draws the panel again.
void ShowPrices();
