// The log scan. The log can be very large (every call appends to it), so it is mapped whole and read
// from its end backwards: the last matching line wins, so the first match found from the end is the
// answer, and the lines before it need not be looked at. For the usual login time (five bytes without
// letters) only the lines where the time's bytes and the name stand close together are judged
// (log_candidate_search.h), so its work goes with the size of the log, not with its number of lines nor
// with how many lines hold the login minute. No allocation inside the scan, and no object with a
// destructor: the scan of the mapping runs under a SIGBUS guard that may leave it at any read.
#include "logsearch/login_seconds_matcher.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "dos/file_view.h"
#include "dos/mapped_scan_guard.h"
#include "logsearch/byte_search.h"
#include "logsearch/candidate_search.h"
#include "logsearch/upper_case.h"

namespace {

constexpr std::size_t kLineLimit = 75;         // characters of a line that count
constexpr std::size_t kLastTimePosition = 20;  // the login time starts at position 1 to 20
constexpr std::size_t kTimeLength = 5;         // "HH:MM"
constexpr std::size_t kSecondsOffset = 6;      // seconds at p + 6 and p + 7; p + 5 is not looked at
constexpr char kEndOfFileMark = 26;

bool HasCapital(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Whether the upper-cased `line` holds `name` (not empty).
bool HoldsName(const unsigned char* line, std::size_t length, std::string_view name) {
  const std::size_t n = name.size();
  if (n > length) return false;
  const auto* wanted = reinterpret_cast<const unsigned char*>(name.data());
  for (std::size_t i = 0; i + n <= length; ++i) {
    if (LogUpper(line[i]) != wanted[0]) continue;
    std::size_t k = 1;
    while (k < n && LogUpper(line[i + k]) == wanted[k]) ++k;
    if (k == n) return true;
  }
  return false;
}

// Whether the upper-cased line holds the login time from 0-based index q on.
bool TimeAt(const unsigned char* line, std::size_t q, std::string_view time) {
  for (std::size_t i = 0; i < time.size(); ++i) {
    if (LogUpper(line[q + i]) != static_cast<unsigned char>(time[i])) return false;
  }
  return true;
}

// What a line is matched against, worked out once per scan.
struct Wanted {
  std::string_view name;                // upper-cased, 1 to 75 characters, no small letters
  std::string_view time;                // 1 to 5 characters, no small letters
  bool exactTime = false;               // five characters without letters: a plain byte comparison finds it
  logscan::CandidateFilter candidates;  // for an exact time: where its lines may stand
};

// The 0-based index of the last login time at positions 1 to 20 of a line that also holds the name, or
// -1 when the line does not match. The five characters from the position (fewer where the line ends)
// must equal the login time, so a login time shorter than five characters matches only at the end of
// the line. `readable` bytes from the line's start may be read, beyond its end too.
long MatchLine(const unsigned char* line, std::size_t length, std::size_t readable, const Wanted& wanted) {
  long last = -1;
  if (wanted.time.size() == kTimeLength) {
    const std::size_t positions =
        length < kTimeLength ? 0 : std::min(kLastTimePosition, length - kTimeLength + 1);
    if (wanted.exactTime) {
      last = logscan::LastTimeAt(line, positions, readable,
                                 reinterpret_cast<const unsigned char*>(wanted.time.data()));
    } else {
      for (std::size_t q = positions; q-- > 0 && last < 0;) {
        if (TimeAt(line, q, wanted.time)) last = static_cast<long>(q);
      }
    }
  } else if (length >= wanted.time.size() && length - wanted.time.size() < kLastTimePosition) {
    const std::size_t q = length - wanted.time.size();
    if (TimeAt(line, q, wanted.time)) last = static_cast<long>(q);
  }
  if (last < 0 || !HoldsName(line, length, wanted.name)) return -1;
  return last;
}

// The seconds of the matching line: at most two characters.
struct Seconds {
  char chars[2] = {};
  std::size_t length = 0;
};

// Takes the two characters at p + 6 and p + 7 of a line that matched at 0-based index q (fewer when the
// line ends sooner), upper-cased as the line is.
void TakeSeconds(const unsigned char* line, std::size_t length, long q, Seconds& out) {
  const std::size_t first = static_cast<std::size_t>(q) + kSecondsOffset;
  out.length = 0;
  for (std::size_t i = first; i < length && i < first + 2; ++i)
    out.chars[out.length++] = static_cast<char>(LogUpper(line[i]));
}

// The line of base[0, end) that holds byte `at`: it starts after the last CR or LF before `at` and
// counts with its first 75 characters up to its line end.
struct LineSpan {
  std::size_t start = 0;
  std::size_t length = 0;
};
LineSpan LineHolding(const char* base, std::size_t end, std::size_t at) {
  LineSpan span;
  span.start = at;
  while (span.start > 0 && base[span.start - 1] != '\r' && base[span.start - 1] != '\n') --span.start;
  const std::size_t stop = std::min(end, span.start + kLineLimit);
  std::size_t e = span.start;
  while (e < stop && base[e] != '\r' && base[e] != '\n') ++e;
  span.length = e - span.start;
  return span;
}

// The last line of base[0, end) that matches, among the places LastCandidateBefore hands out: each
// line is judged whole, so the search for the next one goes on before its start. Character 26 counts
// as an ordinary byte here. `lineEnd` is where the matching line's counted characters end. base[0,
// size) may be read.
bool LastCandidateLine(const char* base, std::size_t size, std::size_t end, const Wanted& wanted,
                       Seconds& out, std::size_t& lineEnd) {
  for (std::size_t limit = end;;) {
    const std::size_t hit = logscan::LastCandidateBefore(base, end, limit, wanted.candidates);
    if (hit == logscan::kNone) return false;
    const LineSpan span = LineHolding(base, end, hit);
    const auto* line = reinterpret_cast<const unsigned char*>(base + span.start);
    if (const long q = MatchLine(line, span.length, size - span.start, wanted); q >= 0) {
      TakeSeconds(line, span.length, q, out);
      lineEnd = span.start + span.length;
      return true;
    }
    limit = span.start;
  }
}

// The scan itself, on `size` bytes from `base`: true when a line matched, its seconds in `out`. Holds
// no object with a destructor and allocates nothing, so that a guarded scan may leave it at any read.
bool FindLoginLine(const char* base, std::size_t size, const Wanted& wanted, Seconds& out) {
  if (wanted.exactTime) {
    // Character 26 ends a DOS text file. The line it cuts short is the start of the line read without
    // it, so it matches only if that line does, and the lines after it are gone: the log is first
    // searched as if it held no character 26, and only the bytes up to the end of the line found are
    // then searched for one. Where one stands there, the search is done again on the bytes before it.
    std::size_t end = size;
    for (bool markFound = false;;) {
      std::size_t lineEnd = 0;
      if (!LastCandidateLine(base, size, end, wanted, out, lineEnd)) return false;
      if (markFound) return true;
      const void* mark = std::memchr(base, kEndOfFileMark, lineEnd);
      if (mark == nullptr) return true;
      end = static_cast<std::size_t>(static_cast<const char*>(mark) - base);
      markFound = true;
    }
  }
  // Character 26 ends a DOS text file; nothing after it is read.
  std::size_t end = size;
  if (const void* mark = end == 0 ? nullptr : std::memchr(base, kEndOfFileMark, end)) {
    end = static_cast<std::size_t>(static_cast<const char*>(mark) - base);
  }
  // A line ends at CR, at CR LF, and also at a bare LF, as logs written by Unix tools end their lines.
  logscan::LineEndsBackward lineEnds(base, end);
  std::size_t lineEnd = end;
  for (;;) {
    const std::size_t separator = lineEnds.LastBefore(lineEnd);
    const std::size_t start = separator == logscan::kNone ? 0 : separator + 1;
    const auto* line = reinterpret_cast<const unsigned char*>(base + start);
    const std::size_t length = std::min(lineEnd - start, kLineLimit);
    if (const long q = MatchLine(line, length, size - start, wanted); q >= 0) {
      TakeSeconds(line, length, q, out);
      return true;
    }
    if (separator == logscan::kNone) return false;
    lineEnd = separator;
    if (base[separator] == '\n' && separator > 0 && base[separator - 1] == '\r') --lineEnd;  // CR LF: one end
  }
}

// Whether a line can hold `text`: not empty, no small letter (lines are upper-cased), no line end and
// no character 26 (a line holds neither), at most 75 characters.
bool LineCanHold(std::string_view text) {
  return !text.empty() && text.size() <= kLineLimit && std::none_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || c == '\r' || c == '\n' || c == kEndOfFileMark;
  });
}

