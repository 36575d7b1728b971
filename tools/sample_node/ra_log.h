// A RemoteAccess-style BBS log: a day's heading and time-stamped lines with CR LF ends,
// "+ 05 Mar 14:05:37 RA   Rir de Zezez (Amsterdam) logged in, node 1", the time at column 10 as the
// door's log scan expects it (within the first 20 characters).
#pragma once

#include <ctime>
#include <string>

namespace samplenode {

// One line for the local time `t`: the mark ('+' for events, ':' for details), the date, the time,
// "RA", and the text.
std::string LogLine(char mark, std::time_t t, const std::string& text);

// The day's heading that the BBS writes when it starts a node: "----------  Thu 05 Mar 1998, ...".
std::string LogHeading(std::time_t t);

// A short log: an earlier caller's visit, the line coming up, and the caller's login line at `login`.
std::string SampleLog(std::time_t login, const std::string& name, const std::string& location, bool local);

}  // namespace samplenode
