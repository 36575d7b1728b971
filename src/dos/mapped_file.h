// A large file mapped into memory to be read in place, for a search that would otherwise copy every
// byte of it. Another program may cut the file short while it is mapped (a BBS truncating or rotating
// its log in place): a read of a page that lies wholly past the new end would raise SIGBUS and end the
// process. The mapping takes that signal itself: it puts zero pages in place of the page that went and
// of every page after it, the read goes on, and the mapping notes where the file was cut. Nothing
// leaves the code that was reading, so that code needs no care of its own; the reader asks afterwards
// how much of what it read was the file's (IntactSize).
//
// One mapping at a time (the door has one thread), and only where a mapping can be afforded and the
// system tells the address of a fault: on a 64-bit POSIX system. Elsewhere Map fails and the file is to
// be read with ordinary reads.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos {

// Whether Map can succeed here. Not on Windows: there a file with a mapped view cannot be cut short by
// the program that writes it, and a BBS that truncates its log in place would fail to.
#if defined(_WIN32)
inline constexpr bool kFilesCanBeMapped = false;
#else
inline constexpr bool kFilesCanBeMapped = sizeof(void*) >= 8;
#endif

class MappedFile {
 public:
  MappedFile() = default;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  // Maps the first `size` bytes of the regular file open on `handle` (a descriptor), read-only. False
  // when it cannot (another mapping is in use, the system does not allow it, the call failed).
  bool Map(long handle, std::uint64_t size);
  const char* data() const { return data_; }
  std::uint64_t size() const { return size_; }

  // How many bytes from the start were the file's when they were read: the smallest of size(), where
  // a page that had gone began when a read met one, and the file's size now (a cut within the last page
  // raises no fault: bytes past a file's end within its last page read as zeros).
  std::uint64_t IntactSize() const;

 private:
  void Unmap();

  const char* data_ = nullptr;
  std::uint64_t size_ = 0;
  long handle_ = -1;
};

}  // namespace dos
