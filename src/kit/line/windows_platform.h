// The real machine on Windows: the caller on the socket the BBS hands over (its handle on the command
// line, or on DOOR32.SYS line 2 with comm type 2) or on a connection to the BBS's door server, the
// sysop's console in a local login, and the console's events that end a session.
//
// - A local login has no caller's line; the local console is the console of standard input and
//   output, where there is one (a door started without a console keeps the local screen in memory).
// - A remote caller is on a socket: one inherited from the BBS (Synchronet's %h, Mystic's and WWIV's
//   handle), with the telnet layer over it, or the door's own connection (--connect). Windows BBSes hand
//   their doors no other line: standard input and output never carry a caller here, and there is no
//   local console in a remote session (the local screen is kept in memory), as on Linux.
// The waits are select on the socket, in slices short enough to see a console event at once, or
// WaitForMultipleObjects on the console and the event that the console handler sets. The system log is
// the Windows event log (the Application log, the program's name as its source).
#pragma once

#include <memory>

#include "dos/clock.h"
#include "kit/line/platform.h"

namespace kit {

// Which handles stand for standard input, output and error (tests give a console of their own), and
// the clock of the waits; nullptr takes the process's standard handles and the system clock.
struct WindowsHandles {
  void* input = nullptr;
  void* output = nullptr;
  void* error = nullptr;
  dos::Clock* clock = nullptr;
};

std::unique_ptr<Platform> MakeWindowsPlatform();
std::unique_ptr<Platform> MakeWindowsPlatform(WindowsHandles handles);

}  // namespace kit
