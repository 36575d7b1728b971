// The rule of the login line, for the search of the BBS's log for the second of the caller's login (the
// login time in EXITINFO.BBS has hours and minutes only): a line matches when its upper-cased form
// (letters a to z only) holds the upper-cased user name and has the login time "HH:MM" at a position p
// from 1 to 20; it gives the characters at positions p + 6 and p + 7 (fewer when the line ends
// sooner). Within a line the last p counts. An empty user name or login time matches nothing.
//
// For the usual login time (five bytes without letters) only the lines where the time's bytes and the
// name stand close together are judged (candidate_search.h), so the work goes with the size of the log,
// not with its number of lines nor with how many of them hold the login minute.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "logsearch/candidate_search.h"
#include "logsearch/last_line_search.h"
#include "logsearch/log_search.h"

namespace logsearch {

class LoginSecondsMatcher : public LineMatcher {
 public:
  // Both already upper-cased; they must outlive the matcher.
  LoginSecondsMatcher(std::string_view upperUserName, std::string_view loginTime);

  bool CanMatch() const override { return canMatch_; }
  // A login time shorter than five characters matches only at a line's end.
  bool CutLineMayMatchAlone() const override { return time_.size() < kTimeLength; }
  bool LastMatch(const char* bytes, std::size_t size, bool startsLog, std::size_t lastStart,
                 LineMatch& match) override;

  // The seconds of the line that matched last.
  std::string seconds() const { return std::string(seconds_, secondsLength_); }

 private:
  static constexpr std::size_t kTimeLength = 5;  // "HH:MM"

  long MatchLine(const unsigned char* line, std::size_t length) const;
  void TakeSeconds(const unsigned char* line, std::size_t length, long q);
  bool LastCandidateLine(const char* bytes, std::size_t size, bool startsLog, std::size_t lastStart,
                         LineMatch& match);

  std::string_view name_;  // upper-cased, 1 to 75 characters, no small letters
  std::string_view time_;  // 1 to 5 characters, no small letters
  bool canMatch_ = false;
  bool exactTime_ = false;      // five characters without letters: a plain byte comparison finds it
  CandidateFilter candidates_;  // for an exact time: where its lines may stand
  char seconds_[2] = {};
  std::size_t secondsLength_ = 0;
};

// FindLoginSeconds on any source, `blockSize` bytes at a time.
LoginSeconds FindLoginSecondsIn(LogSource& source, std::string_view userName, std::string_view loginTime,
                                std::size_t blockSize = kSearchBlock);

}  // namespace logsearch
