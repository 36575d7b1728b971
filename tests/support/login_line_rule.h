// The rule that finds the caller's login line in the BBS's log, read literally, one line at a time:
// the reference that the door's fast scan is compared with (in the tests and in the benchmark).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace test {

// `text` with a to z made upper case, every other byte as it was.
std::string UpperAZ(std::string text);

// The lines of a log as the login rules read them, one at a time from the start: up to the first
// character 26, each ended by CR, CR LF or LF (a last line without one counts), cut to its first 75
// characters and upper-cased (UpperAZ).
std::vector<std::string> LogLinesAsRead(std::string_view log);

// Judges one line, already cut to its first 75 characters and upper-cased: it matches when the
// upper-cased name (not empty) and the login time (not empty) both occur in it and the login time
// stands at a position p from 1 to 20; `seconds` then gets the (up to two) characters from p + 6 of
// the last such p. False, and `seconds` untouched, when it does not match.
bool MatchLoginLine(const std::string& line, const std::string& upperName, const std::string& loginTime,
                    std::string& seconds);

}  // namespace test
