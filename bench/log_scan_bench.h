// The log scan on large BBS logs: two logs of 1 GiB and 20 million lines each (ra_log_fixture.h) in a
// temporary directory, read from the page cache. GatherCallContext, run in process on a started kit,
// is timed on the RemoteAccess log for a caller whose login line is near the end and for one with no
// line at all, and on the busy log (every line stamped in the login minute) for a caller it does not
// name; interleaved with `wc -l` on the same file, and on the RemoteAccess log with two plain passes
// looking for character 26 (a short byte string): one with ordinary reads as the door reads, one over
// the freshly mapped file; the medians are compared, and each run's ratio to its own `wc -l` is shown
// too. The answers are checked against the line-by-line rule (line_rule_scan.h).
#pragma once

#include <string>

#include "result_table.h"

namespace bench {

void RunLogScanBench(const std::string& buildDir, int runs, ResultTable& table);

}  // namespace bench
