// Stand-in for the telnet layer while it is built on another branch (removed when it lands).
#pragma once

#include <memory>

#include "kit/platform.h"

namespace kit {

// Takes over `raw` and sends the opening offer through it.
std::unique_ptr<CallerLine> MakeTelnetLine(std::unique_ptr<CallerLine> raw);

}  // namespace kit
