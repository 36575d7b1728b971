// What the kit knows of the BBS session: read from the drop files by DoorStart, used by the status line,
// the limits and the end-of-program handling. Reset with the rest of the kit (kit::ResetKit).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/bbsfiles/exitinfo.h"
#include "kit/terminal/terminal_type.h"

namespace kit {

struct SessionInfo {
  std::string nodeDirectory;               // host path of the node's directory
  std::string exitInfoPath;                // host path of EXITINFO.BBS as found; empty: nothing to write back
  std::vector<std::uint8_t> exitInfoFile;  // the whole file as read (it may be longer than the record)
  std::array<std::uint8_t, kExitInfoSize> exitInfo{};  // its first 2363 bytes, zero-filled
  std::string bbsLogPath;  // host path of the BBS's log (CONFIG.RA offset 1410) to record in, or empty
  bool localLogin = false;
  long lineSpeed = 0;  // bits per second, 0 in a local login
  int securityLevel = 0;
  int minutesAtStart = 0;  // DORINFO1.DEF line 12, or what the drop files give
  TerminalType terminal = TerminalType::kPlain;
  Charset charset = Charset::kCp437;
  bool endHandled = false;  // the end-of-program handling has run
};

}  // namespace kit
