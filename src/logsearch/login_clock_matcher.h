// The caller's whole login time from a BBS's log, for a session whose drop files give none (Talisman,
// Envy and Magicka write 00:00): the log's lines are read by the rule of the login-second scan
// (log_scan.h), except that the time is not known beforehand, so any time stamp HH:MM:SS (hours 00 to
// 23, minutes and seconds 00 to 59) starting at a position from 1 to 20 counts. Envy's
// "2024-05-01 14:05:37 [812]  INFO: Rir logged in!" holds one at position 12.
#pragma once

#include <string>
#include <string_view>

struct LoginClockScan {
  bool found = false;
  std::string time;     // "HH:MM"
  std::string seconds;  // "SS"
};

// The login in `log` (the file's bytes, a DOS text file up to its first character 26; a line ends at
// CR, CR LF or LF and counts with its first 75 characters): the last line whose upper-cased form
// (letters a to z only) holds `upperUserName` (not empty) and a time stamp at a position p from 1 to
// 20 gives it, and within it the last such p.
LoginClockScan FindLoginClock(std::string_view log, std::string_view upperUserName);

// The same on a log mapped into memory that another program may cut short while it is read: the scan
// is then done again on what is left (as FindLoginSecondsInMapping does).
LoginClockScan FindLoginClockInMapping(std::string_view mapped, const std::string& hostPath,
                                       std::string_view upperUserName);
