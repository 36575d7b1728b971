// Where the search reads the log's bytes from: a file on the host (the door's case) or bytes in memory
// (tests and fuzz targets). The search reads a block at a time from any offset, in any order; another
// program may cut the file short meanwhile (a BBS truncating or rotating its log in place), and a read
// then simply gives fewer bytes, or none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dos/read_only_file.h"

namespace logsearch {

class LogSource {
 public:
  virtual ~LogSource() = default;
  // The log's size when it was opened: the search reads no further.
  virtual std::uint64_t Size() const = 0;
  // Reads up to `count` bytes from `offset` into `into`: how many it read (0 at the log's end), or -1
  // with `error` set to the DOS error number of a failed read.
  virtual long ReadAt(std::uint64_t offset, char* into, std::size_t count, int& error) = 0;
};

// A log file on the host, read-only, through the DOS services (dos/read_only_file.h): never mapped,
// so a file cut short under the search is only a short read.
class FileLogSource : public LogSource {
 public:
  // Opens the file at `hostPath`: 0, or the DOS error number of the open (2 when it does not exist, 5
  // for a directory) or of the reading of what cannot be read where asked.
  int Open(const std::string& hostPath) { return file_.Open(hostPath); }
  std::uint64_t Size() const override { return file_.Size(); }
  long ReadAt(std::uint64_t offset, char* into, std::size_t count, int& error) override {
    return file_.ReadAt(offset, into, count, error);
  }

 private:
  dos::ReadOnlyFile file_;
};

// Bytes in memory; the view must outlive the source.
class MemoryLogSource : public LogSource {
 public:
  explicit MemoryLogSource(std::string_view bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  long ReadAt(std::uint64_t offset, char* into, std::size_t count, int& error) override;

 private:
  std::string_view bytes_;
};

}  // namespace logsearch
