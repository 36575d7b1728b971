#include "dos/text_file.h"

#include "dos/dos_error.h"
#include "dos/dos_path.h"
#include "dos/open_for_reading.h"

namespace dos {
namespace {
constexpr std::size_t kBufferSize = 64 * 1024;
constexpr int kEndOfFileMark = 26;
}  // namespace

TextFile::~TextFile() {
  if (fd_ != kNoHandle) CloseHost(fd_);
}

void TextFile::Open(std::string_view dosPath) {
  if (fd_ != kNoHandle) CloseHost(fd_);
  fd_ = kNoHandle;
  if (dosPath.empty()) {
    openError_ = kFileNotFound;  // an empty name names no file (not the current directory)
  } else {
    const std::string host = HostPath(dosPath);
    fd_ = OpenForReading(host);
    openError_ = fd_ == kNoHandle ? OpenErrorNumber(LastSystemError(), host.c_str()) : 0;
  }
  opened_ = true;
  buffer_.resize(kBufferSize);
  position_ = filled_ = 0;
  atPhysicalEnd_ = false;
}

int TextFile::Fill() {
  position_ = filled_ = 0;
  const long n = ReadHost(fd_, buffer_.data(), buffer_.size());
  if (n < 0) {
    const int error = LastSystemError();
    if (!NothingToReadYet(error)) return ReadErrorNumber(error);
  }
  if (n <= 0) {  // the end, or nothing more written into a FIFO
    atPhysicalEnd_ = true;
    return 0;
  }
  filled_ = static_cast<std::size_t>(n);
  return 0;
}

int TextFile::Peek(int& byte) {
  if (position_ == filled_ && !atPhysicalEnd_) {
    if (int error = Fill(); error != 0) return error;
  }
  byte = position_ < filled_ ? static_cast<unsigned char>(buffer_[position_]) : -1;
  return 0;
}

int TextFile::ReadLine(std::string& line, std::size_t maxLength) {
  line.clear();
  if (openError_ != 0) return openError_;
  if (fd_ == kNoHandle) return kFileNotOpen;
  for (;;) {
    int byte;
    if (int error = Peek(byte); error != 0) return error;
    if (byte < 0 || byte == kEndOfFileMark) return 0;  // the mark stays: Eof sees it
    ++position_;
    if (byte == '\r') {
      if (int error = Peek(byte); error != 0) return error;
      if (byte == '\n') ++position_;
      return 0;
    }
    if (byte == '\n') return 0;
    if (line.size() < maxLength) line.push_back(static_cast<char>(byte));
  }
}

int TextFile::Eof(bool& atEnd) {
  atEnd = true;
  if (openError_ != 0) return openError_;
  if (fd_ == kNoHandle) return kFileNotOpen;
  int byte;
  if (int error = Peek(byte); error != 0) return error;
  atEnd = byte < 0 || byte == kEndOfFileMark;
  return 0;
}

int TextFile::Close() {
  if (openError_ != 0) {
    const int error = openError_;
    openError_ = 0;
    return error;
  }
  if (fd_ == kNoHandle) return kFileNotOpen;
  const bool closed = CloseHost(fd_);
  fd_ = kNoHandle;
  return closed ? 0 : ReadErrorNumber(LastSystemError());
}

}  // namespace dos
