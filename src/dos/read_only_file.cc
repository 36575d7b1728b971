#include "dos/read_only_file.h"

#include <algorithm>
#include <cstring>

#include "dos/dos_error.h"
#include "dos/open_for_reading.h"

namespace dos {
namespace {

constexpr std::size_t kReadBlock = std::size_t{1} << 20;
// What is read of a file that cannot be read where asked: a device that never ends (/dev/zero) is read
// this far.
constexpr std::size_t kMostReadWhole = 16 * kReadBlock;

// Reads what `file` holds without waiting, at most kMostReadWhole bytes, into `whole`: 0 or the DOS
// error number of a failed read.
int ReadWhole(HostHandle file, std::string& whole) {
  while (whole.size() < kMostReadWhole) {
    const std::size_t had = whole.size();
    whole.resize(std::min(had + kReadBlock, kMostReadWhole));
    const long n = ReadHost(file, whole.data() + had, whole.size() - had);
    const int error = n < 0 ? LastSystemError() : 0;
    whole.resize(had + static_cast<std::size_t>(std::max<long>(n, 0)));
    if (n < 0) {
      if (NothingToReadYet(error)) break;  // nothing more for now: the end
      return ReadErrorNumber(error);
    }
    if (n == 0) break;
  }
  return 0;
}

}  // namespace

ReadOnlyFile::~ReadOnlyFile() {
  if (fd_ != kNoHandle) CloseHost(fd_);
}

int ReadOnlyFile::Open(const std::string& hostPath) {
  if (hostPath.empty()) return kFileNotFound;  // an empty name names no file (not the current directory)
  const HostHandle file = OpenForReading(hostPath);
  if (file == kNoHandle) return OpenErrorNumber(LastSystemError(), hostPath.c_str());
  HostFileStatus status;
  if (!StatusOf(file, status)) {
    const int error = ReadErrorNumber(LastSystemError());
    CloseHost(file);
    return error;
  }
  if (status.kind == HostFileKind::kDirectory) {
    CloseHost(file);
    return kAccessDenied;
  }
  if (status.kind == HostFileKind::kRegular && status.size > 0) {
    fd_ = file;
    size_ = status.size;
    return 0;
  }
  // A pipe, a device, or a file that reports no size: what it holds now.
  const int error = ReadWhole(file, whole_);
  CloseHost(file);
  if (error != 0) whole_.clear();
  size_ = whole_.size();
  return error;
}

long ReadOnlyFile::ReadAt(std::uint64_t offset, char* into, std::size_t count, int& error) {
  if (fd_ == kNoHandle) {
    if (offset >= whole_.size()) return 0;
    const std::size_t n = std::min<std::uint64_t>(count, whole_.size() - offset);
    std::memcpy(into, whole_.data() + offset, n);
    return static_cast<long>(n);
  }
  const long n = ReadHostAt(fd_, offset, into, count);
  if (n < 0) error = ReadErrorNumber(LastSystemError());
  return n;
}

}  // namespace dos
