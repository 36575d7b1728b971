// The rule of the line that gives the caller's whole login time, for a session whose drop files give
// none (Talisman, Envy and Magicka write 00:00): the line holds the upper-cased user name and a time
// stamp HH:MM:SS (hours 00 to 23, minutes and seconds 00 to 59) starting at a position from 1 to 20;
// within a line the last such position counts. Every line is judged, from the log's end.
#pragma once

#include <cstddef>
#include <string_view>

#include "logsearch/last_line_search.h"
#include "logsearch/log_search.h"

namespace logsearch {

class LoginClockMatcher : public LineMatcher {
 public:
  // Already upper-cased; it must outlive the matcher.
  explicit LoginClockMatcher(std::string_view upperUserName) : name_(upperUserName) {}

  bool CanMatch() const override { return !name_.empty(); }
  bool CutLineMayMatchAlone() const override { return false; }  // the stamp and the name stay whole
  bool LastMatch(const char* bytes, std::size_t size, bool startsLog, std::size_t lastStart,
                 LineMatch& match) override;

  // The time stamp of the line that matched last, "HH:MM:SS".
  std::string_view stamp() const { return {stamp_, sizeof stamp_}; }

 private:
  std::string_view name_;
  char stamp_[8] = {};
};

// FindLoginClock on any source, `blockSize` bytes at a time.
LoginClock FindLoginClockIn(LogSource& source, std::string_view userName,
                            std::size_t blockSize = kSearchBlock);

}  // namespace logsearch
