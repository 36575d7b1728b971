#include "door/drop_session_login.h"

#include <string>

#include "door/log_login_clock.h"
#include "door/log_scan.h"
#include "door/log_upper_case.h"
#include "state/program_state.h"
#include "dos/file_view.h"
#include "kit/session/door.h"

void TakeDropSessionLogin() {
  if (DoorLoginFrom == DoorLoginSource::kFileSecond) {
    CallContext.loginSeconds = DoorLoginSeconds.view();
    return;
  }
  if (DoorLoginFrom == DoorLoginSource::kDoorStart) CallContext.loginSeconds = DoorLoginSeconds.view();
  if (DoorLoginLog.empty()) return;
  dos::FileView log;
  if (log.Open(DoorLoginLog) != 0) return;
  const std::string upper = LogUpper(CallContext.userName.view());
  if (DoorLoginFrom == DoorLoginSource::kFileMinute) {
    const MappedLogScan scan =
        FindLoginSecondsInMapping(log.bytes(), DoorLoginLog, upper, DoorLoginTime.view());
    if (scan.found) CallContext.loginSeconds = scan.seconds;
  } else if (DoorLoginFrom == DoorLoginSource::kDoorStart) {
    const LoginClockScan scan = FindLoginClockInMapping(log.bytes(), DoorLoginLog, upper);
    if (scan.found) {
      DoorLoginTime = scan.time;
      CallContext.loginSeconds = scan.seconds;
    }
  }
  log.Close();
}
