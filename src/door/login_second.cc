#include "door/login_second.h"

#include <algorithm>
#include <string>

#include "dos/dos_path.h"
#include "dos/file_view.h"
#include "dos/run_time_error.h"
#include "kit/bbsfiles/ra_records.h"
#include "kit/door/door.h"
#include "logsearch/login_clock_matcher.h"
#include "logsearch/login_seconds_matcher.h"
#include "logsearch/upper_case.h"
#include "state/program_state.h"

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

void ScanLogForLoginSeconds() {
  // A session from text drop files has no CONFIG.RA record and its own ways to the login second.
  if (DoorSessionFrom == DoorSessionSource::kDropFiles) {
    TakeDropSessionLogin();
    return;
  }
  const std::uint8_t* record = CallContext.configRecord.data();
  // A length byte larger than its slot is cut to the slot.
  const std::size_t length =
      std::min<std::size_t>(record[ra::config::kLogPath.offset], ra::config::kLogPath.slot);
  const std::string path(reinterpret_cast<const char*>(record + ra::config::kLogPath.offset + 1), length);

  dos::FileView log;
  // A failed open shows at the first end-of-file test, with the open's error number.
  dos::CheckIo(log.Open(path), "Eof", path);

  // The user name is turned to upper case as the first line is read; a log without lines leaves it.
  const std::string upper = LogUpper(CallContext.userName.view());
  const MappedLogScan scan =
      FindLoginSecondsInMapping(log.bytes(), dos::HostPath(path), upper, DoorLoginTime.view());
  if (scan.hasFirstLine) CallContext.userName = upper;
  if (scan.found) CallContext.loginSeconds = scan.seconds;
  log.Close();
}
