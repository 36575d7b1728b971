#include "dos/read_only_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "dos/dos_error.h"
#include "dos/open_for_reading.h"

namespace dos {
namespace {

constexpr std::size_t kReadBlock = std::size_t{1} << 20;
// What is read of a file that cannot be read where asked: a device that never ends (/dev/zero) is read
// this far.
constexpr std::size_t kMostReadWhole = 16 * kReadBlock;

// Reads what `fd` holds without waiting, at most kMostReadWhole bytes, into `whole`: 0 or the DOS
// error number of a failed read.
int ReadWhole(int fd, std::string& whole) {
  while (whole.size() < kMostReadWhole) {
    const std::size_t had = whole.size();
    whole.resize(std::min(had + kReadBlock, kMostReadWhole));
    const ssize_t n = ::read(fd, whole.data() + had, whole.size() - had);
    whole.resize(had + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;  // nothing more for now: the end
    if (n < 0) return ReadErrorNumber(errno);
    if (n == 0) break;
  }
  return 0;
}

}  // namespace

ReadOnlyFile::~ReadOnlyFile() {
  if (fd_ >= 0) ::close(static_cast<int>(fd_));
}

int ReadOnlyFile::Open(const std::string& hostPath) {
  if (hostPath.empty()) return kFileNotFound;  // an empty name names no file (not the current directory)
  const int fd = OpenForReading(hostPath);
  if (fd < 0) return OpenErrorNumber(errno, hostPath.c_str());
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    const int error = ReadErrorNumber(errno);
    ::close(fd);
    return error;
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return kAccessDenied;
  }
  if (S_ISREG(st.st_mode) && st.st_size > 0) {
    fd_ = fd;
    size_ = static_cast<std::uint64_t>(st.st_size);
    return 0;
  }
  // A pipe, a device, or a file that reports no size: what it holds now.
  const int error = ReadWhole(fd, whole_);
  ::close(fd);
  if (error != 0) whole_.clear();
  size_ = whole_.size();
  return error;
}

long ReadOnlyFile::ReadAt(std::uint64_t offset, char* into, std::size_t count, int& error) {
  if (fd_ < 0) {
    if (offset >= whole_.size()) return 0;
    const std::size_t n = std::min<std::uint64_t>(count, whole_.size() - offset);
    std::memcpy(into, whole_.data() + offset, n);
    return static_cast<long>(n);
  }
  for (;;) {
    const ssize_t n = ::pread(static_cast<int>(fd_), into, count, static_cast<off_t>(offset));
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    error = ReadErrorNumber(errno);
    return -1;
  }
}

}  // namespace dos
