#include "kit/line/posix_fd_line.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "kit/line/posix_signals.h"

namespace kit {
namespace {

constexpr std::int64_t kConsoleTimeout = 3'000'000;

std::int64_t MonotonicMicros() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

// Errors after which nothing more will pass.
bool CarrierLost(int error) {
  return error == EIO || error == EPIPE || error == ECONNRESET || error == ENOTCONN || error == EBADF ||
         error == ENXIO || error == ESHUTDOWN || error == ETIMEDOUT;
}

}  // namespace

bool IsSocket(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

bool IsTelnetConnection(long handle) {
  if (handle < 0 || handle > 65535 || !IsSocket(static_cast<int>(handle))) return false;
  const int fd = static_cast<int>(handle);
  int type = 0;
  socklen_t length = sizeof type;
  if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM) return false;
  sockaddr_storage address{};
  length = sizeof address;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return false;  // not connected
  return address.ss_family == AF_INET || address.ss_family == AF_INET6;
}

FdLine::FdLine(int readFd, int writeFd)
    : readFd_(readFd),
      writeFd_(writeFd),
      readIsSocket_(IsSocket(readFd)),
      writeIsSocket_(IsSocket(writeFd)) {}

bool FdLine::gone() const {
  return gone_ || CaughtSignal() == SIGHUP;
}

long FdLine::Receive(std::uint8_t* buffer, std::size_t capacity) {
  if (gone()) return kLineGone;
  if (capacity == 0) return 0;
  pollfd pfd{readFd_, POLLIN, 0};
  int ready;
  do {
    ready = poll(&pfd, 1, 0);
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) return 0;
  if (pfd.revents & POLLNVAL) {
    gone_ = true;
    return kLineGone;
  }
  for (;;) {
    const ssize_t n =
        readIsSocket_ ? recv(readFd_, buffer, capacity, MSG_DONTWAIT) : read(readFd_, buffer, capacity);
    if (n > 0) return static_cast<long>(n);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    gone_ = true;  // end of file, or an error after which nothing will come
    return kLineGone;
  }
}

bool FdLine::Send(const std::uint8_t* data, std::size_t length, std::int64_t timeoutMicros) {
  const std::int64_t deadline = MonotonicMicros() + timeoutMicros;
  // A signal that ends the session and comes while a caller who does not read holds the output back
  // ends the wait at once: the BBS that sent it may not wait long before it kills the door. (The drain
  // at the end of a session that a signal ended still has its own short time.)
  const bool endingBefore = CaughtSignal() != 0;
  std::size_t done = 0;
  while (done < length) {
    if (gone() || (!endingBefore && CaughtSignal() != 0)) return false;
    const ssize_t n = writeIsSocket_ ? send(writeFd_, data + done, length - done, MSG_DONTWAIT | MSG_NOSIGNAL)
                                     : write(writeFd_, data + done, length - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      if (CarrierLost(errno)) gone_ = true;
      return false;
    }
    // The line is full: wait for room, for what is left of the time.
    const std::int64_t left = deadline - MonotonicMicros();
    if (left <= 0) return false;
    pollfd pfd{writeFd_, POLLOUT, 0};
    const timespec timeout{static_cast<time_t>(left / 1'000'000), static_cast<long>(left % 1'000'000) * 1000};
    if (ppoll(&pfd, 1, &timeout, nullptr) > 0 && (pfd.revents & POLLNVAL)) {
      gone_ = true;
      return false;
    }
  }
  return true;
}

void FdLine::Hangup() {
  if (gone_) return;
  gone_ = true;
  if (writeIsSocket_) {
    shutdown(writeFd_, SHUT_RDWR);
    return;
  }
  termios mode{};
  if (isatty(writeFd_) && tcgetattr(writeFd_, &mode) == 0) {
    cfsetospeed(&mode, B0);
    tcsetattr(writeFd_, TCSANOW, &mode);
  }
}

int FdConsole::Rows() {
  winsize size{};
  return ioctl(line_.writeFd(), TIOCGWINSZ, &size) == 0 ? size.ws_row : 0;
}

bool FdConsole::Show(const std::uint8_t* data, std::size_t length) {
  return line_.Send(data, length, kConsoleTimeout);
}

}  // namespace kit
