// Files of fixed-size records opened for reading, as the DOS run-time reads them.
//
// Opening never fails by itself: after a failed open the file stays closed, and the next operation
// reports 103 (file not open). A read that finds fewer bytes than a whole record reports 100.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dos/host_file.h"

namespace dos {

class RecordFile {
 public:
  explicit RecordFile(std::size_t recordSize) : recordSize_(recordSize) {}
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();

  void Open(std::string_view dosPath);
  // True when the read position is at or past the end of the file. 0 or the DOS error number.
  int Eof(bool& atEnd);
  // Places the read position at record number `record` (byte recordSize * record).
  int Seek(std::int64_t record);
  // Reads one record into `record` (recordSize bytes) and moves past it.
  int Read(std::uint8_t* record);
  int Close();

 private:
  std::size_t recordSize_;
  HostHandle fd_ = kNoHandle;
  std::int64_t position_ = 0;  // in bytes
};

}  // namespace dos
