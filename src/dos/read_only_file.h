// A file opened to be read where the reader asks, in any order, while another program may go on
// writing it, or cut it short (a BBS truncating or rotating its log in place): a read past the end it
// has by then gives fewer bytes, or none. Anything that is not a regular file with a size (a pipe, a
// device, a file that reports no size, as some of /proc do) is read whole at the open, as much as it
// holds without waiting and at most 16 MiB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "dos/host_file.h"

namespace dos {

class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  ~ReadOnlyFile();

  // Opens the file at `hostPath`: 0, or the DOS error number of the open (2 when it does not exist, 5
  // for a directory), or of the reading of what cannot be read where asked.
  int Open(const std::string& hostPath);
  // The size when it was opened.
  std::uint64_t Size() const { return size_; }
  // Reads up to `count` bytes from `offset` into `into`: how many it read (0 at the end), or -1 with
  // `error` set to the DOS error number of a failed read.
  long ReadAt(std::uint64_t offset, char* into, std::size_t count, int& error);
  // The system's handle of a regular file read where asked (a descriptor on POSIX, a HANDLE on
  // Windows), or -1.
  long Handle() const { return fd_; }

 private:
  HostHandle fd_ = kNoHandle;  // a regular file, read where asked
  std::string whole_;          // or what was read of anything else at the open
  std::uint64_t size_ = 0;
};

}  // namespace dos
