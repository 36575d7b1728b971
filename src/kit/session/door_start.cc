// DoorStart: opens the session from the BBS's drop files, in one of two ways: a RemoteAccess session
// where the node directory holds EXITINFO.BBS and CONFIG.RA is found (remote_access_start.cc), else a
// session from the text drop files (drop_file_start.cc). File names are found without regard to case.
//
// The caller's line is standard input and output unless a telnet socket that is open in this process
// is handed over (--socket; or DOOR32.SYS line 2, where standard input and output are no line), or the
// command line asks for a connection to the BBS (--connect). Opening the line and the terminals is the
// platform's business; drawing is the renderers'. A start that fails ends in start_failure.cc.
#include <string>

#include "dos/dos_path.h"
#include "dos/environment.h"
#include "dos/host_path.h"
#include "kit/line/socket_handle.h"
#include "kit/session/door.h"
#include "kit/session/kit_internal.h"
#include "kit/session/kit_state.h"
#include "kit/session/session_limits.h"
#include "kit/session/session_start.h"

using kit::gKit;

namespace kit {

Charset CharsetSetting() {
  if (gKit.options.charset) return *gKit.options.charset;
  const std::string& variable = gKit.options.names.charsetVariable;
  if (variable.empty()) return Charset::kCp437;
  return CharsetOfName(dos::GetEnv(variable)).value_or(Charset::kCp437);
}

void RequestSocket(LineRequest& request, std::optional<long> fromDropFile) {
  const bool fromCommandLine = gKit.options.socketHandle >= 0;
  const long handle = fromCommandLine ? gKit.options.socketHandle : fromDropFile.value_or(-1);
  request.socketHandle = IsTelnetConnection(handle) ? handle : -1;
  request.socketFromDropFile = request.socketHandle >= 0 && !fromCommandLine;
}

namespace {

// What the command line adds to the request: how much telnet to speak, a connection to make (its socket
// both ways of opening take already, through RequestSocket). A caller on a socket or a connection is on
// the line, whatever the files say.
void ApplyCommandLine(SessionInfo& session, LineRequest& request) {
  request.telnet = gKit.options.telnet;
  request.connectTo = gKit.options.connectTo;
  if (request.socketHandle >= 0 || !request.connectTo.empty()) {
    request.localLogin = false;
    session.localLogin = false;
  }
}

SessionPlace PlaceOfSession() {
  const DoorSessionOptions& options = gKit.options;
  SessionPlace place;
  place.nodeDirectory = options.nodeDirectory.empty() ? std::string(".") : options.nodeDirectory;
  if (options.dropFile.empty()) return place;
  const std::string path = dos::HostPath(options.dropFile);
  if (dos::IsDirectory(path)) {
    place.nodeDirectory = path;
    return place;
  }
  place.namedFile = path;
  place.nodeDirectory = dos::DirectoryPart(path);
  return place;
}

// The line and the terminals, and a renderer for each.
void OpenLineAndTerminals(const SessionInfo& session, const LineRequest& request) {
  Platform* platform = gKit.platform;
  if (platform == nullptr) StartFailed(kNoLine);
  // What the platform can say of a line it could not open (a refused connection) goes to the sysop with
  // the message.
  if (!platform->OpenLine(request)) StartFailed(kNoLine, platform->LineError());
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
  const SessionPlace place = PlaceOfSession();
  session.nodeDirectory = place.nodeDirectory;
  LineRequest request;
  if (const auto config = RemoteAccessConfig(place)) {
    request = OpenRemoteAccessSession(session, *config);
  } else {
    request = OpenDropFileSession(session, place);
  }
  ApplyCommandLine(session, request);
  OpenLineAndTerminals(session, request);
  StartSessionLimits();
  gKit.started = true;
}
