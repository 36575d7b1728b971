// Many nodes on one machine: a few hundred real doors at once, each on its own node and pty, all
// watching the bill for a minute. Gives the processor time of all of them as a share of one core, each
// door's update latency and counting of seconds, and the resident memory per door.
#pragma once

#include <string>

#include "result_table.h"

namespace bench {

void RunNodesBench(const std::string& buildDir, int doors, int seconds, ResultTable& table);

}  // namespace bench
