#include "nodes_bench.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "door_fleet.h"
#include "support/temp_dir.h"

namespace bench {
namespace {

// Pseudo-terminals the kernel will still hand out (kernel.pty.max less those in use), or -1.
long FreePtys() {
  long max = -1, used = -1;
  std::ifstream("/proc/sys/kernel/pty/max") >> max;
  std::ifstream("/proc/sys/kernel/pty/nr") >> used;
  return max < 0 || used < 0 ? -1 : max - used;
}

}  // namespace

void RunNodesBench(const std::string& buildDir, int doors, int seconds, ResultTable& table) {
  const rlim_t files = RaiseOpenFileLimit();
  if (files < static_cast<rlim_t>(doors) + 64) {
    throw std::runtime_error("nodes: the open-file limit (" + std::to_string(files) + ") is too low for " +
                             std::to_string(doors) + " doors");
  }
  if (const long ptys = FreePtys(); ptys >= 0 && ptys < doors) {
    throw std::runtime_error("nodes: only " + std::to_string(ptys) +
                             " pseudo-terminals are free (kernel.pty.max)");
  }
  test::TempDir root;
  DoorFleet fleet(buildDir, root.path(), std::vector<std::string>(doors, buildDir + "/bkzoemer"), 8);
  if (!fleet.WaitDrawn(30)) throw std::runtime_error("nodes: not every door drew its bill");
  const double wall = fleet.Watch(seconds);
  fleet.StopAll();

  double schedSum = 0, worstP99 = 0;
  long ticks = 0;
  std::vector<double> all, rss, pss;
  int wrongDoors = 0;
  for (const FleetMember& m : fleet.members()) {
    schedSum += m.CpuSched();
    ticks += m.CpuTicks();
    worstP99 = std::max(worstP99, Percentile(m.check.latencies, 99));
    all.insert(all.end(), m.check.latencies.begin(), m.check.latencies.end());
    if (m.check.seconds != seconds || m.check.miscounted != 0) ++wrongDoors;
    rss.push_back(static_cast<double>(m.memory.rssKiB) / 1024);
    pss.push_back(static_cast<double>(m.memory.pssKiB) / 1024);
  }
  const std::string n = std::to_string(doors);
  // Each door uses far less than a tick a second: only the scheduler's run time resolves the sum.
  const double share = 100 * schedSum / wall;
  table.Add({n + " doors, " + std::to_string(seconds) + " s: CPU of all, share of one core",
             Fixed(share, 3) + " % (" + Fixed(schedSum * 1000, 0) + " ms, " +
                 Fixed(schedSum * 1e6 / doors / wall, 0) + " us per door-second); /proc/PID/stat " +
                 std::to_string(ticks) + " ticks in all",
             "<= 2 %", "one busy-loop door: 100 % of a core (watch row)", AtMost(share, 2.0)});
  table.Add({n + " doors: worst door's latency p99",
             Fixed(worstP99, 2) + " ms (all seconds: p50 " + Fixed(Percentile(all, 50), 2) + ", p99 " +
                 Fixed(Percentile(all, 99), 2) + ", max " + Fixed(Percentile(all, 100), 2) + "); " +
                 std::to_string(wrongDoors) + " doors miscounted",
             "<= 10 ms; each second once", "single door: watch row",
             worstP99 <= 10 && wrongDoors == 0 && !all.empty() ? Verdict::kPass : Verdict::kFallsShort});
  table.Add({n + " doors: resident memory per door",
             "max " + Fixed(Percentile(rss, 100), 2) + " MiB (median " + Fixed(Median(rss), 2) +
                 "; proportional share " + Fixed(Median(pss), 2) + ")",
             "<= 4 MiB", "-", AtMost(Percentile(rss, 100), 4.0)});
  table.Note("nodes: " + n + " doors, " + std::to_string(all.size()) + " seconds seen, open-file limit " +
             std::to_string(files) + ", 8 line readers at " + fleet.readerPriority());
}

}  // namespace bench
