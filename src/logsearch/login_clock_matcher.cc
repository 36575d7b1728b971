// The search runs from the log's end backwards, line by line, and stops at the first line that
// matches: that is the last one. It allocates nothing and holds no object with a destructor while it
// reads the mapping, so that a guarded scan may leave it at any read.
#include "logsearch/login_clock_matcher.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "dos/mapped_scan_guard.h"
#include "logsearch/upper_case.h"

namespace {

constexpr std::size_t kLineLimit = 75;         // characters of a line that count
constexpr std::size_t kLastTimePosition = 20;  // the time stamp starts at position 1 to 20
constexpr std::size_t kStampLength = 8;        // "HH:MM:SS"
constexpr char kEndOfFileMark = 26;

// Two digits at `at` that make a number of at most `highest`, else -1.
int TwoDigits(const char* text, int highest) {
  if (text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9') return -1;
  const int value = (text[0] - '0') * 10 + (text[1] - '0');
  return value <= highest ? value : -1;
}

bool StampAt(const char* text) {
  return TwoDigits(text, 23) >= 0 && text[2] == ':' && TwoDigits(text + 3, 59) >= 0 && text[5] == ':' &&
         TwoDigits(text + 6, 59) >= 0;
}

bool HoldsName(const char* line, std::size_t length, std::string_view name) {
  if (name.size() > length) return false;
  for (std::size_t i = 0; i + name.size() <= length; ++i) {
    std::size_t k = 0;
    while (k < name.size() &&
           LogUpper(static_cast<unsigned char>(line[i + k])) == static_cast<unsigned char>(name[k]))
      ++k;
    if (k == name.size()) return true;
  }
  return false;
}

struct Scan {
  const char* base = nullptr;
  std::size_t size = 0;
  std::string_view name;
  bool found = false;
  char stamp[kStampLength] = {};
};

void RunScan(void* context) {
  Scan& scan = *static_cast<Scan*>(context);
  scan.found = false;
  if (scan.name.empty()) return;
  const char* base = scan.base;
  std::size_t end = scan.size;
  if (const void* mark = end == 0 ? nullptr : std::memchr(base, kEndOfFileMark, end))
    end = static_cast<std::size_t>(static_cast<const char*>(mark) - base);
  std::size_t lineEnd = end;
  for (;;) {
    std::size_t start = lineEnd;
    while (start > 0 && base[start - 1] != '\r' && base[start - 1] != '\n') --start;
    const std::size_t length = std::min(lineEnd - start, kLineLimit);
    const char* line = base + start;
    if (length >= kStampLength) {
      const std::size_t positions = std::min(kLastTimePosition, length - kStampLength + 1);
      for (std::size_t q = positions; q-- > 0;) {
        if (StampAt(line + q)) {
          if (HoldsName(line, length, scan.name)) {
            std::memcpy(scan.stamp, line + q, kStampLength);
            scan.found = true;
            return;
          }
          break;  // the name is not on this line at all
        }
      }
    }
    if (start == 0) return;
    lineEnd = start - 1;
    if (base[lineEnd] == '\n' && lineEnd > 0 && base[lineEnd - 1] == '\r') --lineEnd;  // CR LF: one end
  }
}

LoginClockScan ResultOf(const Scan& scan) {
  LoginClockScan result;
  result.found = scan.found;
  if (scan.found) {
    result.time.assign(scan.stamp, 5);
    result.seconds.assign(scan.stamp + 6, 2);
  }
  return result;
}

}  // namespace

LoginClockScan FindLoginClock(std::string_view log, std::string_view upperUserName) {
  Scan scan;
  scan.base = log.data();
  scan.size = log.size();
  scan.name = upperUserName;
  RunScan(&scan);
  return ResultOf(scan);
}

LoginClockScan FindLoginClockInMapping(std::string_view mapped, const std::string& hostPath,
                                       std::string_view upperUserName) {
  Scan scan;
  scan.base = mapped.data();
  scan.size = mapped.size();
  scan.name = upperUserName;
  std::size_t faultOffset = 0;
  while (!dos::RunGuardedScan(RunScan, &scan, mapped.data(), mapped.size(), faultOffset)) {
    // Cut short while read: it ends where its pages end now, or sooner, as its size says now.
    scan.size = std::min(scan.size, faultOffset);
    struct stat st {};
    if (stat(hostPath.c_str(), &st) == 0 && static_cast<std::size_t>(st.st_size) < scan.size)
      scan.size = static_cast<std::size_t>(st.st_size);
  }
  return ResultOf(scan);
}
