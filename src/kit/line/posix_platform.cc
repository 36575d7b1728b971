#include "kit/line/posix_platform.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "kit/line/posix_fd_line.h"
#include "kit/line/posix_signals.h"
#include "kit/line/posix_terminal.h"
#include "kit/line/system_platform.h"
#include "kit/line/tcp_connect.h"
#include "kit/line/telnet_line.h"
#include "kit/line/wait_deadline.h"

namespace kit {
namespace {

constexpr int kConnectTimeoutMillis = 10'000;
// How often a terminal's output queue is looked at while the door waits for it to empty.
constexpr std::int64_t kOutputQueuePollMicros = 10'000;
// What a pseudo-terminal's other side is given to read the last bytes, since the door cannot see when
// it has: ample for a BBS that passes the door's bytes on one at a time.
constexpr std::int64_t kPseudoTerminalReadMicros = 250'000;

bool Readable(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && ((flags & O_ACCMODE) == O_RDONLY || (flags & O_ACCMODE) == O_RDWR);
}

bool Writable(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && ((flags & O_ACCMODE) == O_WRONLY || (flags & O_ACCMODE) == O_RDWR);
}

// Whether `a` and `b` reach the same place: one terminal (however often it was opened), or one pipe,
// socket or file.
bool SameFile(int a, int b) {
  struct stat sa {};
  struct stat sb {};
  if (fstat(a, &sa) != 0 || fstat(b, &sb) != 0) return false;
  if (S_ISCHR(sa.st_mode) && S_ISCHR(sb.st_mode)) return sa.st_rdev == sb.st_rdev;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A terminal, a pipe or a socket: what can carry a caller. A regular file (some BBSes send a door's
// output to their log) and a device such as /dev/null carry no one.
bool CarriesACaller(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return false;
  return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || (S_ISCHR(st.st_mode) && isatty(fd));
}

// Sleeps for `micros`, or until a signal comes (its handler writes to `wakeFd`).
void SleepUnlessSignalled(int wakeFd, std::int64_t micros) {
  pollfd pfd{wakeFd, POLLIN, 0};
  const timespec timeout{static_cast<time_t>(micros / 1'000'000),
                         static_cast<long>(micros % 1'000'000) * 1000};
  ppoll(&pfd, wakeFd >= 0 ? 1 : 0, &timeout, nullptr);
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
  bool StandardErrorIsOnScreen() override;
  void LogToSystem(std::string_view identity, std::string_view text) override;
  void WaitUntilLineRead(std::int64_t timeoutMicros) override;
  const char* SystemName() const override { return "Linux"; }

 private:
  // Standard input and output that can carry a caller. /dev/null in their place (a BBS that hands its
  // socket doors no terminal, or a closed descriptor opened on it at start) or a regular file does not.
  bool StdioIsALine() const {
    return Readable(fds_.input) && Writable(fds_.output) && CarriesACaller(fds_.input) &&
           CarriesACaller(fds_.output);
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
  int lineReadFd_ = -1;   // what the waits watch for the caller
  int lineWriteFd_ = -1;  // where the caller's bytes go
  int connected_ = -1;    // the connection to the BBS's door server, which is the door's to close
  std::string connectError_;
};

void PosixPlatform::TakeOverStdio() {
  rawInput_.MakeRaw(fds_.input);
  if (isatty(fds_.output) && !SameFile(fds_.input, fds_.output)) rawOutput_.MakeRaw(fds_.output);
  // Sockets are read and written with MSG_DONTWAIT; their flags stay as they are.
  if (!IsSocket(fds_.input)) nonBlockingInput_.Set(fds_.input);
  if (!IsSocket(fds_.output)) nonBlockingOutput_.Set(fds_.output);
}

bool PosixPlatform::OpenLine(const LineRequest& request) {
  signals_.Install();
  if (request.localLogin) {
    if (StdioIsALine()) {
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
    lineReadFd_ = lineWriteFd_ = connected_;
    line_ = std::make_unique<FdLine>(connected_, connected_);
    return true;
  }
  const bool socketIsTheLine =
      IsTelnetConnection(request.socketHandle) && !(request.socketFromDropFile && StdioIsALine());
  if (socketIsTheLine) {
    const int socket = static_cast<int>(request.socketHandle);
    lineReadFd_ = lineWriteFd_ = socket;
    line_ = MakeTelnetLine(std::make_unique<FdLine>(socket, socket), request.telnet);
    return true;
  }
  if (!StdioIsALine()) return false;
  TakeOverStdio();
  lineReadFd_ = fds_.input;
  lineWriteFd_ = fds_.output;
  line_ = MakeTelnetInputFilter(std::make_unique<FdLine>(fds_.input, fds_.output));
  return true;
}

void PosixPlatform::WaitForInput(std::int64_t deadlineWallMicros) {
  const WaitDeadline deadline(clock_, deadlineWallMicros);
  for (;;) {
    if (CaughtSignal() != 0) return;
    const std::int64_t left = deadline.Left();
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

bool PosixPlatform::StandardErrorIsOnScreen() {
  return (line_ && SameFile(fds_.error, lineWriteFd_)) || (console_ && SameFile(fds_.error, fds_.output));
}

void PosixPlatform::LogToSystem(std::string_view identity, std::string_view text) {
  // openlog keeps the pointer it is given: the identity lives as long as the process.
  static std::string opened;
  if (opened.empty() && !identity.empty()) {
    opened = identity;
    openlog(opened.c_str(), LOG_PID, LOG_USER);
  }
  syslog(LOG_ERR, "%.*s", static_cast<int>(text.size()), text.data());
}

void PosixPlatform::WaitUntilLineRead(std::int64_t timeoutMicros) {
  if (!line_ || !isatty(lineWriteFd_)) return;
  const std::int64_t deadline = clock_.MonotonicMicros() + timeoutMicros;
  auto left = [&] { return deadline - clock_.MonotonicMicros(); };
  while (QueuedOutput(lineWriteFd_) > 0 && CaughtSignal() == 0 && left() > 0)
    SleepUnlessSignalled(signals_.WakeFd(), std::min(kOutputQueuePollMicros, left()));
  if (IsPseudoTerminal(lineWriteFd_) && CaughtSignal() == 0 && left() > 0)
    SleepUnlessSignalled(signals_.WakeFd(), std::min(kPseudoTerminalReadMicros, left()));
}

}  // namespace

std::unique_ptr<Platform> MakePosixPlatform() {
  return MakePosixPlatform(PosixDescriptors{});
}

std::unique_ptr<Platform> MakePosixPlatform(PosixDescriptors descriptors) {
  return std::make_unique<PosixPlatform>(descriptors);
}

std::unique_ptr<Platform> MakeSystemPlatform() {
  return MakePosixPlatform();
}

void HoldSessionEndingSignals() {
  sigset_t ending;
  sigemptyset(&ending);
  for (int signal : {SIGHUP, SIGTERM, SIGINT}) sigaddset(&ending, signal);
  sigprocmask(SIG_BLOCK, &ending, nullptr);
}

std::string SystemLogReader(std::string_view identity) {
  return "journalctl -t " + std::string(identity);
}

}  // namespace kit
