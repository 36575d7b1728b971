// The kit's own records in the BBS's log file (the path from CONFIG.RA offset 1410).
//
// A record is one RemoteAccess-style line, "! 05 Mar 14:05:37 TAG  text" (TAG the program's four
// characters, as "BKZM") and the DOS line end CR LF,
// appended with a single write to the end of the file (dos::AppendToFile), so that the lines of several
// nodes writing at once never interleave. The log is never created by the door, and a log that cannot
// be written is passed over: the door ends cleanly without it.
#pragma once

#include <string>
#include <string_view>

#include "dos/clock.h"

namespace kit {

inline constexpr char kLogError = '!';  // errors: run-time errors, files that could not be written
inline constexpr char kLogInfo = '+';   // how a session ended

std::string BbsLogRecord(char mark, const dos::DateTime& when, std::string_view tag, std::string_view text);
// Appends `record` to the file at `hostPath`. False when the file cannot be opened or written whole.
bool AppendLogRecord(const std::string& hostPath, std::string_view record);

}  // namespace kit
