// A number of real doors watched at once: a sample node for each (written by bkzoemer-node, as a sysop
// would try the door), each door on its own pty, reader threads on the lines, and a window of wall time
// over which each door's processor time, resident memory and seconds on the line are taken.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "door_process.h"
#include "line_readers.h"
#include "proc_stats.h"
#include "seconds_watch.h"

namespace bench {

struct FleetMember {
  std::string nodeDir;
  std::unique_ptr<DoorProcess> process;
  std::unique_ptr<SecondsWatch> watch;
  CpuSample cpuStart, cpuEnd;
  MemorySample memory;  // at the end of the window
  WindowCheck check;
  long CpuTicks() const { return cpuEnd.statTicks - cpuStart.statTicks; }
  double CpuStatBound() const { return StatUpperBound(cpuStart, cpuEnd); }
  double CpuSched() const { return cpuEnd.schedSeconds - cpuStart.schedSeconds; }
};

class DoorFleet {
 public:
  // One door per program, each on a sample node of a remote ANSI caller under `root`.
  DoorFleet(const std::string& buildDir, const std::string& root, const std::vector<std::string>& programs,
            int readerThreads);
  ~DoorFleet();
  // Waits until every door shows the time of day on its bill; false after `timeoutSeconds`.
  bool WaitDrawn(double timeoutSeconds);
  // Watches from the middle of the next whole second for `seconds`; returns the window's wall seconds.
  double Watch(int seconds);
  void StopAll();
  std::vector<FleetMember>& members() { return members_; }
  std::string readerPriority() const { return readers_->priority(); }

 private:
  std::vector<FleetMember> members_;
  std::unique_ptr<LineReaders> readers_;
};

// Writes a sample node into `dir` with the build's bkzoemer-node; throws when it fails.
void MakeSampleNode(const std::string& buildDir, const std::string& dir);

}  // namespace bench
