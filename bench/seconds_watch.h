// The caller's side of a watched bill: the bytes from the door's line played on the test terminal, and
// for every change of the time of day on the screen, when it arrived and what the time of day and the
// time online then showed. From these come the update latency (how long after the wall clock's second
// the new second reached the line) and the check that each second is counted exactly once.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "kit/terminal/line_renderer.h"
#include "support/terminal_decoder.h"

namespace bench {

struct SecondSeen {
  int timeOfDay = 0;             // seconds since midnight, as shown from (20, 14)
  int online = 0;                // seconds online as shown from (20, 16), the last value while it showed
  std::int64_t arrivalWall = 0;  // wall microseconds of the read that showed it
  double latencyMillis = 0;      // the arrival after the start of that second of local time
  std::size_t bytes = 0;         // bytes received while it showed
};

class SecondsWatch {
 public:
  explicit SecondsWatch(kit::TerminalType terminal);
  // Bytes read from the line at wall time `wallMicros`.
  void Feed(const char* data, std::size_t length, std::int64_t wallMicros);
  // Once the bill shows a time of day (safe to ask from another thread).
  bool drawn() const { return drawn_.load(); }
  const std::vector<SecondSeen>& seconds() const { return seconds_; }
  std::size_t totalBytes() const { return totalBytes_; }
  // Bytes received up to and including the read that first showed a time of day: the bill.
  std::size_t billBytes() const { return billBytes_; }

 private:
  test::TerminalDecoder decoder_;
  std::vector<SecondSeen> seconds_;
  std::size_t totalBytes_ = 0;
  std::size_t billBytes_ = 0;
  std::atomic<bool> drawn_{false};
};

// The seconds that arrived within a window of wall time, checked.
struct WindowCheck {
  int seconds = 0;                // changes of the time of day that arrived in the window
  int miscounted = 0;             // steps of the time of day or of the time online other than +1 s
  std::vector<double> latencies;  // milliseconds
  std::size_t bytes = 0;          // received in the window's seconds
};

WindowCheck CheckWindow(const SecondsWatch& watch, std::int64_t fromWall, std::int64_t toWall);

}  // namespace bench
