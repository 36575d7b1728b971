#include "support/program_session.h"

#include "door/program_state.h"
#include "dos/clock.h"
#include "dos/run_time_error.h"
#include "kit/kit_state.h"

namespace test {

std::string AreaCodeDat(const std::vector<AreaRecord>& records) {
  std::string out;
  for (const AreaRecord& r : records) {
    std::string record(52, '\0');
    auto put = [&record](std::size_t offset, std::int32_t value) {
      const auto u = static_cast<std::uint32_t>(value);
      for (int i = 0; i < 4; ++i) record[offset + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
    };
    put(0, r.areaCode);
    for (std::size_t k = 0; k < r.localCodes.size() && k < 9; ++k) put(8 + 4 * k, r.localCodes[k]);
    out += record;
  }
  return out;
}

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
