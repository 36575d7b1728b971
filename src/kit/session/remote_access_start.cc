// A RemoteAccess session: the caller's record from EXITINFO.BBS, the BBS's name and log from CONFIG.RA
// (in the node directory, else in the directory named by the environment variable RA), the line and the
// minutes from DORINFO1.DEF or DOOR32.SYS. EXITINFO.BBS is written back at the end, and the kit records
// its ends in the BBS's log.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dos/dos_path.h"
#include "dos/environment.h"
#include "dos/host_path.h"
#include "dos/whole_file.h"
#include "kit/bbsfiles/config_ra.h"
#include "kit/bbsfiles/door32_sys.h"
#include "kit/bbsfiles/dorinfo_def.h"
#include "kit/bbsfiles/drop_file_kinds.h"
#include "kit/bbsfiles/exitinfo.h"
#include "kit/session/door.h"
#include "kit/session/kit_state.h"
#include "kit/session/session_start.h"

namespace kit {
namespace {

constexpr std::size_t kMaxRecordFile = 16 * 1024 * 1024;  // far beyond any real CONFIG.RA or EXITINFO.BBS

bool ReadRecordFile(const std::string& hostPath, std::vector<std::uint8_t>& bytes) {
  return dos::ReadWholeFile(hostPath, kMaxRecordFile, bytes);
}

bool LoadConfigRa(const std::string& nodeDirectory, std::vector<std::uint8_t>& config) {
  if (ReadRecordFile(dos::HostPathIn(nodeDirectory, "CONFIG.RA"), config)) return true;
  const std::string raDirectory = dos::GetEnv("RA");
  if (raDirectory.empty()) return false;
  return ReadRecordFile(dos::HostPath(raDirectory + "\\CONFIG.RA"), config);
}

// A text drop file of the node directory read as a drop file of `kind`; nothing when it is not there.
std::optional<DropFileFields> ReadNodeFile(const std::string& nodeDirectory, DropFileKind kind,
                                           std::string_view name) {
  std::string text;
  if (!dos::ReadFileStart(dos::HostPathIn(nodeDirectory, name), kMaxTextDropFile, text)) return std::nullopt;
  return FormatOf(kind).read(text);
}

// CONFIG.RA: the BBS's name, the log, and a version the kit can read.
void TakeBbsConfiguration(SessionInfo& session, std::span<const std::uint8_t> config) {
  const ConfigRaFields fields = ReadConfigRa(config);
  if (!fields.logPath.empty()) session.bbsLogPath = dos::HostPath(fields.logPath);
  if (fields.version < kLowestRaVersion) StartFailed(kIncompatibleVersion);
  DoorSystemName = fields.systemName;
}

// EXITINFO.BBS: the caller's user record.
ExitInfoFields TakeExitInfo(SessionInfo& session) {
  session.exitInfoPath = dos::HostPathIn(session.nodeDirectory, "EXITINFO.BBS");
  if (!ReadRecordFile(session.exitInfoPath, session.exitInfoFile)) {
    session.exitInfoPath.clear();  // nothing to write back
    StartFailed(kNoExitInfo);
  }
  session.exitInfo = ExitInfoRecord(session.exitInfoFile);
  const ExitInfoFields fields = ReadExitInfo(session.exitInfo);
  DoorUserName = fields.userName;
  DoorUserLocation = fields.location;
  DoorDataPhone = fields.dataPhone;
  DoorTimesCalled = fields.timesCalled;
  DoorLoginTime = fields.loginTime;
  session.securityLevel = fields.securityLevel;
  session.terminal = fields.terminal;
  session.charset = CharsetSetting();
  return fields;
}

// How the caller came in, and for how long: DORINFO1.DEF, else DOOR32.SYS (Linux BBSes often write only
// that one), else EXITINFO.BBS, whose line speed is 0 in a local login. Returns the request for the line.
//
// The RemoteAccess session's rules for these files: COM0 on DORINFO1.DEF line 4 is a local login and
// anything else a caller on the line; where only DOOR32.SYS is there, comm type 0 on its line 1 is a
// local login (a RemoteAccess-style BBS writes it so; the drop-file session does not trust that line).
LineRequest ReadConnection(SessionInfo& session, const ExitInfoFields& exitInfo) {
  const std::optional<DropFileFields> dorinfo =
      ReadNodeFile(session.nodeDirectory, DropFileKind::kDorinfo, "DORINFO1.DEF");
  const std::optional<DropFileFields> door32 =
      ReadNodeFile(session.nodeDirectory, DropFileKind::kDoor32Sys, "DOOR32.SYS");
  if (dorinfo) {
    session.localLogin = dorinfo->localLogin.value_or(false);
  } else if (door32 && door32->commType) {
    session.localLogin = *door32->commType == 0;
  } else {
    session.localLogin = exitInfo.lineSpeed == 0;
  }
  if (dorinfo && dorinfo->minutesLeft) {
    session.minutesAtStart = *dorinfo->minutesLeft;
  } else if (door32 && door32->minutesLeft) {
    session.minutesAtStart = *door32->minutesLeft;
  } else {
    session.minutesAtStart = exitInfo.timeLimit;
  }
  const long dorinfoSpeed = dorinfo ? dorinfo->lineSpeed.value_or(0) : 0;
  const long door32Speed = door32 ? door32->lineSpeed.value_or(0) : 0;
  if (session.localLogin) {
    session.lineSpeed = 0;
  } else if (exitInfo.lineSpeed != 0) {
    session.lineSpeed = exitInfo.lineSpeed;
  } else {
    session.lineSpeed = dorinfoSpeed > 0 ? dorinfoSpeed : door32Speed;
  }
  LineRequest request;
  request.localLogin = session.localLogin;
  RequestSocket(request, door32 ? door32->socketHandle : std::nullopt);
  return request;
}

}  // namespace

// A RemoteAccess session: a readable CONFIG.RA, and EXITINFO.BBS in the node directory (whatever it
// is: reading it tells). Without EXITINFO.BBS it is one still where no text drop file is there either,
// so that such a start fails as a RemoteAccess start does.
std::optional<std::vector<std::uint8_t>> RemoteAccessConfig(const SessionPlace& place) {
  std::vector<std::uint8_t> config;
  if (!place.namedFile.empty() || !LoadConfigRa(place.nodeDirectory, config)) return std::nullopt;
  if (dos::PathExists(dos::HostPathIn(place.nodeDirectory, "EXITINFO.BBS")) ||
      FindDropFiles(place.nodeDirectory).empty()) {
    return config;
  }
  return std::nullopt;
}

LineRequest OpenRemoteAccessSession(SessionInfo& session, std::span<const std::uint8_t> config) {
  TakeBbsConfiguration(session, config);
  const ExitInfoFields exitInfo = TakeExitInfo(session);
  return ReadConnection(session, exitInfo);
}

}  // namespace kit
