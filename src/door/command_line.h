// The door's command line, as BBS door configurations fill it in from their placeholders. Without
// arguments the door behaves as it always has; each option sets one field of the session's options.
#pragma once

#include <string>

#include "kit/session/door.h"

enum class CommandLineAction { kRunSession, kShowHelp, kShowVersion, kUsageError };

struct ParsedCommandLine {
  CommandLineAction action = CommandLineAction::kRunSession;
  std::string error;  // for kUsageError: one line naming the option or value at fault
};

// Reads argv[1..argc-1] into `options`. Options take their value as the next argument or after "="
// (--socket=5); short forms take the next argument (-s 5).
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, DoorSessionOptions& options);

// The usage line, ending in a line feed.
const char* UsageLine();
