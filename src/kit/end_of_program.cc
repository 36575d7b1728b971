// Placeholder until the end-of-program handling lands.
#include "dos/run_time_error.h"
#include "kit/kit_internal.h"
#include "kit/kit_state.h"

namespace kit {

void EndSession(std::string_view, int exitCode, bool) { throw dos::ProgramEnd{exitCode}; }

int EndOfProgram(int exitCode) {
  FlushOutput();
  if (gKit.platform != nullptr) gKit.platform->Restore();
  return exitCode;
}

}  // namespace kit
