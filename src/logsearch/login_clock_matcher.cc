/*
 * Finds the last log line that holds both a time stamp and the caller's name, and splits that
 * stamp into time and seconds. LastMatch judges a window's lines from the last backwards and keeps
 * the matching stamp in the matcher, where FindLoginClockIn picks it up once the search reports a
 * find.
 */
#include "logsearch/login_clock_matcher.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "logsearch/upper_case.h"
#include "logsearch/window_lines.h"

namespace logsearch {
namespace {

constexpr std::size_t kLastTimePosition = 20;  // the time stamp starts at position 1 to 20
constexpr std::size_t kStampLength = 8;        // "HH:MM:SS"

// Two digits at `text` that make a number of at most `highest`, else -1.
int TwoDigits(const char* text, int highest) {
  if (text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9') return -1;
  const int value = (text[0] - '0') * 10 + (text[1] - '0');
  return value <= highest ? value : -1;
}

bool StampAt(const char* text) {
  return TwoDigits(text, 23) >= 0 && text[2] == ':' && TwoDigits(text + 3, 59) >= 0 && text[5] == ':' &&
         TwoDigits(text + 6, 59) >= 0;
}

// Only the line is upper-cased here, so `name` must already be in upper case.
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

}  // namespace

bool LoginClockMatcher::LastMatch(const char* bytes, std::size_t size, bool startsLog, std::size_t lastStart,
                                  LineMatch& match) {
  return LastLineJudged(bytes, size, startsLog, lastStart, match, [&](std::size_t start, std::size_t length) {
    if (length < kStampLength) return false;
    const char* line = bytes + start;
    // Here q is 0-based and runs downwards, so the last stamp wins: a line of 10 characters has
    // min(20, 3) starts, tried as 2, 1, 0. The length check above keeps the subtraction from
    // wrapping.
    for (std::size_t q = std::min(kLastTimePosition, length - kStampLength + 1); q-- > 0;) {
      if (!StampAt(line + q)) continue;
      if (!HoldsName(line, length, name_)) return false;  // the name is not on this line at all
      std::memcpy(stamp_, line + q, kStampLength);
      return true;
    }
    return false;
  });
}

LoginClock FindLoginClockIn(LogSource& source, std::string_view userName, std::size_t blockSize) {
  // The matcher holds only a view of this string, so it must live until the search ends.
  const std::string upperName = UpperCase(userName);
  LoginClockMatcher matcher(upperName);
  const LastLineFound found = SearchLastLine(source, matcher, blockSize);
  LoginClock result;
  result.error = found.error;
  result.found = found.found;
  if (found.found) {
    // A stamp of 14:05:37 gives "14:05" and "37".
    result.time = matcher.stamp().substr(0, 5);
    result.seconds = matcher.stamp().substr(6, 2);
  }
  return result;
}

}  // namespace logsearch
