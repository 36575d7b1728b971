// The machine the door runs on, for its main block: the platform of the system it was built for
// (posix_platform on Linux, windows_platform on Windows; src/CMakeLists.txt builds the one), and what
// the main block needs of that system around a session.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "kit/line/platform.h"

namespace kit {

// The real machine: the caller on standard input and output, a handed-over socket or a connection,
// and the local console, as the system has them.
std::unique_ptr<Platform> MakeSystemPlatform();

// From here on, what ends a session (SIGHUP, SIGTERM and SIGINT on POSIX; the console's Ctrl-C,
// Ctrl-Break and close events on Windows) changes nothing: the session is back with the BBS, and the
// door ends with its own exit code even as the platform puts their default handling back.
void HoldSessionEndingSignals();

// How the sysop reads the system log that Platform::LogToSystem writes under `identity`: a command or
// a place, for the door's --help.
std::string SystemLogReader(std::string_view identity);

}  // namespace kit
