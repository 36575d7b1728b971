// The DOS services' system calls on POSIX: descriptors, fstat, read and pread, write, close.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "dos/host_file.h"

namespace dos {

// Read this before any other call, even a close, can change errno.
int LastSystemError() {
  return errno;
}

std::string SystemErrorText(int error) {
  return std::strerror(error);
}

bool StatusOf(HostHandle file, HostFileStatus& status) {
  struct stat st {};
  if (fstat(static_cast<int>(file), &st) != 0) return false;
  status.kind = S_ISREG(st.st_mode)   ? HostFileKind::kRegular
                : S_ISDIR(st.st_mode) ? HostFileKind::kDirectory
                                      : HostFileKind::kOther;
  // The check for a positive size keeps a negative off_t from becoming a huge unsigned number.
  status.size = S_ISREG(st.st_mode) && st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  return true;
}

long ReadHost(HostHandle file, void* into, std::size_t count) {
  for (;;) {
    const ssize_t n = ::read(static_cast<int>(file), into, count);
    // Every result but an interrupted call leaves the loop, so a short count goes back to the
    // caller as it is.
    if (n >= 0 || errno != EINTR) return static_cast<long>(n);
  }
}

long ReadHostAt(HostHandle file, std::uint64_t offset, void* into, std::size_t count) {
  for (;;) {
    const ssize_t n = ::pread(static_cast<int>(file), into, count, static_cast<off_t>(offset));
    if (n >= 0 || errno != EINTR) return static_cast<long>(n);
  }
}

bool NothingToReadYet(int error) {
  return error == EAGAIN || error == EWOULDBLOCK;
}

bool WriteAllHost(HostHandle file, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(static_cast<int>(file), bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing sets no errno, so one is set here for LastSystemError;
      // WriteErrorNumber turns ENOSPC into 101.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    // After a short write the loop goes on from there: 300 of 1000 bytes taken leaves 700 to write
    // from offset 300.
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Not retried on EINTR: Linux has released the descriptor by then, and its number may already
// belong to another file.
bool CloseHost(HostHandle file) {
  return ::close(static_cast<int>(file)) == 0;
}

}  // namespace dos
