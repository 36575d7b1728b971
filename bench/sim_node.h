// A node for in-process door sessions on the simulated machine: the BBS's files (CONFIG.RA, EXITINFO.BBS,
// DORINFO1.DEF and a log holding the caller's login line) written in a temporary directory, the door's
// own two files taken from the build directory, and a platform that records every flush.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/bbsfiles/bbs_file_bytes.h"
#include "kit/door/door.h"
#include "kit/line/sim_platform.h"
#include "kit/terminal/line_renderer.h"
#include "kit/terminal/screen_buffer.h"
#include "support/temp_dir.h"

namespace bench {

// What the caller's line had received, and what the kit had drawn, when the kit went to sleep.
struct FlushPoint {
  std::size_t sentBytes = 0;
  std::int64_t wallMicros = 0;
  kit::ScreenBuffer screen;  // the kit's model of the caller's screen
  int cursorCol = 1;
  int cursorRow = 1;
};

// A SimPlatform that notes a FlushPoint at every wait: the kit flushes its output before each wait, so
// the bytes between two points are what one wake-up sent.
class RecordingPlatform final : public kit::Platform {
 public:
  explicit RecordingPlatform(kit::SimSettings settings) : sim_(settings) {}
  kit::SimPlatform& sim() { return sim_; }
  const std::vector<FlushPoint>& points() const { return points_; }

  dos::Clock& Clock() override { return sim_.Clock(); }
  bool OpenLine(const kit::LineRequest& request) override { return sim_.OpenLine(request); }
  kit::LineKind Kind() const override { return sim_.Kind(); }
  kit::CallerLine* Line() override { return sim_.Line(); }
  kit::LocalConsole* Console() override { return sim_.Console(); }
  void WaitForInput(std::int64_t deadlineWallMicros) override;
  int PendingSignal() override { return sim_.PendingSignal(); }
  void Restore() override { sim_.Restore(); }

 private:
  kit::SimPlatform sim_;
  std::vector<FlushPoint> points_;
};

struct SimNodeSettings {
  kit::TerminalType terminal = kit::TerminalType::kAnsi;
  bbsfiles::ExitInfo exitInfo;  // terminal bits are set from `terminal` (none for a plain one)
  std::string log;              // the BBS's log (CONFIG.RA names it)
  std::string logPath;          // when not empty: this log file instead of one written from `log`
};

class SimNode {
 public:
  SimNode(const std::string& buildDir, const SimNodeSettings& settings);
  // Session options for a platform; RA names the node directory while the session runs.
  DoorSessionOptions Options(kit::Platform& platform) const;
  const std::string& nodeDir() const { return node_; }

 private:
  test::TempDir dir_;
  std::string node_;
  std::string buildDir_;
};

// Puts the kit, the program's records and the clock back as at program start.
void ResetDoorState();

}  // namespace bench
