// In-process door sessions for the benchmarks, on the tests' session harness (test::SimDoor): the node
// of a remote caller, with the door's own two files taken from the build directory, and a platform
// over the simulated machine that records every flush.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/line/sim_platform.h"
#include "kit/terminal/screen_buffer.h"
#include "kit/terminal/terminal_type.h"
#include "support/forwarding_platform.h"
#include "support/sim_door.h"

namespace bench {

// What the caller's line had received, and what the kit had drawn, when the kit went to sleep.
struct FlushPoint {
  std::size_t sentBytes = 0;
  std::int64_t wallMicros = 0;
  kit::ScreenBuffer screen;  // the kit's model of the caller's screen
  int cursorCol = 1;
  int cursorRow = 1;
};

// Notes a FlushPoint at every wait of the simulated machine: the kit flushes its output before each
// wait, so the bytes between two points are what one wake-up sent.
class RecordingPlatform final : public test::ForwardingPlatform {
 public:
  explicit RecordingPlatform(kit::SimPlatform& sim) : ForwardingPlatform(sim), sim_(sim) {}
  const std::vector<FlushPoint>& points() const { return points_; }

  void WaitForInput(std::int64_t deadlineWallMicros) override;

 private:
  kit::SimPlatform& sim_;
  std::vector<FlushPoint> points_;
};

// Makes `door`'s node one of a remote caller on a `terminal` terminal at 38400 bps, with as many
// minutes left as EXITINFO.BBS's time limit says (set that first), and its program directory the
// build directory, whose bkzoemer.ctl and bkzoemer.dat are the door's.
void MakeRemoteNode(test::SimDoor& door, const std::string& buildDir, kit::TerminalType terminal);

}  // namespace bench
