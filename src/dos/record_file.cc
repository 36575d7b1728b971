#include "dos/record_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "dos/dos_error.h"
#include "dos/dos_path.h"
#include "dos/open_for_reading.h"

namespace dos {

RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

void RecordFile::Open(std::string_view dosPath) {
  if (fd_ >= 0) ::close(fd_);
  const std::string host = HostPath(dosPath);
  fd_ = OpenForReading(host);  // a FIFO in the file's place has no size, so it holds no records
  position_ = 0;
  if (fd_ >= 0) {
    struct stat st {};
    if (fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {  // a directory is no file of records
      ::close(fd_);
      fd_ = -1;
    }
  }
}

int RecordFile::Eof(bool& atEnd) {
  atEnd = true;
  if (fd_ < 0) return kFileNotOpen;
  struct stat st {};
  if (fstat(fd_, &st) != 0) return ReadErrorNumber(errno);
  atEnd = position_ >= st.st_size;
  return 0;
}

int RecordFile::Seek(std::int64_t record) {
  if (fd_ < 0) return kFileNotOpen;
  if (record < 0) return kDiskReadError;
  position_ = record * static_cast<std::int64_t>(recordSize_);
  return 0;
}

int RecordFile::Read(std::uint8_t* record) {
  if (fd_ < 0) return kFileNotOpen;
  std::size_t got = 0;
  while (got < recordSize_) {
    const ssize_t n = ::pread(fd_, record + got, recordSize_ - got, position_ + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ReadErrorNumber(errno);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  position_ += static_cast<std::int64_t>(got);
  return got == recordSize_ ? 0 : kDiskReadError;
}

int RecordFile::Close() {
  if (fd_ < 0) return kFileNotOpen;
  const int result = ::close(fd_);
  fd_ = -1;
  return result == 0 ? 0 : ReadErrorNumber(errno);
}

}  // namespace dos
