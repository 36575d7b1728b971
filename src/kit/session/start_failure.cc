// A start that fails: the message on the local screen, to the caller where a caller's line can be had
// (who then has three seconds, or until a key, to read it before the BBS takes over and clears the
// screen), and for the sysop in the system log, the BBS's log and on standard error (failure_report.h).
#include <string>

#include "dos/dos_path.h"
#include "dos/host_path.h"
#include "dos/run_time_error.h"
#include "dos/standard_handles.h"
#include "dos/whole_file.h"
#include "kit/bbsfiles/door32_sys.h"
#include "kit/bbsfiles/drop_file_kinds.h"
#include "kit/session/door.h"
#include "kit/session/failure_report.h"
#include "kit/session/kit_state.h"
#include "kit/session/session_log.h"
#include "kit/session/session_start.h"

namespace kit {
namespace {

constexpr int kStartFailedExitCode = 1;
constexpr std::int64_t kFailureSendTimeout = 1'000'000;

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

// The line to the caller for a failure at start-up: the one the session would have had, as far as the
// command line and a DOOR32.SYS in the node directory tell it; never a local login.
LineRequest FailureLineRequest() {
  std::optional<long> door32Socket;
  std::string text;
  if (dos::ReadFileStart(dos::HostPathIn(gKit.session.nodeDirectory, "DOOR32.SYS"), kMaxTextDropFile, text))
    door32Socket = ReadDoor32Sys(text).socketHandle;
  LineRequest request;
  RequestSocket(request, door32Socket);
  request.telnet = gKit.options.telnet;
  request.connectTo = gKit.options.connectTo;
  return request;
}

// Sends `message` to the caller, in the caller's character set with CR LF; false where no caller's line
// can be had.
bool ShowTheCaller(std::string_view message) {
  Platform* platform = gKit.platform;
  if (platform == nullptr) return false;
  if (platform->Line() == nullptr && !platform->OpenLine(FailureLineRequest())) return false;
  CallerLine* line = platform->Line();
  if (line == nullptr) return false;
  const std::string text =
      (CharsetSetting() == Charset::kUtf8 ? FailureTextUtf8(message) : std::string(message)) + "\r\n";
  return line->Send(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), kFailureSendTimeout);
}

// Where the door looked for the session's files, for the sysop.
std::string NodeDirectoryForSysop() {
  return dos::AbsolutePath(gKit.session.nodeDirectory);
}

}  // namespace

[[noreturn]] void StartFailed(std::string_view message, std::string_view why) {
  DoorOutput(message);  // the kit's model of the local screen; the session is not open, so no checks run
  DoorGotoXY(1, gKit.cursorRow + 1);
  if (gKit.platform != nullptr) {
    if (LocalConsole* console = gKit.platform->Console()) {
      const std::string shown = FailureTextUtf8(message) + "\r\n";
      console->Show(reinterpret_cast<const std::uint8_t*>(shown.data()), shown.size());
    }
  }
  const bool shown = ShowTheCaller(message);
  std::string forSysop(message);
  if (!why.empty()) forSysop += " (" + std::string(why) + ")";
  const std::string standardError = StandardErrorLine(forSysop);
  dos::WriteStandardError(standardError);
  const std::string directory = NodeDirectoryForSysop();
  LogToSystem(directory.empty() ? forSysop : forSysop + "; node directory " + directory);
  LogToBbs(kLogError, message.substr(message.find_first_not_of(' ')));
  if (shown) HoldForTheCaller();
  throw dos::ProgramEnd{kStartFailedExitCode};
}

}  // namespace kit
