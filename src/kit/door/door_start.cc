// DoorStart: opens the session from the BBS's drop files.
//
// CONFIG.RA is looked for in the node directory, else in the directory named by the environment
// variable RA; EXITINFO.BBS, DORINFO1.DEF and DOOR32.SYS in the node directory, their names without
// regard to case. The caller's line is standard input and output unless DOOR32.SYS hands over a telnet
// socket that is open in this process. Opening the line and the terminals is the platform's business;
// drawing is the renderers'.
//
// The setting BKZOEMER_CHARSET=utf8 (or utf-8) makes the kit send UTF-8 to the caller instead of code
// page 437, for telnet clients that want it.
#include <unistd.h>

#include <cerrno>
#include <string>

#include "dos/dos_path.h"
#include "dos/environment.h"
#include "dos/run_time_error.h"
#include "kit/bbsfiles/drop_files.h"
#include "kit/door/door.h"
#include "kit/door/kit_internal.h"
#include "kit/door/kit_state.h"
#include "kit/door/session_log.h"
#include "kit/line/posix_fd_line.h"

using kit::gKit;

namespace kit {
namespace {

constexpr int kStartFailedExitCode = 1;

// The failure texts; 254 is code page 437's small black square.
constexpr std::string_view kNoBbsSystem = " \xFE No BBS system detected, halting !";
constexpr std::string_view kIncompatibleVersion = " \xFE Incompatible Remote Access version";
constexpr std::string_view kNoExitInfo = "\xFE Error opening EXITINFO.BBS! (READ)";
constexpr std::string_view kNoLine = "Unable to initialize fossil driver!!";

// The failure texts hold ASCII and the black square only.
std::string FailureTextUtf8(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == 0xFE) {
      out += "\u25A0";
    } else {
      out += c < 0x80 ? static_cast<char>(c) : '?';
    }
  }
  return out;
}

void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Shows `message` on the local screen and on standard error, records it in the BBS's log when the log
// is known by now, and ends the program.
[[noreturn]] void StartFailed(std::string_view message) {
  DoorOutput(message);  // the kit's model of the local screen; the session is not open, so no checks run
  DoorGotoXY(1, gKit.cursorRow + 1);
  const std::string utf8 = FailureTextUtf8(message) + "\n";
  if (gKit.platform != nullptr) {
    if (LocalConsole* console = gKit.platform->Console()) {
      const std::string shown = FailureTextUtf8(message) + "\r\n";
      console->Show(reinterpret_cast<const std::uint8_t*>(shown.data()), shown.size());
    }
  }
  WriteAll(STDERR_FILENO, utf8);
  LogToBbs(kLogError, message.substr(message.find_first_not_of(' ')));
  throw dos::ProgramEnd{kStartFailedExitCode};
}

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

Charset CharsetSetting() {
  if (gKit.options.charset) return *gKit.options.charset;
  std::string value = dos::GetEnv("BKZOEMER_CHARSET");
  for (char& c : value) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return value == "utf8" || value == "utf-8" ? Charset::kUtf8 : Charset::kCp437;
}

// CONFIG.RA: the BBS's name, the log, and a version the kit can read.
void ReadBbsConfiguration(SessionInfo& session) {
  std::vector<std::uint8_t> config;
  if (!ReadConfigRa(session.nodeDirectory, config)) StartFailed(kNoBbsSystem);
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
  const long handle = gKit.options.socketHandle >= 0
                          ? gKit.options.socketHandle
                          : (haveDoor32 && door32.commType == 2 ? door32.handle : -1);
  if (IsTelnetConnection(handle)) request.socketHandle = handle;
  request.telnet = gKit.options.telnet;
  request.connectTo = gKit.options.connectTo;
  return request;
}

// The line and the terminals, and a renderer for each.
void OpenLineAndTerminals(const SessionInfo& session, const LineRequest& request) {
  Platform* platform = gKit.platform;
  if (platform == nullptr || !platform->OpenLine(request)) StartFailed(kNoLine);
  if (platform->Line() != nullptr) {
    const auto& make = gKit.options.callerRenderer;
    gKit.callerRenderer =
        make ? make(session.terminal, session.charset) : MakeLineRenderer(session.terminal, session.charset);
  }
  if (LocalConsole* console = platform->Console()) {
    gKit.localRenderer = MakeLocalRenderer();
    const std::string_view setup = LocalTerminalSetup();
    if (!setup.empty()) console->Show(reinterpret_cast<const std::uint8_t*>(setup.data()), setup.size());
  }
}

}  // namespace
}  // namespace kit

void DoorStart() {
  using namespace kit;
  SessionInfo& session = gKit.session;
  session.nodeDirectory = gKit.options.nodeDirectory.empty() ? std::string(".") : gKit.options.nodeDirectory;
  ReadBbsConfiguration(session);
  const ExitInfoFields exitInfo = ReadExitInfo(session);
  const LineRequest request = ReadConnection(session, exitInfo);
  OpenLineAndTerminals(session, request);
  StartSessionLimits();
  gKit.started = true;
}
