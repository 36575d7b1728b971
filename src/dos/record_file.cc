#include "dos/record_file.h"

#include <string>

#include "dos/dos_error.h"
#include "dos/dos_path.h"
#include "dos/open_for_reading.h"

namespace dos {

RecordFile::~RecordFile() {
  if (fd_ != kNoHandle) CloseHost(fd_);
}

void RecordFile::Open(std::string_view dosPath) {
  if (fd_ != kNoHandle) CloseHost(fd_);
  const std::string host = HostPath(dosPath);
  fd_ = OpenForReading(host);  // a FIFO in the file's place has no size, so it holds no records
  position_ = 0;
  if (fd_ != kNoHandle) {
    HostFileStatus status;
    if (!StatusOf(fd_, status) ||
        status.kind == HostFileKind::kDirectory) {  // a directory is no file of records
      CloseHost(fd_);
      fd_ = kNoHandle;
    }
  }
}

int RecordFile::Eof(bool& atEnd) {
  atEnd = true;
  if (fd_ == kNoHandle) return kFileNotOpen;
  HostFileStatus status;
  if (!StatusOf(fd_, status)) return ReadErrorNumber(LastSystemError());
  atEnd = position_ >= static_cast<std::int64_t>(status.size);
  return 0;
}

int RecordFile::Seek(std::int64_t record) {
  if (fd_ == kNoHandle) return kFileNotOpen;
  if (record < 0) return kDiskReadError;
  position_ = record * static_cast<std::int64_t>(recordSize_);
  return 0;
}

int RecordFile::Read(std::uint8_t* record) {
  if (fd_ == kNoHandle) return kFileNotOpen;
  std::size_t got = 0;
  while (got < recordSize_) {
    const long n =
        ReadHostAt(fd_, static_cast<std::uint64_t>(position_) + got, record + got, recordSize_ - got);
    if (n < 0) return ReadErrorNumber(LastSystemError());
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  position_ += static_cast<std::int64_t>(got);
  return got == recordSize_ ? 0 : kDiskReadError;
}

int RecordFile::Close() {
  if (fd_ == kNoHandle) return kFileNotOpen;
  const bool closed = CloseHost(fd_);
  fd_ = kNoHandle;
  return closed ? 0 : ReadErrorNumber(LastSystemError());
}

}  // namespace dos
