// What the kernel says about a running process: its processor time from /proc/PID/stat (user and
// system time, in clock ticks) and from /proc/PID/schedstat (the scheduler's run time, in nanoseconds,
// the finer of the two), and its resident memory from /proc/PID/status and /proc/PID/smaps_rollup.
#pragma once

#include <sys/types.h>

#include <cstdint>

namespace bench {

struct CpuSample {
  long statTicks = 0;       // utime + stime of /proc/PID/stat, each cut to whole clock ticks
  double tickSeconds = 0;   // the length of a clock tick (1 / sysconf(_SC_CLK_TCK))
  double schedSeconds = 0;  // the first field of /proc/PID/schedstat: run time in nanoseconds
  bool ok = false;
};

// The most processor time /proc/PID/stat allows between two samples: each of its two fields is cut to
// whole ticks at both ends, so the true time is below the difference plus two ticks.
inline double StatUpperBound(const CpuSample& from, const CpuSample& to) {
  return static_cast<double>(to.statTicks - from.statTicks + 2) * to.tickSeconds;
}

CpuSample SampleCpu(pid_t pid);

struct MemorySample {
  std::int64_t rssKiB = 0;  // VmRSS
  std::int64_t pssKiB = 0;  // Pss of smaps_rollup: shared pages divided among their users
};

MemorySample SampleMemory(pid_t pid);

}  // namespace bench
