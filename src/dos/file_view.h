// The whole contents of a file, for scans that must not go line by line: a regular file is mapped into
// memory, anything else (a pipe, a device) is read in large blocks, as much as it holds without
// waiting (a FIFO with no writer holds nothing) and at most 16 MiB. Read-only. Another program may
// shorten a mapped file while it is viewed: see dos/mapped_scan_guard.h for reading it then.
#pragma once

#include <cstddef>
#include <string_view>

namespace dos {

class FileView {
 public:
  FileView() = default;
  FileView(const FileView&) = delete;
  FileView& operator=(const FileView&) = delete;
  ~FileView();

  // Opens and maps the file at the DOS path. Returns 0 or the DOS error number of the open or read.
  int Open(std::string_view dosPath);
  std::string_view bytes() const { return {data_, size_}; }
  void Close();

 private:
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;  // data_ is a mapping (else a heap block)
};

}  // namespace dos
