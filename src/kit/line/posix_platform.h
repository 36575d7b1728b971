// The real machine: the caller on standard input and output or on an inherited telnet socket, the local
// terminal, ppoll() for the waits, and the signals that end a session.
//
// - A local login has no caller's line; the local console is the terminal on standard input and output.
// - A remote caller on standard input and output: the line is descriptor 0 (read) and 1 (write); there
//   is no local console (the local screen is kept in memory only).
// - A DOOR32.SYS telnet socket that is open in this process: the line is that socket, with the telnet
//   layer over it.
// A terminal on standard input or output is made raw while the door runs; Restore puts back every mode
// and flag that OpenLine changed, and the signal dispositions.
#pragma once

#include <memory>

#include "dos/clock.h"
#include "kit/line/platform.h"

namespace kit {

// Which descriptors stand for standard input and output (tests give a pty or a socket pair of their own),
// and the clock of the waits (tests may give one whose wall time they set; the system clock otherwise).
struct PosixDescriptors {
  int input = 0;
  int output = 1;
  dos::Clock* clock = nullptr;
};

std::unique_ptr<Platform> MakePosixPlatform();
std::unique_ptr<Platform> MakePosixPlatform(PosixDescriptors descriptors);

}  // namespace kit
