// Where the search reads the log's bytes from: a file on the host (the door's case: read, or mapped
// where the system allows it) or bytes in memory (tests and fuzz targets). The search reads a block at
// a time from any offset, in any order, or reads the bytes in place where the source holds them in
// memory. Another program may cut the file short meanwhile (a BBS truncating or rotating its log in
// place): a read then simply gives fewer bytes, or none, and bytes read in place past the cut read as
// zeros, which the source owns up to afterwards (IntactSize).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dos/mapped_file.h"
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
  // The log's Size() bytes in place, where the source holds them in memory, for a search that reads
  // them without a copy; null where it does not (the search then reads them with ReadAt).
  virtual const char* InPlace() const { return nullptr; }
  // How many bytes from the start were the log's when they were read in place: Size() unless the log
  // was cut short meanwhile.
  virtual std::uint64_t IntactSize() const { return Size(); }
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
  const dos::ReadOnlyFile& file() const { return file_; }

 private:
  dos::ReadOnlyFile file_;
};

// A log file on the host mapped into memory and read in place (dos/mapped_file.h), where the system
// allows it; a page that another program cuts off under the search reads as zeros, and IntactSize says
// where the file was cut.
class MappedLogSource : public LogSource {
 public:
  // Maps the regular file that `file` has open; false where it cannot (the file is then to be read).
  bool Map(const dos::ReadOnlyFile& file) {
    return file.Size() > 0 && mapping_.Map(file.Handle(), file.Size());
  }
  std::uint64_t Size() const override { return mapping_.size(); }
  long ReadAt(std::uint64_t offset, char* into, std::size_t count, int& error) override;
  const char* InPlace() const override { return mapping_.data(); }
  std::uint64_t IntactSize() const override { return mapping_.IntactSize(); }

 private:
  dos::MappedFile mapping_;
};

// Bytes in memory; the view must outlive the source. Read with ReadAt, or in place where asked (so
// that the tests take the search both ways).
class MemoryLogSource : public LogSource {
 public:
  enum class Reading { kCopied, kInPlace };
  explicit MemoryLogSource(std::string_view bytes, Reading reading = Reading::kCopied)
      : bytes_(bytes), reading_(reading) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  long ReadAt(std::uint64_t offset, char* into, std::size_t count, int& error) override;
  const char* InPlace() const override { return reading_ == Reading::kInPlace ? bytes_.data() : nullptr; }

 private:
  std::string_view bytes_;
  Reading reading_;
};

}  // namespace logsearch
