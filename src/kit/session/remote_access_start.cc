// A RemoteAccess session: the caller's record from EXITINFO.BBS, the BBS's name and log from CONFIG.RA
// (in the node directory, else in the directory named by the environment variable RA), the line and the
// minutes from DORINFO1.DEF or DOOR32.SYS. EXITINFO.BBS is written back at the end, and the kit records
// its ends in the BBS's log.
#include <sys/stat.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dos/dos_path.h"
#include "dos/environment.h"
#include "kit/bbsfiles/drop_file_names.h"
#include "kit/bbsfiles/drop_files.h"
#include "kit/session/door.h"
#include "kit/session/kit_state.h"
#include "kit/session/session_start.h"

namespace kit {
namespace {

bool ReadConfigRa(const std::string& nodeDirectory, std::vector<std::uint8_t>& config) {
  if (ReadWholeFile(DropFilePath(nodeDirectory, "CONFIG.RA"), config)) return true;
  const std::string raDirectory = dos::GetEnv("RA");
  if (raDirectory.empty()) return false;
  return ReadWholeFile(dos::HostPath(raDirectory + "\\CONFIG.RA"), config);
}

bool ReadTextFile(const std::string& nodeDirectory, std::string_view name, std::string& text) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(DropFilePath(nodeDirectory, name), bytes)) return false;
  text.assign(bytes.begin(), bytes.end());
  return true;
}

// CONFIG.RA: the BBS's name, the log, and a version the kit can read.
void ReadBbsConfiguration(SessionInfo& session, std::span<const std::uint8_t> config) {
  const ConfigRaFields fields = ParseConfigRa(config);
  if (!fields.logPath.empty()) session.bbsLogPath = dos::HostPath(fields.logPath);
  if (fields.version < kLowestRaVersion) StartFailed(kIncompatibleVersion);
  DoorSystemName = fields.systemName;
}

// EXITINFO.BBS: the caller's user record.
ExitInfoFields ReadExitInfo(SessionInfo& session) {
  session.exitInfoPath = DropFilePath(session.nodeDirectory, "EXITINFO.BBS");
  if (!ReadWholeFile(session.exitInfoPath, session.exitInfoFile)) {
    session.exitInfoPath.clear();  // nothing to write back
    StartFailed(kNoExitInfo);
  }
  session.exitInfo = ExitInfoRecord(session.exitInfoFile);
  const ExitInfoFields fields = ParseExitInfo(session.exitInfo);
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
LineRequest ReadConnection(SessionInfo& session, const ExitInfoFields& exitInfo) {
  std::string text;
  const bool haveDorinfo = ReadTextFile(session.nodeDirectory, "DORINFO1.DEF", text);
  const DorinfoFields dorinfo = haveDorinfo ? ParseDorinfo(text) : DorinfoFields{};
  const bool haveDoor32 = ReadTextFile(session.nodeDirectory, "DOOR32.SYS", text);
  const Door32Fields door32 = haveDoor32 ? ParseDoor32(text) : Door32Fields{};
  if (haveDorinfo) {
    session.localLogin = dorinfo.LocalLogin();
  } else if (haveDoor32 && door32.commType >= 0) {
    session.localLogin = door32.commType == 0;
  } else {
    session.localLogin = exitInfo.lineSpeed == 0;
  }
  if (haveDorinfo && dorinfo.minutesLeft >= 0) {
    session.minutesAtStart = dorinfo.minutesLeft;
  } else if (haveDoor32 && door32.minutesLeft >= 0) {
    session.minutesAtStart = door32.minutesLeft;
  } else {
    session.minutesAtStart = exitInfo.timeLimit;
  }
  if (session.localLogin) {
    session.lineSpeed = 0;
  } else if (exitInfo.lineSpeed != 0) {
    session.lineSpeed = exitInfo.lineSpeed;
  } else if (dorinfo.baud > 0) {
    session.lineSpeed = dorinfo.baud;
  } else {
    session.lineSpeed = door32.baud > 0 ? door32.baud : 0;
  }
  LineRequest request;
  request.localLogin = session.localLogin;
  RequestSocket(request,
                haveDoor32 && door32.commType == 2 ? std::optional<long>(door32.handle) : std::nullopt);
  return request;
}

}  // namespace

// A RemoteAccess session: a readable CONFIG.RA, and EXITINFO.BBS in the node directory (whatever it
// is: reading it tells). Without EXITINFO.BBS it is one still where no text drop file is there either,
// so that such a start fails as a RemoteAccess start does.
std::optional<std::vector<std::uint8_t>> RemoteAccessConfig(const SessionPlace& place) {
  std::vector<std::uint8_t> config;
  if (!place.namedFile.empty() || !ReadConfigRa(place.nodeDirectory, config)) return std::nullopt;
  struct stat st {};
  if (stat(DropFilePath(place.nodeDirectory, "EXITINFO.BBS").c_str(), &st) == 0 ||
      FindDropFiles(place.nodeDirectory).empty()) {
    return config;
  }
  return std::nullopt;
}

LineRequest OpenRemoteAccessSession(SessionInfo& session, std::span<const std::uint8_t> config) {
  ReadBbsConfiguration(session, config);
  const ExitInfoFields exitInfo = ReadExitInfo(session);
  return ReadConnection(session, exitInfo);
}

}  // namespace kit
