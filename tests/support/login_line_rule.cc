#include "support/login_line_rule.h"

#include <algorithm>

namespace test {
namespace {

// Pascal's Copy(s, index, count), index from 1.
std::string Copy(const std::string& s, std::size_t index, std::size_t count) {
  if (index < 1 || index > s.size()) return "";
  return s.substr(index - 1, count);
}

}  // namespace

std::string UpperAZ(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::vector<std::string> LogLinesAsRead(std::string_view log) {
  if (const std::size_t mark = log.find('\x1A'); mark != std::string_view::npos) log = log.substr(0, mark);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < log.size()) {
    std::size_t end = start;
    while (end < log.size() && log[end] != '\r' && log[end] != '\n') ++end;
    lines.push_back(UpperAZ(std::string(log.substr(start, std::min<std::size_t>(end - start, 75)))));
    start = end + (end + 1 < log.size() && log[end] == '\r' && log[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

bool MatchLoginLine(const std::string& line, const std::string& upperName, const std::string& loginTime,
                    std::string& seconds) {
  if (upperName.empty() || loginTime.empty()) return false;
  if (line.find(upperName) == std::string::npos || line.find(loginTime) == std::string::npos) return false;
  bool matched = false;
  for (std::size_t p = 1; p <= 20; ++p) {
    if (Copy(line, p, 5) == loginTime) {
      matched = true;
      seconds = Copy(line, p + 6, 2);
    }
  }
  return matched;
}

}  // namespace test
