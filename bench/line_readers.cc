#include "line_readers.h"

#include <pthread.h>
#include <sched.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

#include "dos/clock.h"

namespace bench {
namespace {

// Raises the calling thread's priority as far as allowed: 2 real-time, 1 nice -10, 0 unchanged.
int RaisePriority() {
  sched_param param{};
  param.sched_priority = 1;
  if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0) return 2;
  if (setpriority(PRIO_PROCESS, 0, -10) == 0) return 1;  // on Linux, the calling thread only
  return 0;
}

}  // namespace

LineReaders::LineReaders(const std::vector<WatchedLine>& lines, int threads) {
  priority_.store(2);
  if (threads < 1) threads = 1;
  std::vector<std::vector<WatchedLine>> shares(static_cast<std::size_t>(threads));
  for (std::size_t i = 0; i < lines.size(); ++i) shares[i % shares.size()].push_back(lines[i]);
  for (auto& share : shares) {
    if (!share.empty()) threads_.emplace_back([this, share] { Run(share); });
  }
}

LineReaders::~LineReaders() {
  Stop();
}

void LineReaders::Stop() {
  stop_.store(true);
  for (std::thread& t : threads_) {
    if (t.joinable()) t.join();
  }
}

std::string LineReaders::priority() const {
  switch (priority_.load()) {
    case 2:
      return "real-time (SCHED_FIFO 1)";
    case 1:
      return "nice -10";
    default:
      return "normal priority";
  }
}

void LineReaders::Run(std::vector<WatchedLine> lines) {
  const int got = RaisePriority();
  for (int now = priority_.load(); got < now && !priority_.compare_exchange_weak(now, got);) {
  }
  const int epoll = epoll_create1(EPOLL_CLOEXEC);
  if (epoll < 0) return;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = i;
    epoll_ctl(epoll, EPOLL_CTL_ADD, lines[i].fd, &event);
  }
  char buffer[8192];
  epoll_event events[64];
  while (!stop_.load()) {
    const int ready = epoll_wait(epoll, events, 64, 100);
    for (int e = 0; e < ready; ++e) {
      const WatchedLine& line = lines[events[e].data.u64];
      for (;;) {
        const ssize_t n = read(line.fd, buffer, sizeof buffer);
        if (n > 0) {
          line.watch->Feed(buffer, static_cast<std::size_t>(n), dos::SystemClock{}.WallMicros());
          continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || (n < 0 && errno != EAGAIN))
          epoll_ctl(epoll, EPOLL_CTL_DEL, line.fd, nullptr);  // EIO: gone
        break;
      }
    }
  }
  close(epoll);
}

}  // namespace bench
