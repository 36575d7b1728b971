// The system calls under the DOS services' files, one set for each system (host_file_posix.cc,
// host_file_windows.cc): a file opened to be read, its kind and size, reads at its position or at an
// offset, a whole write, the close, and the system's error number of the call that failed. The files
// of the DOS services (text, record, whole and read-only files) are built on these alone, so that their
// rules are the same on every system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dos {

// A file of the host system: a descriptor on POSIX, a file HANDLE on Windows (whose values Windows keeps
// within 32 bits, so that they pass between 32- and 64-bit programs), or kNoHandle.
using HostHandle = long;
inline constexpr HostHandle kNoHandle = -1;

// The system's error number of the last call here that failed on this thread: errno on POSIX,
// GetLastError() on Windows. dos_error.h maps it onto the DOS numbers.
int LastSystemError();
// The system's own words for that number (strerror, FormatMessage), for a message to the sysop.
std::string SystemErrorText(int error);

enum class HostFileKind { kRegular, kDirectory, kOther };
struct HostFileStatus {
  HostFileKind kind = HostFileKind::kOther;
  std::uint64_t size = 0;  // of a regular file; 0 for anything else
};
// What the open file is. False when the system cannot say.
bool StatusOf(HostHandle file, HostFileStatus& status);

// Reads up to `count` bytes at the file's position, and moves it on: the number read, 0 at the end, or
// -1 (LastSystemError() says why). A read that a signal interrupts is tried again.
long ReadHost(HostHandle file, void* into, std::size_t count);
// The same at `offset`, leaving the position alone.
long ReadHostAt(HostHandle file, std::uint64_t offset, void* into, std::size_t count);
// Whether a read failed with `error` only because nothing has been written yet into a pipe that was
// opened without waiting for a writer: there is nothing more to read for now.
bool NothingToReadYet(int error);

// Writes all `size` bytes, again after a short write; false when a write fails (a write that takes
// nothing counts as a full disk).
bool WriteAllHost(HostHandle file, const void* data, std::size_t size);

// Closes the file; false when the close reports an error.
bool CloseHost(HostHandle file);

}  // namespace dos
