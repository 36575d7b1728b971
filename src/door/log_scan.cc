// The log scan. The log can be very large (every call appends to it), so it is mapped whole and read
// from its end backwards: the last matching line wins, so the first match found from the end is the
// answer, and the lines before it need not be looked at. No allocation inside the scan.
#include "door/log_scan.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "door/program_state.h"
#include "dos/file_view.h"
#include "dos/run_time_error.h"
#include "kit/door.h"

namespace {

constexpr std::size_t kLineLimit = 75;         // characters of a line that count
constexpr std::size_t kLastTimePosition = 20;  // the login time starts at position 1 to 20
constexpr std::size_t kTimeLength = 5;         // "HH:MM"
constexpr std::size_t kSecondsOffset = 6;      // seconds at p + 6 and p + 7; p + 5 is not looked at
constexpr char kEndOfFileMark = 26;
constexpr std::size_t kLogPathOffset = 1410;  // CONFIG.RA: log file path, String[60]
constexpr std::size_t kLogPathMax = 60;

inline unsigned char Upper(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
}

// Whether the upper-cased `line` holds `name` (already upper-cased, not empty).
bool HoldsName(const unsigned char* line, std::size_t length, std::string_view name) {
  const std::size_t n = name.size();
  if (n > length) return false;
  const auto* wanted = reinterpret_cast<const unsigned char*>(name.data());
  for (std::size_t i = 0; i + n <= length; ++i) {
    if (Upper(line[i]) != wanted[0]) continue;
    std::size_t k = 1;
    while (k < n && Upper(line[i + k]) == wanted[k]) ++k;
    if (k == n) return true;
  }
  return false;
}

// Whether the upper-cased line has the login time at 0-based index q: the five characters from q (fewer
// where the line ends) equal the login time.
inline bool TimeAt(const unsigned char* line, std::size_t length, std::size_t q, std::string_view time) {
  const std::size_t available = std::min(kTimeLength, length - q);  // q < length
  if (available != time.size()) return false;
  for (std::size_t i = 0; i < available; ++i) {
    if (Upper(line[q + i]) != static_cast<unsigned char>(time[i])) return false;
  }
  return true;
}

// The 0-based index of the last login time at positions 1 to 20 of a line that also holds the name, or
// -1 when the line does not match.
long MatchLine(const unsigned char* line, std::size_t length, std::string_view name, std::string_view time) {
  long last = -1;
  const std::size_t positions = std::min(kLastTimePosition, length);
  for (std::size_t q = 0; q < positions; ++q) {
    if (TimeAt(line, length, q, time)) last = static_cast<long>(q);
  }
  if (last < 0 || !HoldsName(line, length, name)) return -1;
  return last;
}

// Index of the last `c` in base[0, end), or -1.
inline long LastBefore(const char* base, char c, std::size_t end) {
  const void* hit = end == 0 ? nullptr : memrchr(base, c, end);
  return hit == nullptr ? -1 : static_cast<const char*>(hit) - base;
}

}  // namespace

std::string FindLoginSeconds(std::string_view log, std::string_view upperUserName, std::string_view loginTime,
                             bool& found) {
  found = false;
  if (upperUserName.empty() || loginTime.empty() || loginTime.size() > kTimeLength) return {};
  const char* base = log.data();
  // Character 26 ends a DOS text file; nothing after it is read.
  std::size_t end = log.size();
  if (const void* mark = end == 0 ? nullptr : std::memchr(base, kEndOfFileMark, end)) {
    end = static_cast<std::size_t>(static_cast<const char*>(mark) - base);
  }
  // A line ends at CR, at CR LF, and also at a bare LF, as logs written by Unix tools end their lines.
  long cr = LastBefore(base, '\r', end);
  long lf = LastBefore(base, '\n', end);
  std::size_t lineEnd = end;
  for (;;) {
    const long separator = std::max(cr, lf);
    const std::size_t start = static_cast<std::size_t>(separator + 1);
    const auto* line = reinterpret_cast<const unsigned char*>(base + start);
    const std::size_t length = std::min(lineEnd - start, kLineLimit);
    if (const long q = MatchLine(line, length, upperUserName, loginTime); q >= 0) {
      found = true;
      const std::size_t first = static_cast<std::size_t>(q) + kSecondsOffset;
      std::string seconds;
      for (std::size_t i = first; i < length && i < first + 2; ++i)
        seconds.push_back(static_cast<char>(Upper(line[i])));
      return seconds;
    }
    if (separator < 0) return {};
    lineEnd = static_cast<std::size_t>(separator);
    if (separator == lf) {
      if (lineEnd > 0 && base[lineEnd - 1] == '\r') --lineEnd;  // CR LF is one line end
      lf = LastBefore(base, '\n', lineEnd);
    }
    if (cr >= static_cast<long>(lineEnd)) cr = LastBefore(base, '\r', lineEnd);
  }
}

void ScanLogForLoginSeconds() {
  const std::uint8_t* record = CallContext.configRecord.data();
  // A length byte larger than its slot is cut to the slot.
  const std::size_t length = std::min<std::size_t>(record[kLogPathOffset], kLogPathMax);
  const std::string path(reinterpret_cast<const char*>(record + kLogPathOffset + 1), length);

  dos::FileView log;
  // A failed open shows at the first end-of-file test, with the open's error number.
  dos::CheckIo(log.Open(path), "Eof", path);
  const std::string_view bytes = log.bytes();

  // The user name is turned to upper case as the first line is read; a log without lines leaves it.
  if (!bytes.empty() && bytes.front() != kEndOfFileMark) {
    std::string upper(CallContext.userName.view());
    for (char& c : upper) c = static_cast<char>(Upper(static_cast<unsigned char>(c)));
    CallContext.userName = upper;
  }
  bool found = false;
  std::string seconds = FindLoginSeconds(bytes, CallContext.userName.view(), DoorLoginTime.view(), found);
  if (found) CallContext.loginSeconds = seconds;
  log.Close();
}
