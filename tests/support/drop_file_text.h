// Text drop files built line by line for the readers' tests.
#pragma once

#include <map>
#include <string>

#include "kit/bbsfiles/drop_file_fields.h"

namespace test {

// A drop file of `count` lines, empty but for `lines` (by number from 1), each ended by `end`.
inline std::string File(const std::map<int, std::string>& lines, int count, const char* end = "\r\n") {
  std::string text;
  for (int n = 1; n <= count; ++n) {
    const auto line = lines.find(n);
    text += (line == lines.end() ? std::string() : line->second) + end;
  }
  return text;
}

inline kit::DropFileClock Clock(int hour, int minute, int second, bool twelve) {
  return kit::DropFileClock{hour, minute, second, twelve};
}

}  // namespace test
