// bkzoemer-bench: runs the benchmarks and prints the table.
//
//   bkzoemer-bench [--seconds N] [--doors N] [--log-runs N] [STAGE...]
//
// The stages are bytes, watch, logscan and nodes (all of them, in that order, when none is named).
// Exit code 0 when every figure meets its target, 1 when one falls short, 2 when a stage failed.
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "bytes_bench.h"
#include "door_process.h"
#include "log_scan_bench.h"
#include "nodes_bench.h"
#include "result_table.h"
#include "watch_bench.h"

namespace {

struct Settings {
  int seconds = 60;  // the watched minute
  int doors = 250;
  int logRuns = 7;  // timed runs of each side of the log scan
  std::vector<std::string> stages;
};

bool Parse(int argc, char** argv, Settings& s) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto number = [&](int& into) {
      if (i + 1 >= argc) return false;
      into = std::atoi(argv[++i]);
      return into > 0;
    };
    if (arg == "--seconds") {
      if (!number(s.seconds)) return false;
    } else if (arg == "--doors") {
      if (!number(s.doors)) return false;
    } else if (arg == "--log-runs") {
      if (!number(s.logRuns)) return false;
    } else if (arg == "bytes" || arg == "watch" || arg == "logscan" || arg == "nodes") {
      s.stages.push_back(arg);
    } else {
      return false;
    }
  }
  if (s.stages.empty()) s.stages = {"bytes", "watch", "logscan", "nodes"};
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!Parse(argc, argv, settings)) {
    std::fputs(
        "usage: bkzoemer-bench [--seconds N] [--doors N] [--log-runs N] [bytes|watch|logscan|nodes]...\n",
        stderr);
    return 2;
  }
  bench::InstallDoorCleanup();
  unsetenv("BKZOEMER_CHARSET");  // the doors and the simulated sessions send code page 437
  const std::string buildDir = BKZOEMER_BUILD_DIR;
  bench::ResultTable table;
  int code = 0;
  for (const std::string& stage : settings.stages) {
    std::fprintf(stderr, "bkzoemer-bench: %s ...\n", stage.c_str());
    try {
      if (stage == "bytes") bench::RunBytesBench(buildDir, table);
      if (stage == "watch") bench::RunWatchBench(buildDir, settings.seconds, table);
      if (stage == "logscan") bench::RunLogScanBench(buildDir, settings.logRuns, table);
      if (stage == "nodes") bench::RunNodesBench(buildDir, settings.doors, settings.seconds, table);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "bkzoemer-bench: %s failed: %s\n", stage.c_str(), e.what());
      table.Note(stage + " FAILED: " + e.what());
      code = 2;
    }
  }
  std::fputs(table.Text().c_str(), stdout);
  if (code == 0 && !table.AllPass()) code = 1;
  return code;
}
