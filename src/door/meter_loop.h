// The live meter: keeps the bill's changing fields current until a key is pressed.
#pragma once

// Draws the bill and runs the meter without end; returns only by the end of the program.
[[noreturn]] void RunMeterLoop();
// The entry of the loop (also after every return from the menu) and one pass of its polling; a pass
// returns true when a key waits. Exposed for tests.
void MeterEntry();
bool MeterPass();
