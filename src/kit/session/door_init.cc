// The kit's start for a run and the program's end.
#include "dos/clock.h"
#include "dos/host_path.h"
#include "dos/program_dir.h"
#include "dos/run_time_error.h"
#include "kit/session/door.h"
#include "kit/session/kit_state.h"

using kit::gKit;

// Puts a run's options and platform into the shared gKit, and ends a run by throwing a ProgramEnd,
// which DoorRunSession catches to pass its exit code to EndOfProgram.
DoorCharSet DoorCharSetOf(std::string_view characters) {
  DoorCharSet set;
  // Unsigned, byte 0xE9 is index 233; as a negative char it would convert to a huge index and set
  // would throw.
  for (unsigned char c : characters) set.set(c);
  return set;
}

void DoorInit(const DoorSessionOptions& options) {
  gKit.options = options;
  gKit.platform = options.platform;
  if (gKit.platform != nullptr) {
    dos::InstallClock(&gKit.platform->Clock());
    DoorHostSystem = gKit.platform->SystemName();
  }
  DoorProgramDir = dos::WithSeparator(options.programDirectory.empty() ? dos::ProgramDirectory()
                                                                       : options.programDirectory);
}

void DoorExit(int exitCode) {
  throw dos::ProgramEnd{exitCode};
}
