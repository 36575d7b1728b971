// What the parts of the kit call of each other (not for the door program).
#pragma once

#include <cstdint>
#include <string_view>

#include "kit/terminal/keys.h"

namespace kit {

// Brings the caller's terminal and the local terminal up to date with what has been drawn, waiting at
// most `sendTimeoutMicros` for a full line. A line that has gone marks the carrier as lost (RunChecks
// then ends the session).
inline constexpr std::int64_t kDefaultSendTimeout = 60'000'000;
void FlushOutput(std::int64_t sendTimeoutMicros = kDefaultSendTimeout);
// The flush before a wait for a key: as FlushOutput, and the caller's cursor shown where the typing goes.
void FlushOutputForKey();
// The last flush of a session: as FlushOutput, and the caller's terminal left to the BBS in its default
// colours, the cursor at the start of the line below the last row that holds anything.
void FlushOutputAndHandBack(std::int64_t sendTimeoutMicros);
// Reads what the caller and the local keyboard have sent, without waiting, into the key queues;
// carries out sysop keys.
void GatherInput();
// The checks that run after every write and in every key check: carrier, signals, time limit,
// inactivity. Each may end the program.
void RunChecks();
// Sleeps until input, the wall clock's next second, or the next deadline of the limits, whichever is first.
void WaitForSomething(bool untilNextSecond);
// The wall clock's whole second (seconds since the epoch).
std::int64_t WallSecond();
// Sounds the bell on the caller's and the local terminal.
void SoundBell();
// Shows a notice of the kit's own to the caller (row 24) and on the local status line; an empty text
// removes it.
void ShowNotice(std::string_view text);
// Redraws the status line (after a change of the minutes left, say).
void RefreshStatusLine();
// Builds the local screen (the program's rows under the status line) into gKit.localScreen.
void ComposeLocalScreen();
// Takes the next key, local keys first, without waiting; false when none waits.
bool TakeKey(Key& key);

// Ends the session: shows `message` (when not empty) to both sides, records it in the BBS's log, and
// ends the program with `exitCode`. With `dropLine` the caller's line is hung up first.
[[noreturn]] void EndSession(std::string_view message, int exitCode, bool dropLine);

// The end-of-program handling: runs once on every end of the program, whatever ended it, and returns
// the exit code for the BBS. Records a run-time error, drains the output, releases the line, writes
// EXITINFO.BBS back, restores the terminal.
int EndOfProgram(int exitCode);

}  // namespace kit
