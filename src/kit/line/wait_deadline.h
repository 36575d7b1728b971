// The end of a wait for input, asked for on the wall clock. The wall clock may be set back while the
// door waits (by hand, or a time service's correction): the wait then still ends when the time asked
// for has passed on the monotonic clock, with a little room for a wall clock that a time service makes
// run slow.
#pragma once

#include <algorithm>
#include <cstdint>

#include "dos/clock.h"

namespace kit {

class WaitDeadline {
 public:
  WaitDeadline(dos::Clock& clock, std::int64_t deadlineWallMicros)
      : clock_(clock), wall_(deadlineWallMicros) {
    const std::int64_t asked = wall_ - clock_.WallMicros();
    monotonic_ = clock_.MonotonicMicros() + asked + asked / 100 + 1000;
  }

  // Microseconds left of the wait (0 or less once it is over), by whichever clock ends it first.
  std::int64_t Left() const {
    return std::min(wall_ - clock_.WallMicros(), monotonic_ - clock_.MonotonicMicros());
  }

 private:
  dos::Clock& clock_;
  std::int64_t wall_;
  std::int64_t monotonic_ = 0;
};

}  // namespace kit
