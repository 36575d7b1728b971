// What the parts of DoorStart share: where the session's files are, the caller's character set and
// socket as the command line and the files give them, and the end of a start that fails. DoorStart
// (door_start.cc) opens a RemoteAccess session (remote_access_start.cc) or one from the text drop files
// (drop_file_start.cc); a failure on either way ends in start_failure.cc.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/line/platform.h"
#include "kit/session/session.h"
#include "kit/terminal/terminal_type.h"

namespace kit {

// The failure texts; 254 is code page 437's small black square.
inline constexpr std::string_view kNoBbsSystem = " \xFE No BBS system detected, halting !";
inline constexpr std::string_view kIncompatibleVersion = " \xFE Incompatible Remote Access version";
inline constexpr std::string_view kNoExitInfo = "\xFE Error opening EXITINFO.BBS! (READ)";
inline constexpr std::string_view kNoLine = "Unable to initialize fossil driver!!";

// Where the session's files are: the node directory, and the one drop file the command line named.
struct SessionPlace {
  std::string nodeDirectory;
  std::string namedFile;  // --dropfile naming a file (not a directory), else empty
};

// --charset, else BKZOEMER_CHARSET (utf8 or utf-8 for UTF-8, anything else code page 437).
Charset CharsetSetting();
// The caller's socket in `request`: the one the command line hands over, else `fromDropFile` (DOOR32.SYS
// line 2), where it is a telnet connection of this process; marked as the drop file's when it is, so
// that the platform takes it only where standard input and output are no line.
void RequestSocket(LineRequest& request, std::optional<long> fromDropFile);

// CONFIG.RA's bytes where the session is a RemoteAccess one (a readable CONFIG.RA, and EXITINFO.BBS in
// the node directory), else nothing.
std::optional<std::vector<std::uint8_t>> RemoteAccessConfig(const SessionPlace& place);
// Opens it from that CONFIG.RA, EXITINFO.BBS and DORINFO1.DEF or DOOR32.SYS; the request for the line.
LineRequest OpenRemoteAccessSession(SessionInfo& session, std::span<const std::uint8_t> config);
// Opens a session from the text drop files; the request for the line.
LineRequest OpenDropFileSession(SessionInfo& session, const SessionPlace& place);

// Shows `message` on the local screen and tells the caller where a caller's line can be had, records it
// for the sysop (with `why`, what more the platform could say of it, and the node directory) in the
// system log, the BBS's log when it is known by now and on standard error, and ends the program with
// exit code 1.
[[noreturn]] void StartFailed(std::string_view message, std::string_view why = {});

}  // namespace kit
