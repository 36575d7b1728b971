// DOOR.SYS: 52 lines (the first form has 31; files shorter or longer than either are met, so only the
// lines that are there are read). The lines the kit uses:
//
//   1 COM port: COM0 or COM0: a local login, COMn or COMn: a caller on the line
//   2 line speed        4 node
//  10 caller's name (36, the alias, when 10 is empty)
//  11 location          12 home phone    13 data phone (taken when it looks like a phone number, else 12)
//  15 security level    16 times called
//  18 seconds left      19 minutes left (the smaller of the two counts: one writer caps 18 at 32767,
//                                        another writes 999 in 19 whatever the caller has)
//  20 graphics: GR ANSI, RIP ANSI (RIP terminals speak ANSI), NG and 7E plain text
//  44 time of this call, hh:mm; with 45 (time of the last call) both 00:00 it means nothing
#pragma once

#include <string_view>

#include "kit/bbsfiles/drop_file_fields.h"

namespace kit {

inline constexpr std::size_t kDoorSysLines = 52;

DropFileFields ReadDoorSys(std::string_view text);

}  // namespace kit
