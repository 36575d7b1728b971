// A caller who only watches the bill: the real door on a pty for a minute, beside the busy-loop variant
// (bkzoemer-busy, the same session code polling without pause as on DOS) in the same minute. Gives the
// idle processor time as a share of the wall time, and the update latency with the check that every
// second is counted once, each with the busy loop's figure as its anchor.
#pragma once

#include <string>

#include "result_table.h"

namespace bench {

void RunWatchBench(const std::string& buildDir, int seconds, ResultTable& table);

}  // namespace bench
