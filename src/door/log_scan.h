// The search of the BBS's log for the caller's login line, to learn the second of the login.
#pragma once

#include <string>
#include <string_view>

// The login seconds found in `log` (the file's bytes) for the upper-cased user name and the login time
// "HH:MM": the text at positions p + 6 and p + 7 of the last line, before the first character 26, that
// holds both and has the login time at a position p from 1 to 20 (the last such p). `found` tells
// whether any line matched; when none did, the result is empty.
std::string FindLoginSeconds(std::string_view log, std::string_view upperUserName, std::string_view loginTime,
                             bool& found);

// Opens the log named by the configuration record, scans it and sets CallContext's login seconds text.
// A failed open ends the program with the open's run-time error number.
void ScanLogForLoginSeconds();
