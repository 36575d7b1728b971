// Reader threads for the doors' lines: each thread waits on its share of the pty masters with epoll,
// reads what has arrived as soon as it arrives, stamps it with the wall clock and hands it to that
// door's SecondsWatch. Several threads, so that a second on which every door writes at once is read
// without a queue; real-time priority where the system allows it (else a raised one), so that on a
// busy machine the time stamps say when the bytes reached the line, not when the reader got a turn.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "seconds_watch.h"

namespace bench {

struct WatchedLine {
  int fd = -1;  // non-blocking pty master
  SecondsWatch* watch = nullptr;
};

class LineReaders {
 public:
  LineReaders(const std::vector<WatchedLine>& lines, int threads);
  ~LineReaders();  // stops and joins
  void Stop();
  // How the threads ran: "real-time (SCHED_FIFO 1)", "nice -10" or "normal priority".
  std::string priority() const;

 private:
  void Run(std::vector<WatchedLine> lines);
  std::atomic<bool> stop_{false};
  std::atomic<int> priority_{0};  // the weakest priority any thread got: 2 real-time, 1 nice, 0 normal
  std::vector<std::thread> threads_;
};

}  // namespace bench
