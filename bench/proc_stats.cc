#include "proc_stats.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bench {
namespace {

std::string ReadSmall(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::int64_t FieldKiB(const std::string& text, const char* name) {
  const std::size_t at = text.find(name);
  if (at == std::string::npos) return 0;
  return std::atoll(text.c_str() + at + std::strlen(name));
}

}  // namespace

CpuSample SampleCpu(pid_t pid) {
  CpuSample sample;
  const std::string base = "/proc/" + std::to_string(pid);
  const std::string stat = ReadSmall(base + "/stat");
  // The command name may hold spaces: the fields that follow start after its closing parenthesis.
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return sample;
  std::istringstream fields(stat.substr(close + 2));
  std::vector<std::string> f;
  for (std::string field; fields >> field;) f.push_back(field);
  if (f.size() < 13) return sample;
  // Field 3 (state) is f[0]: utime is field 14, stime field 15.
  sample.tickSeconds = 1.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  sample.statTicks = std::atol(f[11].c_str()) + std::atol(f[12].c_str());
  const std::string sched = ReadSmall(base + "/schedstat");
  sample.schedSeconds = static_cast<double>(std::atoll(sched.c_str())) / 1e9;
  sample.ok = true;
  return sample;
}

MemorySample SampleMemory(pid_t pid) {
  const std::string base = "/proc/" + std::to_string(pid);
  MemorySample sample;
  sample.rssKiB = FieldKiB(ReadSmall(base + "/status"), "VmRSS:");
  sample.pssKiB = FieldKiB(ReadSmall(base + "/smaps_rollup"), "Pss:");
  return sample;
}

}  // namespace bench
