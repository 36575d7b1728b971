// CHAIN.TXT (WWIV's; 30 to 37 lines). The lines the kit uses:
//
//   2 alias             3 real name (the name; 2 when 3 is empty)
//  11 security level   14 ANSI: 1 ANSI, 0 plain text
//  15 remote: 1 a caller on the line, 0 a local login (the one field of WWIV's files that tells them apart)
//  16 seconds left, written like "    3600.00"
//  20 line speed ("KB" in a local login)   22 the BBS's name
//  24 the login, in seconds after midnight; 25 the seconds online so far. Both 0 means no login time
//     (older Synchronet versions write that).
#pragma once

#include <string_view>

#include "kit/bbsfiles/drop_file_fields.h"

namespace kit {

inline constexpr std::size_t kChainTxtLines = 37;

DropFileFields ReadChainTxt(std::string_view text);

}  // namespace kit
