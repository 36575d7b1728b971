#include "support/sim_session.h"

#include "dos/clock.h"
#include "dos/run_time_error.h"
#include "kit/door/door.h"
#include "kit/door/kit_state.h"

namespace test {

int EndCodeOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const dos::ProgramEnd& end) {
    return end.exitCode;
  }
  return -1;
}

SimSession::SimSession() {
  dir.MakeDir("node");
  logPath = dir.Write("RA.LOG", "");
  config.logPath = logPath;
}

SimSession::~SimSession() {
  kit::ResetKit();
  dos::InstallClock(nullptr);
  dos::ClearRunTimeError();
}

void SimSession::WriteFiles() {
  dir.Write("node/CONFIG.RA", config.Build());
  dir.Write("node/EXITINFO.BBS", exitInfo.Build());
  if (writeDorinfo) dir.Write("node/DORINFO1.DEF", dorinfo.Build());
  if (door32) dir.Write("node/door32.sys", door32->Build());
}

int SimSession::Start() {
  kit::ResetKit();
  dos::ClearRunTimeError();
  platform = std::make_unique<kit::SimPlatform>(settings);
  DoorSessionOptions options;
  options.platform = platform.get();
  options.nodeDirectory = node();
  options.programDirectory = dir.path();
  DoorInit(options);
  return EndCodeOf([] { DoorStart(); });
}

int SimSession::WriteAndStart() {
  WriteFiles();
  return Start();
}

}  // namespace test
