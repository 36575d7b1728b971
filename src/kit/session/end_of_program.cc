// The ends of a session: EndSession, the kit's own ends (carrier lost, time up, inactivity, the sysop's
// hang-up), and EndOfProgram, which runs once on every end of the program, whatever ended it, and takes
// the session back to the BBS: the run-time error recorded and shown to the caller for three seconds,
// the output drained and the caller's terminal left in its default colours on a fresh line, the line
// released, EXITINFO.BBS written back, the door's last bytes read by the other side of a terminal, the
// terminal restored. It never throws and works when DoorStart never got as far as opening the session.
#include <string>

#include "dos/run_time_error.h"
#include "dos/standard_handles.h"
#include "kit/bbsfiles/exitinfo_writeback.h"
#include "kit/session/failure_report.h"
#include "kit/session/kit_internal.h"
#include "kit/session/kit_state.h"
#include "kit/session/session_log.h"

namespace kit {
namespace {

// A caller who has stopped reading holds up the end of the session for no longer than this.
constexpr std::int64_t kDrainTimeout = 3'000'000;
// The longest the door waits, at its very end, for the other side of a terminal to read its last bytes.
constexpr std::int64_t kLineReadTimeout = 1'000'000;

void WriteExitInfoBack() {
  const SessionInfo& session = gKit.session;
  if (session.exitInfoPath.empty()) return;
  const std::vector<std::uint8_t> bytes = ExitInfoForBbs(session.exitInfoFile, gKit.limits.extraMinutes);
  std::string error;
  if (!ReplaceFileAtomically(session.exitInfoPath, bytes, error)) {
    LogToBbs(kLogError, "EXITINFO.BBS not written back: " + error);
  }
}

void ResetLocalTerminal() {
  LocalConsole* console = gKit.platform != nullptr ? gKit.platform->Console() : nullptr;
  if (console == nullptr || !gKit.localRenderer) return;
  const std::string_view reset = LocalTerminalReset();
  if (!reset.empty()) console->Show(reinterpret_cast<const std::uint8_t*>(reset.data()), reset.size());
}

// Runs one step of the end; whatever it throws is dropped, so that the steps after it still run.
template <typename Step>
void Guarded(Step step) {
  try {
    step();
  } catch (...) {
  }
}

}  // namespace

void EndSession(std::string_view message, int exitCode, bool dropLine) {
  if (!message.empty()) {
    ShowNotice(message);
    LogToBbs(kLogInfo, message);
  }
  // The message goes out, and the caller's terminal is left to the BBS, before the line may drop.
  FlushOutputAndHandBack(kDrainTimeout);
  if (dropLine && gKit.platform != nullptr) {
    if (CallerLine* line = gKit.platform->Line()) line->Hangup();
  }
  throw dos::ProgramEnd{exitCode};
}

int EndOfProgram(int exitCode) {
  if (gKit.session.endHandled) return exitCode;
  gKit.session.endHandled = true;
  const dos::RunTimeErrorRecord& error = dos::LastRunTimeError();
  bool shownToCaller = false;
  Guarded([&] {
    if (error.number == 0) return;
    LogToBbs(kLogError, error.Message());
    LogToSystem(error.Message());
    if (gKit.started) ShowNotice(error.CallerMessage());
    shownToCaller = gKit.started;
  });
  if (gKit.started) Guarded([] { FlushOutputAndHandBack(kDrainTimeout); });
  if (shownToCaller) Guarded(HoldForTheCaller);
  if (gKit.started) Guarded(WriteExitInfoBack);
  Guarded([] {
    if (gKit.platform != nullptr && !gKit.carrierLost) gKit.platform->WaitUntilLineRead(kLineReadTimeout);
  });
  std::string forStandardError;
  Guarded([&] {
    if (error.number != 0) forStandardError = StandardErrorLine(error.MessageWithoutDirectories());
  });
  Guarded(ResetLocalTerminal);
  Guarded([] {
    if (gKit.platform != nullptr) gKit.platform->Restore();
  });
  // After the terminal is back in its own mode, so that the text lands on a line of its own.
  dos::WriteStandardError(forStandardError);
  return exitCode;
}

}  // namespace kit
