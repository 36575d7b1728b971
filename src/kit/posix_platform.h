// The real machine: the caller on standard input and output or on an inherited telnet socket, the local
// terminal, poll() for the waits, and the signals that end a session.
#pragma once

#include <memory>

#include "kit/platform.h"

namespace kit {

std::unique_ptr<Platform> MakePosixPlatform();

}  // namespace kit
