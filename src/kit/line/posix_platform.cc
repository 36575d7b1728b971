#include "kit/line/posix_platform.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "kit/line/posix_fd_line.h"
#include "kit/line/posix_signals.h"
#include "kit/line/posix_terminal.h"
#include "kit/line/standard_descriptors.h"
#include "kit/line/tcp_connect.h"
#include "kit/line/telnet_line.h"

namespace kit {
namespace {

constexpr int kConnectTimeoutMillis = 10'000;

bool Readable(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && ((flags & O_ACCMODE) == O_RDONLY || (flags & O_ACCMODE) == O_RDWR);
}

bool Writable(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && ((flags & O_ACCMODE) == O_WRONLY || (flags & O_ACCMODE) == O_RDWR);
}

bool SameTerminal(int a, int b) {
  struct stat sa {};
  struct stat sb {};
  return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_rdev == sb.st_rdev && sa.st_ino == sb.st_ino &&
         sa.st_dev == sb.st_dev;
}

class PosixPlatform final : public Platform {
 public:
  // The signals that end a session are caught from the start, so that one coming before the line is
  // open still ends the door through its end-of-program handling.
  explicit PosixPlatform(PosixDescriptors descriptors)
      : fds_(descriptors), clock_(descriptors.clock != nullptr ? *descriptors.clock : systemClock_) {
    signals_.Install();
  }
  ~PosixPlatform() override {
    Restore();
    signals_.Restore();
    line_.reset();
    if (connected_ >= 0) close(connected_);
  }

  dos::Clock& Clock() override { return clock_; }
  bool OpenLine(const LineRequest& request) override;
  std::string LineError() const override { return connectError_; }
  CallerLine* Line() override { return line_.get(); }
  LocalConsole* Console() override { return console_.get(); }
  void WaitForInput(std::int64_t deadlineWallMicros) override;
  int PendingSignal() override { return CaughtSignal(); }
  void Restore() override;

 private:
  // /dev/null in the place of standard input or output (a BBS that hands its socket doors no terminal)
  // connects no caller.
  bool StdioUsable() const {
    return Readable(fds_.input) && Writable(fds_.output) && !IsNullDevice(fds_.input) &&
           !IsNullDevice(fds_.output);
  }
  // Raw mode and non-blocking descriptors for standard input and output while the door runs.
  void TakeOverStdio();

  PosixDescriptors fds_;
  dos::SystemClock systemClock_;
  dos::Clock& clock_;
  SignalCatcher signals_;
  RawTerminal rawInput_;
  RawTerminal rawOutput_;
  NonBlockingFlag nonBlockingInput_;
  NonBlockingFlag nonBlockingOutput_;
  std::unique_ptr<CallerLine> line_;
  std::unique_ptr<FdConsole> console_;
  int lineReadFd_ = -1;  // what the waits watch for the caller
  int connected_ = -1;   // the connection to the BBS's door server, which is the door's to close
  std::string connectError_;
};

void PosixPlatform::TakeOverStdio() {
  rawInput_.MakeRaw(fds_.input);
  if (isatty(fds_.output) && !SameTerminal(fds_.input, fds_.output)) rawOutput_.MakeRaw(fds_.output);
  // Sockets are read and written with MSG_DONTWAIT; their flags stay as they are.
  if (!IsSocket(fds_.input)) nonBlockingInput_.Set(fds_.input);
  if (!IsSocket(fds_.output)) nonBlockingOutput_.Set(fds_.output);
}

bool PosixPlatform::OpenLine(const LineRequest& request) {
  signals_.Install();
  if (request.localLogin) {
    if (StdioUsable()) {
      TakeOverStdio();
      console_ = std::make_unique<FdConsole>(fds_.input, fds_.output);
    }
    return true;
  }
  if (!request.connectTo.empty()) {
    std::string error;
    connected_ = ConnectTcp(request.connectTo, kConnectTimeoutMillis, error);
    if (connected_ < 0) {
      connectError_ = error;
      return false;
    }
    // The BBS speaks telnet with the caller; the connection to its door server is a plain stream.
    lineReadFd_ = connected_;
    line_ = std::make_unique<FdLine>(connected_, connected_);
    return true;
  }
  if (IsTelnetConnection(request.socketHandle)) {
    const int socket = static_cast<int>(request.socketHandle);
    lineReadFd_ = socket;
    line_ = MakeTelnetLine(std::make_unique<FdLine>(socket, socket), request.telnet);
    return true;
  }
  if (!StdioUsable()) return false;
  TakeOverStdio();
  lineReadFd_ = fds_.input;
  line_ = MakeTelnetInputFilter(std::make_unique<FdLine>(fds_.input, fds_.output));
  return true;
}

void PosixPlatform::WaitForInput(std::int64_t deadlineWallMicros) {
  // The wall clock may be set back while the door waits (by hand, or a time service's correction):
  // the wait then still ends when the time asked for has passed on the monotonic clock, with a little
  // room for a wall clock that a time service makes run slow.
  const std::int64_t asked = deadlineWallMicros - clock_.WallMicros();
  const std::int64_t monotonicDeadline = clock_.MonotonicMicros() + asked + asked / 100 + 1000;
  for (;;) {
    if (CaughtSignal() != 0) return;
    const std::int64_t left =
        std::min(deadlineWallMicros - clock_.WallMicros(), monotonicDeadline - clock_.MonotonicMicros());
    if (left <= 0) return;
    pollfd fds[3];
    nfds_t count = 0;
    if (line_ && lineReadFd_ >= 0) fds[count++] = {lineReadFd_, POLLIN, 0};
    if (console_) fds[count++] = {console_->readFd(), POLLIN, 0};
    if (signals_.WakeFd() >= 0) fds[count++] = {signals_.WakeFd(), POLLIN, 0};
    // The kernel may end a wait up to about a thousandth of its length late (timer slack), so ask for that
    // much less: a wait that ends early is finished by the next turn of the loop with a short one, and a
    // new second reaches the caller within a fraction of a millisecond.
    const std::int64_t wait = std::min<std::int64_t>(left - left / 1000, 60'000'000);
    const timespec timeout{static_cast<time_t>(wait / 1'000'000), static_cast<long>(wait % 1'000'000) * 1000};
    const int ready = ppoll(fds, count, &timeout, nullptr);
    if (ready < 0 && errno == EINTR) continue;  // a signal that ends the session is seen at the loop's top
    if (ready < 0) return;
    if (ready > 0) {
      signals_.Drain();
      return;
    }
    // Timed out: the loop's top returns unless the wall clock lags the monotonic one ppoll uses.
  }
}

void PosixPlatform::Restore() {
  // In the reverse order of TakeOverStdio: standard input and output may share one open file.
  nonBlockingOutput_.Restore();
  nonBlockingInput_.Restore();
  rawOutput_.Restore();
  rawInput_.Restore();
  // The signals stay caught until the platform goes: one that comes while the door hands the session
  // back must not end it with the signal's default action instead of its own exit code.
}

}  // namespace

std::unique_ptr<Platform> MakePosixPlatform() {
  return MakePosixPlatform(PosixDescriptors{});
}

std::unique_ptr<Platform> MakePosixPlatform(PosixDescriptors descriptors) {
  return std::make_unique<PosixPlatform>(descriptors);
}

}  // namespace kit
