#include "kit/line/posix_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "kit/line/platform.h"

namespace kit {
namespace {

static_assert(SIGHUP == kHangupSignal && SIGINT == kInterruptSignal && SIGTERM == kTerminateSignal,
              "the kit names the session-ending signals by their POSIX numbers");

constexpr int kCaught[] = {SIGHUP, SIGTERM, SIGINT};
constexpr int kIgnored = SIGPIPE;

volatile sig_atomic_t gCaughtSignal = 0;
volatile sig_atomic_t gWakeWrite = -1;

void OnSignal(int signal) {
  const int savedErrno = errno;
  if (gCaughtSignal == 0) gCaughtSignal = signal;
  const int fd = gWakeWrite;
  if (fd >= 0) {
    const char byte = 1;
    const ssize_t ignored = write(fd, &byte, 1);  // a full pipe already wakes the wait
    (void)ignored;
  }
  errno = savedErrno;
}

}  // namespace

int CaughtSignal() {
  return gCaughtSignal;
}

bool SignalCatcher::Install() {
  if (installed_) return true;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  wakeRead_ = fds[0];
  wakeWrite_ = fds[1];
  gCaughtSignal = 0;
  gWakeWrite = wakeWrite_;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : kCaught) sigaddset(&action.sa_mask, signal);
  action.sa_flags = 0;  // no SA_RESTART: a wait that a signal interrupts returns to look at it
  for (int i = 0; i < 3; ++i) sigaction(kCaught[i], &action, &saved_[i]);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(kIgnored, &ignore, &saved_[3]);
  installed_ = true;
  return true;
}

void SignalCatcher::Restore() {
  if (!installed_) return;
  installed_ = false;
  for (int i = 0; i < 3; ++i) sigaction(kCaught[i], &saved_[i], nullptr);
  sigaction(kIgnored, &saved_[3], nullptr);
  gWakeWrite = -1;
  close(wakeRead_);
  close(wakeWrite_);
  wakeRead_ = wakeWrite_ = -1;
}

void SignalCatcher::Drain() {
  if (wakeRead_ < 0) return;
  char buffer[64];
  while (read(wakeRead_, buffer, sizeof buffer) > 0) {
  }
}

}  // namespace kit
