// A door session on the simulated machine for the kit's tests: a node directory with the BBS's files
// built from the fixtures of ra_files.h, a BBS log, and the kit started on a SimPlatform.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/line/sim_platform.h"
#include "support/ra_files.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace test {

// Runs `body` and returns the exit code it ends the program with, or -1 when it returns.
int EndCodeOf(const std::function<void()>& body);

struct SimSession {
  SimSession();
  ~SimSession();  // resets the kit and puts the system clock back

  TempDir dir;
  ConfigRa config;
  ExitInfo exitInfo;
  Dorinfo dorinfo;
  std::optional<Door32> door32;  // written as door32.sys when set
  bool writeDorinfo = true;
  kit::SimSettings settings;
  std::unique_ptr<kit::SimPlatform> platform;
  std::string logPath;  // the BBS's log (exists, empty at first)
  ScopedEnv noRa{"RA", std::nullopt};
  ScopedEnv noCharset{"BKZOEMER_CHARSET", std::nullopt};

  std::string node() const { return dir.File("node"); }
  // Writes CONFIG.RA, EXITINFO.BBS, DORINFO1.DEF and DOOR32.SYS as set into the node directory.
  void WriteFiles();
  // Resets the kit and runs DoorInit and DoorStart: -1 when the session started, else the exit code.
  int Start();
  // WriteFiles, then Start.
  int WriteAndStart();
  std::string Log() const { return ReadFile(logPath); }
};

}  // namespace test
