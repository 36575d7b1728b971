#include "sim_node.h"

#include <stdlib.h>

#include <algorithm>

#include "door/program_state.h"
#include "dos/clock.h"
#include "dos/run_time_error.h"
#include "kit/door/kit_state.h"

namespace bench {

void RecordingPlatform::WaitForInput(std::int64_t deadlineWallMicros) {
  FlushPoint p;
  p.sentBytes = sim_.sentToCaller().size();
  p.wallMicros = sim_.Now();
  p.screen = kit::gKit.screen;
  p.cursorCol = std::min(kit::gKit.cursorCol, kit::kColumns);
  p.cursorRow = kit::gKit.cursorRow;
  points_.push_back(p);
  sim_.WaitForInput(deadlineWallMicros);
}

SimNode::SimNode(const std::string& buildDir, const SimNodeSettings& settings) : buildDir_(buildDir) {
  node_ = dir_.MakeDir("node");
  bbsfiles::ConfigRa config;
  config.logPath = settings.logPath.empty() ? dir_.Write("RA.LOG", settings.log) : settings.logPath;
  bbsfiles::ExitInfo exitInfo = settings.exitInfo;
  exitInfo.lineSpeed = 38400;
  exitInfo.attribute = static_cast<std::uint8_t>(settings.terminal == kit::TerminalType::kPlain
                                                     ? exitInfo.attribute & ~bbsfiles::kAttrAnsi
                                                     : exitInfo.attribute | bbsfiles::kAttrAnsi);
  if (settings.terminal == kit::TerminalType::kAvatar) {
    exitInfo.attribute2 = static_cast<std::uint8_t>(exitInfo.attribute2 | bbsfiles::kAttr2Avatar);
    exitInfo.doesAvatar = 1;
  }
  bbsfiles::Dorinfo dorinfo;
  dorinfo.comPort = "COM1";
  dorinfo.minutesLeft = exitInfo.timeLimit;
  const bbsfiles::Bytes configBytes = config.Build();
  const bbsfiles::Bytes exitBytes = exitInfo.Build();
  dir_.Write("node/CONFIG.RA", configBytes);
  dir_.Write("node/EXITINFO.BBS", exitBytes);
  dir_.Write("node/DORINFO1.DEF", dorinfo.Build());
}

DoorSessionOptions SimNode::Options(kit::Platform& platform) const {
  setenv("RA", node_.c_str(), 1);
  unsetenv("BKZOEMER_CHARSET");
  DoorSessionOptions options;
  options.platform = &platform;
  options.nodeDirectory = node_;
  options.programDirectory = buildDir_;  // bkzoemer.ctl and bkzoemer.dat, as beside the door
  return options;
}

void ResetDoorState() {
  kit::ResetKit();
  ResetProgramState();
  dos::InstallClock(nullptr);
  dos::ClearRunTimeError();
}

}  // namespace bench