// Whether `wanted` can match at all.
bool CanMatch(std::string_view upperUserName, std::string_view loginTime) {
  return LineCanHold(upperUserName) && LineCanHold(loginTime) && loginTime.size() <= kTimeLength;
}

Wanted WantedOf(std::string_view upperUserName, std::string_view loginTime) {
  Wanted wanted{upperUserName, loginTime, loginTime.size() == kTimeLength && !HasCapital(loginTime), {}};
  if (wanted.exactTime && CanMatch(upperUserName, loginTime)) {
    wanted.candidates = logscan::MakeCandidateFilter(loginTime, upperUserName, logscan::FastestVectorUnit());
  }
  return wanted;
}

// A scan of the mapped log under the SIGBUS guard: its input and what it found, all plain data.
struct MappedScan {
  const char* base = nullptr;
  std::size_t size = 0;
  bool canMatch = false;
  Wanted wanted;
  bool hasFirstLine = false;  // the log does not start at its end (empty, or character 26 first)
  bool found = false;
  Seconds seconds;
};

void RunMappedScan(void* context) {
  MappedScan& scan = *static_cast<MappedScan*>(context);
  scan.hasFirstLine = scan.size > 0 && scan.base[0] != kEndOfFileMark;
  scan.found = scan.canMatch && FindLoginLine(scan.base, scan.size, scan.wanted, scan.seconds);
}

}  // namespace

