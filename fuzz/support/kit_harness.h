// The door kit started on the simulated machine without DoorStart, for fuzz targets that run one of the
// door's own operations (the area-code table, the edit field): program and kit state reset, a caller's
// line of the chosen terminal type, the clock installed, the program directory set. Ends with the kit
// reset again.
#pragma once

#include <memory>
#include <string>

#include "door/program_state.h"
#include "dos/clock.h"
#include "dos/run_time_error.h"
#include "kit/door/door.h"
#include "kit/door/kit_state.h"
#include "kit/line/sim_platform.h"
#include "kit/terminal/line_renderer.h"

namespace fuzzsupport {

class KitHarness {
 public:
  KitHarness(const std::string& programDir, kit::TerminalType terminal, kit::Charset charset,
             kit::SimSettings settings = {})
      : sim_(settings) {
    ResetProgramState();
    kit::ResetKit();
    dos::ClearRunTimeError();
    kit::gKit.platform = &sim_;
    dos::InstallClock(&sim_.Clock());
    sim_.OpenLine(kit::LineRequest{});
    kit::gKit.session.terminal = terminal;
    kit::gKit.session.charset = charset;
    kit::gKit.callerRenderer = kit::MakeLineRenderer(terminal, charset);
    kit::gKit.started = true;
    DoorProgramDir = programDir + "/";
  }
  ~KitHarness() {
    kit::ResetKit();
    ResetProgramState();
    dos::ClearRunTimeError();
    dos::InstallClock(nullptr);
  }
  KitHarness(const KitHarness&) = delete;
  KitHarness& operator=(const KitHarness&) = delete;

  kit::SimPlatform& sim() { return sim_; }

 private:
  kit::SimPlatform sim_;
};

// Runs `body`; the exit code when it ended the program, -1 when it returned.
template <typename Body>
int EndCodeOf(Body body) {
  try {
    body();
  } catch (const dos::ProgramEnd& end) {
    return end.exitCode;
  }
  return -1;
}

}  // namespace fuzzsupport
