// The bytes on the caller's line, for ANSI and AVATAR callers: the whole bill as the door draws it from
// a cleared screen, and every second of a watched bill after it, each against the reading-order
// reference (minimal_encoding.h) of the same change of screen; the bill also against the program's
// own drawing order sent without a redundant byte (drawing_order.h) and against a naive kit
// (naive_renderer.h). The door runs in process on the simulated machine: the session code of the real
// door, the kit's own renderer, a clock that moves only while the kit sleeps.
#pragma once

#include <string>

#include "result_table.h"

namespace bench {

void RunBytesBench(const std::string& buildDir, ResultTable& table);

}  // namespace bench
