#include "watch_bench.h"

#include <algorithm>
#include <stdexcept>

#include "door_fleet.h"
#include "support/temp_dir.h"

namespace bench {

void RunWatchBench(const std::string& buildDir, int seconds, ResultTable& table) {
  test::TempDir root;
  DoorFleet fleet(buildDir, root.path(), {buildDir + "/bkzoemer", buildDir + "/bkzoemer-busy"}, 2);
  if (!fleet.WaitDrawn(15)) throw std::runtime_error("watch: a door did not draw its bill");
  const double wall = fleet.Watch(seconds);
  fleet.StopAll();
  const std::string priority = fleet.readerPriority();
  const FleetMember& idle = fleet.members()[0];
  const FleetMember& busy = fleet.members()[1];

  // The scheduler's run time (/proc/PID/schedstat, nanoseconds) is the figure. /proc/PID/stat counts
  // whole ticks of 10 ms, so over a minute it can only tell 0.017 % steps, and its bound (the ticks
  // seen plus one lost at each end) reaches the target's 0.05 % at the first tick the door crosses,
  // which a door that has used 8 ms drawing its bill before the minute does after 2 ms more: it is
  // kept as a cross-check that the exact figure lies within it.
  const double statBound = 100 * idle.CpuStatBound() / wall;
  const double sched = 100 * idle.CpuSched() / wall;
  const double busyShare = 100 * busy.CpuSched() / wall;
  table.Add({"Idle CPU, bill watched " + std::to_string(seconds) + " s: (user+system) / wall",
             Fixed(sched, 4) + " % (" + Fixed(idle.CpuSched() * 1000, 1) + " ms); /proc/PID/stat " +
                 std::to_string(idle.CpuTicks()) + " ticks, so < " + Fixed(statBound, 3) + " %",
             "<= 0.05 %",
             "busy loop " + Fixed(busyShare, 1) + " % (stat " + std::to_string(busy.CpuTicks()) + " ticks)",
             sched <= statBound ? AtMost(sched, 0.05) : Verdict::kFallsShort});

  const WindowCheck& a = idle.check;
  const WindowCheck& b = busy.check;
  const double p99 = Percentile(a.latencies, 99);
  const bool counted = a.seconds == seconds && a.miscounted == 0;
  table.Add({"Update latency, p99 of " + std::to_string(a.seconds) + " seconds",
             Fixed(p99, 2) + " ms (p50 " + Fixed(Percentile(a.latencies, 50), 2) + ", max " +
                 Fixed(Percentile(a.latencies, 100), 2) + "); " + std::to_string(a.seconds) + "/" +
                 std::to_string(seconds) + " seconds, " + std::to_string(a.miscounted) + " miscounted",
             "<= 10 ms; each second once",
             "busy loop p99 " + Fixed(Percentile(b.latencies, 99), 2) + " ms, " +
                 std::to_string(b.miscounted) + " miscounted",
             counted && p99 <= 10 ? Verdict::kPass : Verdict::kFallsShort});
  table.Note("watch: the real door drew the bill in " + std::to_string(idle.watch->billBytes()) +
             " B on its pty, then sent " + std::to_string(a.bytes) + " B in the " +
             std::to_string(a.seconds) + " watched seconds (" +
             Fixed(static_cast<double>(a.bytes) / std::max(a.seconds, 1), 1) + " B/s); resident " +
             std::to_string(idle.memory.rssKiB) + " KiB; the busy loop's seconds were " +
             (b.seconds == seconds && b.miscounted == 0 ? "all counted once" : "NOT all counted once") +
             "; line readers at " + priority);
}

}  // namespace bench
