#include "support/program_session.h"

#include "door/program_state.h"
#include "dos/clock.h"
#include "dos/run_time_error.h"
#include "kit/door/kit_state.h"

namespace test {

ProgramSession::ProgramSession(kit::SimSettings settings, bool localLogin) : sim_(settings) {
  ResetProgramState();
  kit::ResetKit();
  dos::ClearRunTimeError();
  kit::gKit.platform = &sim_;
  dos::InstallClock(&sim_.Clock());
  kit::LineRequest request;
  request.localLogin = localLogin;
  sim_.OpenLine(request);
  kit::gKit.session.localLogin = localLogin;
  kit::gKit.started = true;
  DoorProgramDir = dir_.path() + "/";
}

ProgramSession::~ProgramSession() {
  kit::ResetKit();
  ResetProgramState();
  dos::InstallClock(nullptr);
}

void ProgramSession::WriteProgramFiles(const std::string& ctl, const std::string& dat) {
  dir_.Write("bkzoemer.ctl", ctl);
  dir_.Write("bkzoemer.dat", dat);
}

std::string ScreenText(int col, int row, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>(kit::gKit.screen.at(col + i, row).ch);
  return text;
}

std::uint8_t ScreenAttr(int col, int row) {
  return kit::gKit.screen.at(col, row).attr;
}

}  // namespace test
