// The caller's time limit, keyboard inactivity and the sysop keys.
//
// The time limit counts down on the platform's monotonic clock from the minutes the BBS gave the door
// (DORINFO1.DEF line 12) plus the minutes the sysop gives or takes; the caller is warned with 2 and with
// 1 minute left, and the session ends when the time is up. A caller who types nothing is warned after
// 3 minutes and disconnected after 4. The kit's waits sleep until NextLimitDeadline at the latest, so
// each of these happens on time without polling.
#pragma once

#include <cstdint>

#include "kit/terminal/keys.h"

namespace kit {

struct LimitsState {
  bool running = false;            // StartSessionLimits has run
  std::int64_t startMicros = 0;    // monotonic time at which the session started
  std::int64_t lastKeyMicros = 0;  // monotonic time of the last key from either side
  int extraMinutes = 0;            // given (positive) or taken (negative) by the sysop
  bool inactivityWarned = false;
  int timeWarnedAt = 0;      // the lowest minute mark (2 or 1) warned about; 0 when none
  int minutesShown = -1;     // MinutesLeft() when the status line was last refreshed
  bool noticeShown = false;  // a warning of the limits is on row 24
};

inline constexpr int kSysopMinuteStep = 5;  // Alt-U / Alt-D
inline constexpr std::uint8_t kScanAltU = 22;
inline constexpr std::uint8_t kScanAltD = 32;

// Starts counting: the time limit from the minutes of the session, inactivity from now.
void StartSessionLimits();
// Minutes the caller has left, counting a started minute as a whole one (0 when used up).
int MinutesLeft();
// Runs the checks: warns before the limits and ends the program when the time is used up or the keyboard
// has been idle for four minutes; refreshes the status line when the minutes left change.
void CheckSessionLimits();
// Monotonic time at which CheckSessionLimits next has something to do.
std::int64_t NextLimitDeadline();
// A key arrived from the caller or the local keyboard.
void NoteKeyPressed();
// A key from the local keyboard: true when it was a sysop key and has been carried out.
// Alt-H hangs up on the caller, Alt-U gives five minutes, Alt-D takes five.
bool HandleSysopKey(Key key);

}  // namespace kit
