// The search of the BBS's log for the caller's login line, to learn the second of the login (the login
// time in EXITINFO.BBS has hours and minutes only). Knows the line rule of the log; leaves the login
// time and the caller's name to the door kit and the log's path to the CONFIG.RA record.
#pragma once

#include <string>
#include <string_view>

// The login seconds found in `log` (the file's bytes) for the upper-cased user name and the login time
// "HH:MM". The log is read as a DOS text file up to its first character 26: a line ends at CR, CR LF or
// LF and counts with its first 75 characters. A line matches when its upper-cased form (letters a to z
// only) holds the user name and has the login time at a position p from 1 to 20; it gives the
// characters at positions p + 6 and p + 7 (fewer when the line ends sooner). The last matching line
// wins, and within it the last p. `found` tells whether any line matched; when none did, the result is
// empty. An empty user name or login time matches nothing.
std::string FindLoginSeconds(std::string_view log, std::string_view upperUserName, std::string_view loginTime,
                             bool& found);

// The same scan of a log mapped into memory (dos::FileView) that another program may cut short while it
// is read, as a BBS does when it truncates or rotates its log in place. A read of a page that has gone
// ends the log there; the scan is then done again on what is left, as far as the file's size at
// `hostPath` now says (bytes past a file's end within its last page read as zeros). What it gives is
// FindLoginSeconds on the log as it then ends, and whether that log has a first line (it is not empty
// and does not start with character 26).
struct MappedLogScan {
  bool hasFirstLine = false;
  bool found = false;
  std::string seconds;
  bool cutShort = false;  // the log was cut short during the scan
};
MappedLogScan FindLoginSecondsInMapping(std::string_view mapped, const std::string& hostPath,
                                        std::string_view upperUserName, std::string_view loginTime);
