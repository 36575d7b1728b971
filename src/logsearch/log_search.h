// The search of a BBS's log for a caller's login line: the second of the login for a caller whose login
// time is known to the minute, or the whole login time where nothing else gives it. Knows the line rule
// of the log and how to read it; leaves where the log, the caller's name and the login time come from
// to its callers.
//
// The log is read as a DOS text file up to its first character 26, to the end it has at the moment it
// is read (another program may cut it short meanwhile: it then ends where it was cut). A line ends at
// CR, CR LF or LF and counts with its first 75 characters; it is matched in upper case, which changes
// only the letters a to z. The last matching line wins, and within it the last matching position. The
// log is opened read-only and never written.
#pragma once

#include <string>
#include <string_view>

namespace logsearch {

// `text` with the letters a to z made A to Z and every other byte as it is: the upper case of the
// search, for the caller's name.
std::string UpperCase(std::string_view text);

struct LoginSeconds {
  int error = 0;              // the DOS error number of a failed open or read (2: no such file), else 0
  bool hasFirstLine = false;  // the log is not empty and does not start with character 26
  bool found = false;         // a line matched
  std::string seconds;        // what it gives: at most two characters, as they stand
};

// The login seconds in the log at `hostPath` for `userName` (any case) and the login time "HH:MM": a
// line matches when it holds the user name and has the login time at a position p from 1 to 20; it
// gives the characters at positions p + 6 and p + 7 (fewer when the line ends sooner; p + 5 is not
// looked at). A login time of fewer than five characters matches only at a line's end. An empty user
// name or login time matches nothing.
LoginSeconds FindLoginSeconds(const std::string& hostPath, std::string_view userName,
                              std::string_view loginTime);

struct LoginClock {
  int error = 0;  // as above
  bool found = false;
  std::string time;     // "HH:MM"
  std::string seconds;  // "SS"
};

// The whole login time in the log at `hostPath` for `userName` (any case, not empty): the time is not
// known beforehand, so any time stamp HH:MM:SS (hours 00 to 23, minutes and seconds 00 to 59) starting
// at a position from 1 to 20 of a line that holds the name counts. Envy's "2024-05-01 14:05:37 [812]
// INFO: Rir logged in!" holds one at position 12.
LoginClock FindLoginClock(const std::string& hostPath, std::string_view userName);

}  // namespace logsearch
