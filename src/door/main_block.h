// The main block of the door.
#pragma once

#include "kit/session/door.h"

// The door's main: answers --help and --version, else runs the session on the real machine.
int BkzoemerMain(int argc, char** argv);

// Runs one whole session (start-up, bill, meter, menu) and returns the exit code for the BBS.
int RunDoorSession(const DoorSessionOptions& options);
