#include "dos/file_view.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dos/dos_error.h"
#include "dos/dos_path.h"
#include "dos/open_for_reading.h"

namespace dos {
namespace {
constexpr std::size_t kBlock = 1 << 20;
// What is read of a file that cannot be mapped: a device that never ends (/dev/zero) is read this far.
constexpr std::size_t kMostUnmapped = 16 * kBlock;
}  // namespace

FileView::~FileView() {
  Close();
}

void FileView::Close() {
  if (mapped_) {
    munmap(const_cast<char*>(data_), size_);
  } else {
    std::free(const_cast<char*>(data_));
  }
  data_ = nullptr;
  size_ = 0;
  mapped_ = false;
}

int FileView::Open(std::string_view dosPath) {
  Close();
  if (dosPath.empty()) return kFileNotFound;  // an empty name names no file (not the current directory)
  const std::string host = HostPath(dosPath);
  const int fd = OpenForReading(host);
  if (fd < 0) return OpenErrorNumber(errno, host.c_str());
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
    void* map = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (map != MAP_FAILED) {
      madvise(map, static_cast<std::size_t>(st.st_size), MADV_SEQUENTIAL);
      data_ = static_cast<const char*>(map);
      size_ = static_cast<std::size_t>(st.st_size);
      mapped_ = true;
      ::close(fd);
      return 0;
    }
  }
  // Not mappable (a pipe, a device, an empty file): read it in large blocks, as far as it goes without
  // waiting and no further than kMostUnmapped.
  char* block = nullptr;
  std::size_t capacity = 0;
  while (size_ < kMostUnmapped) {
    if (size_ == capacity) {
      char* grown = static_cast<char*>(std::realloc(block, capacity + kBlock));
      if (grown == nullptr) {
        std::free(block);
        ::close(fd);
        size_ = 0;
        return kDiskReadError;
      }
      block = grown;
      capacity += kBlock;
    }
    const ssize_t n = ::read(fd, block + size_, capacity - size_);  // capacity <= kMostUnmapped
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;  // nothing more for now: the end
    if (n < 0) {
      const int error = ReadErrorNumber(errno);
      std::free(block);
      ::close(fd);
      size_ = 0;
      return error;
    }
    if (n == 0) break;
    size_ += static_cast<std::size_t>(n);
  }
  ::close(fd);
  data_ = block;
  return 0;
}

}  // namespace dos
