#include "door/login_second.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "dos/dos_path.h"
#include "dos/run_time_error.h"
#include "kit/session/door.h"
#include "logsearch/log_search.h"
#include "state/program_state.h"

void ScanLogForLoginSeconds() {
  // A session from text drop files has no CONFIG.RA record and its own ways to the login second.
  if (DoorSessionFrom == DoorSessionSource::kDropFiles) {
    TakeDropSessionLogin();
    return;
  }
  const std::string path = CallContext.logPath.str();

  // The user name is turned to upper case as the first line is read; a log without lines leaves it. An
  // empty path names no file (on the host it would name the current directory).
  const std::string upper = logsearch::UpperCase(CallContext.userName.view());
  const logsearch::LoginSeconds log =
      logsearch::FindLoginSeconds(path.empty() ? path : dos::HostPath(path), upper, DoorLoginTime.view());
  // A failed open shows at the first end-of-file test, with the open's error number.
  dos::CheckIo(log.error, "Eof", path);
  if (log.hasFirstLine) CallContext.userName = upper;
  if (log.found) CallContext.loginSeconds = log.seconds;
}

void TakeDropSessionLogin() {
  if (DoorLoginFrom == DoorLoginSource::kFileSecond) {
    CallContext.loginSeconds = DoorLoginSeconds.view();
    return;
  }
  if (DoorLoginFrom == DoorLoginSource::kDoorStart) CallContext.loginSeconds = DoorLoginSeconds.view();
  if (DoorLoginLog.empty()) return;
  const std::string log = dos::HostPath(DoorLoginLog);
  if (DoorLoginFrom == DoorLoginSource::kFileMinute) {
    const logsearch::LoginSeconds found =
        logsearch::FindLoginSeconds(log, CallContext.userName.view(), DoorLoginTime.view());
    if (found.error == 0 && found.found) CallContext.loginSeconds = found.seconds;
  } else if (DoorLoginFrom == DoorLoginSource::kDoorStart) {
    const logsearch::LoginClock found = logsearch::FindLoginClock(log, CallContext.userName.view());
    if (found.error == 0 && found.found) {
      DoorLoginTime = found.time;
      CallContext.loginSeconds = found.seconds;
    }
  }
}
