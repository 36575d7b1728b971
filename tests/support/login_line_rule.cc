#include "support/login_line_rule.h"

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
