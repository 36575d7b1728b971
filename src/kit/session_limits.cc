// Placeholder until the limits land.
#include "kit/session_limits.h"

#include <limits>

namespace kit {
void StartSessionLimits() {}
int MinutesLeft() { return 60; }
void CheckSessionLimits() {}
std::int64_t NextLimitDeadline() { return std::numeric_limits<std::int64_t>::max(); }
void NoteKeyPressed() {}
bool HandleSysopKey(Key) { return false; }
}  // namespace kit