std::string FindLoginSeconds(std::string_view log, std::string_view upperUserName, std::string_view loginTime,
                             bool& found) {
  found = false;
  if (!CanMatch(upperUserName, loginTime)) return {};
  Seconds seconds;
  found = FindLoginLine(log.data(), log.size(), WantedOf(upperUserName, loginTime), seconds);
  return found ? std::string(seconds.chars, seconds.length) : std::string();
}

MappedLogScan FindLoginSecondsInMapping(std::string_view mapped, const std::string& hostPath,
                                        std::string_view upperUserName, std::string_view loginTime) {
  MappedScan scan;
  scan.base = mapped.data();
  scan.size = mapped.size();
  scan.canMatch = CanMatch(upperUserName, loginTime);
  scan.wanted = WantedOf(upperUserName, loginTime);
  MappedLogScan result;
  std::size_t faultOffset = 0;
  while (!dos::RunGuardedScan(RunMappedScan, &scan, mapped.data(), mapped.size(), faultOffset)) {
    // The log was cut short while it was read: it ends where its pages end now, or sooner, as its
    // size says now. Each fault lowers the end, so this ends.
    result.cutShort = true;
    scan.size = std::min(scan.size, faultOffset);
    struct stat st {};
    if (stat(hostPath.c_str(), &st) == 0 && static_cast<std::size_t>(st.st_size) < scan.size)
      scan.size = static_cast<std::size_t>(st.st_size);
    scan.found = false;
    scan.hasFirstLine = false;
  }
  result.hasFirstLine = scan.hasFirstLine;
  result.found = scan.found;
  if (scan.found) result.seconds.assign(scan.seconds.chars, scan.seconds.length);
  return result;
}
