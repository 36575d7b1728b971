#include "kit/line/posix_terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace kit {

termios RawMode(termios mode) {
  // Input: no CR/LF translation (the key decoder sees Enter as the caller sent it), no ^S/^Q flow
  // control (they are keys), all eight bits of each byte, a break is not a signal.
  mode.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  // Output as rendered: an LF inside an AVATAR/0 command must not become CR LF.
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // No echo (the door draws everything), bytes as they come rather than whole lines, ^C ^Z ^V are keys.
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // Eight data bits, no parity.
  mode.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  mode.c_cflag |= CS8;
  // A read returns as soon as one byte is there; the door polls before it reads.
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

bool RawTerminal::MakeRaw(int fd) {
  if (fd_ >= 0) return true;
  termios mode{};
  if (!isatty(fd) || tcgetattr(fd, &mode) != 0) return false;
  saved_ = mode;
  const termios raw = RawMode(mode);
  if (tcsetattr(fd, TCSANOW, &raw) != 0) return false;
  fd_ = fd;
  return true;
}

void RawTerminal::Restore() {
  if (fd_ < 0) return;
  // TCSANOW: a terminal whose output no longer drains must not hold up the end.
  tcsetattr(fd_, TCSANOW, &saved_);
  fd_ = -1;
}

bool NonBlockingFlag::Set(int fd) {
  if (fd_ >= 0) return true;
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0) return false;
  if (fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return false;
  fd_ = fd;
  savedFlags_ = flags;
  return true;
}

void NonBlockingFlag::Restore() {
  if (fd_ < 0) return;
  fcntl(fd_, F_SETFL, savedFlags_);
  fd_ = -1;
}

int QueuedOutput(int fd) {
  int queued = 0;
  return ioctl(fd, TIOCOUTQ, &queued) == 0 && queued > 0 ? queued : 0;
}

bool IsPseudoTerminal(int fd) {
  // Device numbers of Linux's pseudo-terminal slaves: 136 to 143 for /dev/pts, 3 for the old BSD ones.
  constexpr unsigned kUnix98SlaveFirst = 136, kUnix98SlaveLast = 143, kBsdSlave = 3;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  const unsigned device = major(st.st_rdev);
  return (device >= kUnix98SlaveFirst && device <= kUnix98SlaveLast) || device == kBsdSlave;
}

}  // namespace kit
