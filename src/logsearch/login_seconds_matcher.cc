#include "logsearch/login_seconds_matcher.h"

#include <algorithm>

#include "logsearch/upper_case.h"
#include "logsearch/window_lines.h"

namespace logsearch {
namespace {

constexpr std::size_t kLastTimePosition = 20;  // the login time starts at position 1 to 20
constexpr std::size_t kSecondsOffset = 6;      // seconds at p + 6 and p + 7; p + 5 is not looked at

bool HasCapital(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Whether a line can hold `text`: not empty, no small letter (lines are upper-cased), no line end and
// no character 26 (a line holds neither), at most 75 characters.
bool LineCanHold(std::string_view text) {
  return !text.empty() && text.size() <= kLineLimit && std::none_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || c == '\r' || c == '\n' || c == kEndOfFileMark;
  });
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

// The line of bytes[0, size) that holds byte `at`: it starts after the last CR or LF before `at` and
// counts with its first 75 characters up to its line end.
LineMatch LineHolding(const char* bytes, std::size_t size, std::size_t at) {
  LineMatch line;
  line.start = at;
  while (line.start > 0 && bytes[line.start - 1] != '\r' && bytes[line.start - 1] != '\n') --line.start;
  const std::size_t stop = std::min(size, line.start + kLineLimit);
  line.end = line.start;
  while (line.end < stop && bytes[line.end] != '\r' && bytes[line.end] != '\n') ++line.end;
  return line;
}

}  // namespace

LoginSecondsMatcher::LoginSecondsMatcher(std::string_view upperUserName, std::string_view loginTime)
    : name_(upperUserName),
      time_(loginTime),
      canMatch_(LineCanHold(upperUserName) && LineCanHold(loginTime) && loginTime.size() <= kTimeLength),
      exactTime_(loginTime.size() == kTimeLength && !HasCapital(loginTime)) {
  if (canMatch_ && exactTime_) {
    candidates_ = MakeCandidateFilter(loginTime, upperUserName, FastestVectorUnit());
  }
}

// The 0-based index of the last login time at positions 1 to 20 of a line that also holds the name, or
// -1 when the line does not match. The five characters from the position (fewer where the line ends)
// must equal the login time, so a login time shorter than five characters matches only at the end of
// the line.
long LoginSecondsMatcher::MatchLine(const unsigned char* line, std::size_t length) const {
  long last = -1;
  if (time_.size() == kTimeLength) {
    const std::size_t positions =
        length < kTimeLength ? 0 : std::min(kLastTimePosition, length - kTimeLength + 1);
    for (std::size_t q = positions; q-- > 0 && last < 0;) {
      if (TimeAt(line, q, time_)) last = static_cast<long>(q);
    }
  } else if (length >= time_.size() && length - time_.size() < kLastTimePosition) {
    const std::size_t q = length - time_.size();
    if (TimeAt(line, q, time_)) last = static_cast<long>(q);
  }
  if (last < 0 || !HoldsName(line, length, name_)) return -1;
  return last;
}

// Takes the two characters at p + 6 and p + 7 of a line that matched at 0-based index q (fewer when the
// line ends sooner), upper-cased as the line is.
void LoginSecondsMatcher::TakeSeconds(const unsigned char* line, std::size_t length, long q) {
  const std::size_t first = static_cast<std::size_t>(q) + kSecondsOffset;
  secondsLength_ = 0;
  for (std::size_t i = first; i < length && i < first + 2; ++i)
    seconds_[secondsLength_++] = static_cast<char>(LogUpper(line[i]));
}

// The last line that matches among the places LastCandidateBefore hands out: each line is judged
// whole, so the search for the next one goes on before its start.
bool LoginSecondsMatcher::LastCandidateLine(const char* bytes, std::size_t size, bool startsLog,
                                            std::size_t lastStart, LineMatch& match) {
  for (std::size_t limit = size;;) {
    const std::size_t hit = LastCandidateBefore(bytes, size, limit, candidates_);
    if (hit == kNone) return false;
    const LineMatch line = LineHolding(bytes, size, hit);
    if (line.start == 0 && !startsLog) return false;  // begun in the window below: judged there
    const auto* start = reinterpret_cast<const unsigned char*>(bytes + line.start);
    if (line.start <= lastStart) {
      if (const long q = MatchLine(start, line.end - line.start); q >= 0) {
        TakeSeconds(start, line.end - line.start, q);
        match = line;
        return true;
      }
    }
    if (line.start == 0) return false;
    limit = line.start;
  }
}

bool LoginSecondsMatcher::LastMatch(const char* bytes, std::size_t size, bool startsLog,
                                    std::size_t lastStart, LineMatch& match) {
  if (exactTime_) return LastCandidateLine(bytes, size, startsLog, lastStart, match);
  return LastLineJudged(bytes, size, startsLog, lastStart, match, [&](std::size_t start, std::size_t length) {
    const auto* line = reinterpret_cast<const unsigned char*>(bytes + start);
    const long q = MatchLine(line, length);
    if (q >= 0) TakeSeconds(line, length, q);
    return q >= 0;
  });
}

LoginSeconds FindLoginSecondsIn(LogSource& source, std::string_view userName, std::string_view loginTime,
                                std::size_t blockSize) {
  const std::string upperName = UpperCase(userName);
  LoginSecondsMatcher matcher(upperName, loginTime);
  const LastLineFound found = SearchLastLine(source, matcher, blockSize);
  LoginSeconds result;
  result.error = found.error;
  result.hasFirstLine = found.hasFirstLine;
  result.found = found.found;
  if (found.found) result.seconds = matcher.seconds();
  return result;
}

}  // namespace logsearch
