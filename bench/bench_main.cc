// bkzoemer-bench: runs the benchmarks and prints the table. Usage: bkzoemer-bench [STAGE...] with the
// stages bytes, watch, logscan and nodes (all of them when none is named).
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "bytes_bench.h"
#include "result_table.h"

int main(int argc, char** argv) {
  std::vector<std::string> stages;
  for (int i = 1; i < argc; ++i) stages.push_back(argv[i]);
  if (stages.empty()) stages = {"bytes", "watch", "logscan", "nodes"};
  bench::ResultTable table;
  const std::string buildDir = BKZOEMER_BUILD_DIR;
  try {
    for (const std::string& stage : stages) {
      std::fprintf(stderr, "bkzoemer-bench: %s\n", stage.c_str());
      if (stage == "bytes") bench::RunBytesBench(buildDir, table);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bkzoemer-bench: %s\n", e.what());
    std::fputs(table.Text().c_str(), stdout);
    return 2;
  }
  std::fputs(table.Text().c_str(), stdout);
  return table.AllPass() ? 0 : 1;
}
