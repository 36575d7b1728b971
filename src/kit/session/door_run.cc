// One whole door session: the kit's start, the program, and the end of the program on every way out.
// The kit's own ends and DoorExit arrive here as a ProgramEnd; anything else that escapes the program
// becomes a run-time error as the DOS run-time numbers them.
#include <new>

#include "dos/run_time_error.h"
#include "kit/session/door.h"
#include "kit/session/kit_internal.h"

namespace {

constexpr int kHeapOverflow = 203;   // the DOS run-time's number for memory that ran out
constexpr int kInternalError = 217;  // the DOS run-time's number for a failure it did not expect

// Records a run-time error for the end-of-program handling and gives its number as the exit code.
int RecordRunTimeError(int number, const char* place) {
  try {
    dos::RunTimeError(number, place);
  } catch (const dos::ProgramEnd& end) {
    return end.exitCode;
  }
  return number;
}

}  // namespace

int DoorRunSession(const DoorSessionOptions& options, void (*program)()) {
  int exitCode = 0;
  try {
    DoorInit(options);
    DoorStart();
    program();
  } catch (const dos::ProgramEnd& end) {
    exitCode = end.exitCode;
  } catch (const std::bad_alloc&) {
    exitCode = RecordRunTimeError(kHeapOverflow, "memory allocation");
  } catch (const std::exception& e) {
    exitCode = RecordRunTimeError(kInternalError, e.what());
  } catch (...) {
    exitCode = RecordRunTimeError(kInternalError, "an unknown failure");
  }
  return kit::EndOfProgram(exitCode);
}
