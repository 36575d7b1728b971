// The real machine: the caller on standard input and output or on an inherited telnet socket, the local
// terminal, ppoll() for the waits, and the signals that end a session.
//
// - A local login has no caller's line; the local console is the terminal on standard input and output.
// - A remote caller on standard input and output: the line is descriptor 0 (read) and 1 (write); there
//   is no local console (the local screen is kept in memory only).
// - A telnet socket that is open in this process, handed over with --socket: the line is that socket,
//   with the telnet layer over it. One named only in DOOR32.SYS is the line only where standard input
//   and output are no line themselves: a terminal, a pipe or a socket is one; closed (and so opened on
//   /dev/null at start), /dev/null and a regular file are none.
// A terminal on standard input or output is made raw while the door runs; Restore puts back every mode
// and flag that OpenLine changed, and the signal dispositions. The system log is syslog(3).
#pragma once

#include <memory>

#include "dos/clock.h"
#include "kit/line/platform.h"

namespace kit {

// Which descriptors stand for standard input, output and error (tests give a pty or a socket pair of
// their own), and the clock of the waits (tests may give one whose wall time they set; the system clock
// otherwise).
struct PosixDescriptors {
  int input = 0;
  int output = 1;
  dos::Clock* clock = nullptr;
  int error = 2;
};

std::unique_ptr<Platform> MakePosixPlatform();
std::unique_ptr<Platform> MakePosixPlatform(PosixDescriptors descriptors);

}  // namespace kit
