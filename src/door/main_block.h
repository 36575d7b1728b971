// The main block of the door.
#pragma once

#include "kit/session/door.h"

// The door's main: answers --help and --version, else runs the session on the real machine.
int BkzoemerMain(int argc, char** argv);

// Runs one whole session (start-up, bill, meter, menu) under the program's names and returns the exit
// code for the BBS.
int RunDoorSession(const DoorSessionOptions& options);

// What the kit calls this program: "bkzoemer", the log tag "BKZM", the variable BKZOEMER_CHARSET.
DoorProgramNames ProgramNames();
