// The lines of one window of the log (last_line_search.h), from the last towards the first, for the
// matchers that judge every line: each with its start and its counted characters (up to its CR or LF,
// at most 75). A CR LF is two line ends here, with an empty line between them, which no rule matches.
#pragma once

#include <algorithm>
#include <cstddef>

#include "logsearch/last_line_search.h"

namespace logsearch {

// Calls judge(start, length) for each line of bytes[0, size) that starts at most at `lastStart`, and
// at index 0 only when `startsLog`, from the last; stops at the first for which it gives true and says
// where that line stands.
template <class Judge>
bool LastLineJudged(const char* bytes, std::size_t size, bool startsLog, std::size_t lastStart,
                    LineMatch& match, Judge judge) {
  std::size_t lineEnd = size;  // where the line after the current one's start ends (its CR or LF)
  for (std::size_t start = size;; --start) {
    if (start > 0 && bytes[start - 1] != '\r' && bytes[start - 1] != '\n') continue;
    if (start == 0 && !startsLog) return false;
    const std::size_t length = std::min(lineEnd - start, kLineLimit);
    if (start <= lastStart && judge(start, length)) {
      match.start = start;
      match.end = start + length;
      return true;
    }
    if (start == 0) return false;
    lineEnd = start - 1;
  }
}

}  // namespace logsearch
