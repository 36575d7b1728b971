#include "logsearch/last_line_search.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "dos/dos_error.h"

namespace logsearch {
namespace {

// The bytes of the next block up that a window holds beyond its own: a line that begins in the window
// counts with its first 75 characters, which may run on into them.
constexpr std::size_t kCarry = kLineLimit;

// The buffer of the whole search, aligned to a page (the kernel's copy into it runs fastest so). It
// has exactly the room a window of the log can take, so that a read beyond a window shows under
// AddressSanitizer where the log is small.
class SearchBuffer {
 public:
  explicit SearchBuffer(std::size_t size)
      : bytes_(static_cast<char*>(::operator new[](std::max<std::size_t>(size, 1), kAlignment))) {}
  char* data() const { return bytes_.get(); }

 private:
  static constexpr std::align_val_t kAlignment{4096};
  struct Release {
    void operator()(char* bytes) const { ::operator delete[](bytes, kAlignment); }
  };
  std::unique_ptr<char[], Release> bytes_;
};

// The log as read so far: where it ends, lowered when a read comes back short.
class LogReader {
 public:
  LogReader(LogSource& source, std::uint64_t end) : source_(source), inPlace_(source.InPlace()), end_(end) {}
  std::uint64_t end() const { return end_; }
  int error() const { return error_; }
  // The log ends at `at` (a character 26 stands there, or a read found its end there), if not sooner.
  void EndAt(std::uint64_t at) { end_ = std::min(end_, at); }

  // Reads [offset, offset + count), which lies below end(), into `into`: the bytes read. Fewer than
  // asked means the log was cut short, and end() is lowered to where it now ends; none after an error.
  std::size_t Read(std::uint64_t offset, char* into, std::size_t count) {
    std::size_t got = 0;
    while (got < count && error_ == 0) {
      const long n = source_.ReadAt(offset + got, into + got, count - got, error_);
      if (n < 0 && error_ == 0) error_ = dos::kDiskReadError;  // a failed read without a number of its own
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (error_ != 0) return 0;
    if (got < count) EndAt(offset + got);
    return got;
  }

  // The window of [offset, offset + count), which lies below end(), with the `carried` bytes that
  // followed it in the window before right behind it: in place where the source holds the log in
  // memory (where they follow it anyway), else read into `buffer`, behind which they are moved first.
  // `got` is set to the bytes of [offset, offset + count) there are.
  const char* Window(std::uint64_t offset, std::size_t count, std::size_t carried, char* buffer,
                     std::size_t& got) {
    if (inPlace_ != nullptr) {
      got = count;
      return inPlace_ + offset;
    }
    std::memmove(buffer + count, buffer, carried);
    got = Read(offset, buffer, count);
    return buffer;
  }

  // The place of the first character 26 in [0, limit), or where the log now ends if that is sooner, or
  // `limit`: read a block at a time into `buffer`, or found in place.
  std::uint64_t FirstEndBelow(char* buffer, std::size_t blockSize, std::uint64_t limit) {
    if (inPlace_ != nullptr) {
      const void* mark = std::memchr(inPlace_, kEndOfFileMark, static_cast<std::size_t>(limit));
      return mark == nullptr ? limit : static_cast<std::uint64_t>(static_cast<const char*>(mark) - inPlace_);
    }
    for (std::uint64_t offset = 0; offset < limit; offset += blockSize) {
      const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(blockSize, limit - offset));
      const std::size_t got = Read(offset, buffer, wanted);
      if (const void* mark = std::memchr(buffer, kEndOfFileMark, got))
        return offset + static_cast<std::size_t>(static_cast<const char*>(mark) - buffer);
      if (got < wanted) return offset + got;  // the log ends there now (or could not be read)
    }
    return limit;
  }

 private:
  LogSource& source_;
  const char* inPlace_;
  std::uint64_t end_;
  int error_ = 0;
};

// The search from the log's end backwards: true at the first (so the last) line that matches, with
// `matchEnd` just past its counted characters. Each window is one block, at a multiple of the block
// size, with the first bytes of the block above it behind it; a line is judged in the window where it
// starts, except that a line starting at a block's first byte is judged with the block below, whose
// window ends with it.
bool LastMatchBelow(LogReader& log, LineMatcher& matcher, char* buffer, std::size_t blockSize,
                    std::uint64_t& matchEnd) {
  if (log.end() == 0) return false;
  std::size_t carried = 0;  // the bytes of the block above, at buffer[0, carried) before the move
  for (std::uint64_t offset = (log.end() - 1) / blockSize * blockSize;; offset -= blockSize) {
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(blockSize, log.end() - offset));
    std::size_t got = 0;
    const char* window = log.Window(offset, wanted, carried, buffer, got);
    if (log.error() != 0) return false;
    const std::size_t size = got < wanted ? got : got + carried;  // cut short: nothing above it is left
    LineMatch match;
    if (matcher.LastMatch(window, size, offset == 0, got, match)) {
      matchEnd = offset + match.end;
      return true;
    }
    if (offset == 0) return false;
    carried = std::min(size, kCarry);
  }
}

// One search of the log as far as `end`.
LastLineFound SearchBelow(LogSource& source, LineMatcher& matcher, std::size_t blockSize, std::uint64_t end) {
  LogReader log(source, end);
  const std::size_t room = source.InPlace() != nullptr ? 0 : std::min<std::uint64_t>(end, blockSize + kCarry);
  const SearchBuffer buffer(room);
  LastLineFound result;
  for (bool markFree = false; matcher.CanMatch();) {
    std::uint64_t matchEnd = 0;
    const bool found = LastMatchBelow(log, matcher, buffer.data(), blockSize, matchEnd);
    if (markFree || log.error() != 0) {
      result.found = found;
      break;
    }
    // A line that matches ends with its counted characters, and a character 26 after them leaves it
    // whole; without a match the log needs looking at only where a cut line may match alone.
    const std::uint64_t limit = found ? matchEnd : matcher.CutLineMayMatchAlone() ? log.end() : 0;
    const std::uint64_t mark = log.FirstEndBelow(buffer.data(), blockSize, limit);
    if (mark >= limit || log.error() != 0) {
      result.found = found;
      break;
    }
    log.EndAt(mark);  // the bytes below it hold no character 26
    markFree = true;
  }
  char first = 0;
  if (log.error() == 0 && log.end() > 0 && log.Read(0, &first, 1) == 1) {
    result.hasFirstLine = first != kEndOfFileMark;
  }
  result.error = log.error();
  if (result.error != 0) result.found = false;
  return result;
}

}  // namespace

LastLineFound SearchLastLine(LogSource& source, LineMatcher& matcher, std::size_t blockSize) {
  for (std::uint64_t end = source.Size();;) {
    const LastLineFound result = SearchBelow(source, matcher, blockSize, end);
    // Bytes read in place past a cut read as zeros: the log is then searched again as it ends now.
    const std::uint64_t intact = source.IntactSize();
    if (intact >= end) return result;
    end = intact;
  }
}

}  // namespace logsearch
