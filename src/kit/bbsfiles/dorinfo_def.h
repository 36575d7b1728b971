// DORINFOx.DEF (x the node number; 13 lines, 12 from some writers), read for any session: a source of a
// drop-file session, and the line and the minutes of a RemoteAccess session. The lines the kit uses:
//
//   1 the BBS's name
//   4 COM port: COM0 a local login, COMn a caller on the line   5 line speed ("38400 BAUD,N,8,1")
//   7 caller's first name   8 last name: the name is both, and only one of them when the other is empty
//     or when both hold the same (one writer puts its user name on both lines)
//   9 location
//  10 graphics: 0 plain text, 1 ANSI, 2 ANSI too (AVATAR/0 to RemoteAccess, but ANSI to RBBS and to the
//     BBSes that write 2 for their ANSI callers; every AVATAR terminal speaks ANSI)
//  11 security level   12 minutes left
#pragma once

#include <string_view>

#include "kit/bbsfiles/drop_file_fields.h"

namespace kit {

inline constexpr std::size_t kDorinfoLines = 13;

DropFileFields ReadDorinfo(std::string_view text);

}  // namespace kit
