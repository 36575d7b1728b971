// The one way the log is searched: for the last line that a rule matches, reading the log as a DOS text
// file (lines end at CR, CR LF or LF and count with their first 75 characters; the first character 26
// ends the file) up to where it ends as it is read. Knows the reading and the lines' bounds; the rule
// of a matching line is the matcher's (login_seconds_matcher.h, login_clock_matcher.h).
//
// The last matching line wins, so the log is searched from its end backwards in large blocks, each held
// in one buffer reused for the whole search, and the search stops at the first line that matches. Only
// then are the bytes before that line's end read from the start for a character 26 (which no search
// from the end can rule out); where one stands, the log ends there and the search is done again below
// it. A log cut short while it is read gives a short read, which ends the log there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "logsearch/log_source.h"

namespace logsearch {

inline constexpr std::size_t kLineLimit = 75;  // characters of a line that count
inline constexpr char kEndOfFileMark = 26;
// The bytes read at a time: large enough that a read costs little beside its copy, small enough that
// the block is still in the processor's cache when it is searched.
inline constexpr std::size_t kSearchBlock = std::size_t{512} << 10;

// Where a matching line stands in the bytes the matcher was given.
struct LineMatch {
  std::size_t start = 0;  // its first character
  std::size_t end = 0;    // just past its counted characters (at most 75 from its start)
};

// The rule of one search, applied to one window of the log at a time.
class LineMatcher {
 public:
  virtual ~LineMatcher() = default;
  // Whether any line can match (not for an empty name, say): when not, the log is not searched.
  virtual bool CanMatch() const = 0;
  // Whether a line that character 26 cuts short may match although the whole line does not. When not,
  // a log without a matching line (read as if it held no character 26) has none with one either.
  virtual bool CutLineMayMatchAlone() const = 0;
  // The last matching line of bytes[0, size) among those that start at an index s with
  // s <= lastStart, and s > 0 unless `startsLog` (a line that starts at index 0 of a window that is
  // not the log's start may have begun before it). A line ends at its first CR or LF, or at `size`;
  // character 26 is an ordinary byte here. On a match the matcher keeps what the rule takes from the
  // line (the bytes do not stay) and says where the line stands.
  virtual bool LastMatch(const char* bytes, std::size_t size, bool startsLog, std::size_t lastStart,
                         LineMatch& match) = 0;
};

struct LastLineFound {
  int error = 0;              // the DOS error number of a failed read, else 0
  bool hasFirstLine = false;  // the log as read is not empty and does not start with character 26
  bool found = false;         // a line matched: what the matcher kept last is its
};

// Searches `source` with `matcher`, `blockSize` bytes at a time (any size from 1 up: the tests use
// small blocks to put the blocks' edges everywhere).
LastLineFound SearchLastLine(LogSource& source, LineMatcher& matcher, std::size_t blockSize = kSearchBlock);

}  // namespace logsearch
