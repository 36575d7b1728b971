// A kit session on the simulated machine for tests of the door's own operations: program and kit state
// reset, the caller's line open, the clock installed, the door's two files in a temporary program
// directory. Whole runs of the door (DoorStart included) use RunDoorSession on a node directory instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/line/sim_platform.h"
#include "support/area_code_files.h"
#include "support/temp_dir.h"

namespace test {

class ProgramSession {
 public:
  explicit ProgramSession(kit::SimSettings settings = {}, bool localLogin = false);
  ~ProgramSession();
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;

  kit::SimPlatform& sim() { return sim_; }
  const TempDir& dir() const { return dir_; }
  // Writes the door's two files into the program directory.
  void WriteProgramFiles(const std::string& ctl, const std::string& dat);

 private:
  TempDir dir_;
  kit::SimPlatform sim_;
};

// The text of `length` cells of the kit's screen model from (col, row).
std::string ScreenText(int col, int row, int length);
// The attribute of a cell of the kit's screen model.
std::uint8_t ScreenAttr(int col, int row);

}  // namespace test
