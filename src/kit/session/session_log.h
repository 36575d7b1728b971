// The kit's records of this session in the BBS's log (kit/bbsfiles/bbs_log.h gives their form).
#pragma once

#include <string_view>

#include "kit/bbsfiles/bbs_log.h"

namespace kit {

// Appends a record at the current time to the BBS's log of this session, when it has one.
void LogToBbs(char mark, std::string_view text);

}  // namespace kit
