// The log scan on a large BBS log: a 1 GiB log of 20 million lines (ra_log_fixture.h) in a temporary
// directory, read from the page cache. GatherCallContext, run in process on a started kit, is timed
// for a caller whose login line is near the end and for one with no line at all, interleaved with
// `wc -l` on the same file and with one plain pass over the mapped file looking for character 26 (what
// any reading of a DOS text file must do); the medians are compared. The answers are checked against
// the line-by-line rule (line_rule_scan.h).
#pragma once

#include <string>

#include "result_table.h"

namespace bench {

void RunLogScanBench(const std::string& buildDir, int runs, ResultTable& table);

}  // namespace bench
