// The caller's time limit, keyboard inactivity and the sysop keys.
#pragma once

#include <cstdint>

#include "kit/keys.h"

namespace kit {

struct LimitsState {
  std::int64_t startMicros = 0;        // monotonic time at which the session started
  std::int64_t lastKeyMicros = 0;      // monotonic time of the last key from either side
  int extraMinutes = 0;                // given (positive) or taken (negative) by the sysop
  bool inactivityWarned = false;
  int timeWarnedAtMinutes = -1;        // last minutes-left value that was warned about
};

// Starts counting: the time limit from the minutes of DORINFO1.DEF, inactivity from now.
void StartSessionLimits();
// Minutes the caller has left (0 when used up).
int MinutesLeft();
// Runs the checks: warns before the limits and ends the program when the time is used up or the keyboard
// has been idle for four minutes.
void CheckSessionLimits();
// Monotonic time at which CheckSessionLimits next has something to do.
std::int64_t NextLimitDeadline();
// A key arrived from the caller or the local keyboard.
void NoteKeyPressed();
// A key from the local keyboard: true when it was a sysop key and has been carried out.
bool HandleSysopKey(Key key);

}  // namespace kit
