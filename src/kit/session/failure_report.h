// How a failure (a start that fails, a run-time error) reaches those who must read it, once each.
//
// The caller is shown a short text on the door's screen and is given three seconds to read it before
// the BBS takes over and clears the screen. The sysop finds the whole text, host paths and all, in the
// system log (syslog, identity "bkzoemer") and, in a RemoteAccess session, in the BBS's log. Standard
// error gets one line of plain ASCII that names files without their host directories: BBSes wire it
// in every way, to their log, to a pipe they show the caller, or to the caller's own terminal, where
// it is left out, since the caller has read the failure there once already.
#pragma once

#include <string>
#include <string_view>

namespace kit {

// Holds a failure shown on the caller's line for three seconds, or until a key (the caller's, or one on
// the local keyboard), the caller's hang-up or a signal, whichever is first. Returns at once where there is
// no line or the carrier is lost.
void HoldForTheCaller();

// `text` (a failure's whole text) for the system log, where it is one line of text: without code page
// 437's black squares and the blanks around them.
void LogToSystem(std::string_view text);

// The line for standard error: "bkzoemer: " and `text` in plain ASCII (without the black squares, any
// other byte outside ASCII as '?'), ending in a line feed; empty where standard error is on the door's
// screen.
std::string StandardErrorLine(std::string_view text);

}  // namespace kit
