// DOOR32.SYS (11 lines), read for any session: the only drop file of some BBSes, and beside EXITINFO.BBS
// the line and the minutes of a RemoteAccess session where no DORINFO1.DEF is there. The lines:
//
//   1 comm type: 0 local, 1 serial, 2 telnet, given as written: what it tells of the caller is the
//     session's rule (one BBS writes 0 for every door on standard input and output, another for every
//     caller on Linux).
//   2 the caller's socket (with comm type 2)   3 line speed
//   4 the BBS software: WWIV writes line 9 in seconds
//   6 real name (7, the alias, when 6 is empty)   8 security level
//   9 minutes left (seconds after WWIV)
//  10 emulation: 0 plain, 1 ANSI, 2 AVATAR/0, 3 (RIP) and 4 (Maximus) ANSI
//  11 node
#pragma once

#include <string_view>

#include "kit/bbsfiles/drop_file_fields.h"

namespace kit {

inline constexpr std::size_t kDoor32SysLines = 11;

DropFileFields ReadDoor32Sys(std::string_view text);

}  // namespace kit
