#include "line_rule_scan.h"

#include <fcntl.h>
#include <unistd.h>

namespace bench {
namespace {

std::string UpperAZ(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Pascal's Copy(s, index, count), index from 1.
std::string Copy(const std::string& s, std::size_t index, std::size_t count) {
  if (index < 1 || index > s.size()) return "";
  return s.substr(index - 1, count);
}

void MatchLine(const std::string& line, std::vector<LineRuleQuery>& queries,
               const std::vector<std::string>& names) {
  for (std::size_t q = 0; q < queries.size(); ++q) {
    const std::string& name = names[q];
    const std::string& time = queries[q].loginTime;
    if (name.empty() || time.empty()) continue;
    if (line.find(name) == std::string::npos || line.find(time) == std::string::npos) continue;
    for (std::size_t p = 1; p <= 20; ++p) {
      if (Copy(line, p, 5) == time) {
        queries[q].found = true;
        queries[q].seconds = Copy(line, p + 6, 2);
      }
    }
  }
}

}  // namespace

bool ScanByLineRule(const std::string& path, std::vector<LineRuleQuery>& queries) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::vector<std::string> names;
  for (LineRuleQuery& q : queries) {
    q.found = false;
    q.seconds.clear();
    names.push_back(UpperAZ(q.userName));
  }
  static char block[1 << 20];
  std::string line;
  bool inLine = false;   // a line has begun (at least one character, or its end is pending)
  bool afterCr = false;  // the last byte was a CR: an LF now belongs to it
  bool ended = false;    // character 26 seen
  for (;;) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0) {
      ::close(fd);
      return false;
    }
    if (n == 0 || ended) break;
    for (ssize_t i = 0; i < n && !ended; ++i) {
      const char c = block[i];
      if (c == 26) {
        ended = true;
        break;
      }
      if (afterCr && c == '\n') {
        afterCr = false;
        continue;
      }
      afterCr = false;
      if (c == '\r' || c == '\n') {
        MatchLine(UpperAZ(line), queries, names);
        line.clear();
        inLine = false;
        afterCr = c == '\r';
        continue;
      }
      inLine = true;
      if (line.size() < 75) line.push_back(c);
    }
  }
  // A last line without an end counts too.
  if (inLine) MatchLine(UpperAZ(line), queries, names);
  ::close(fd);
  return true;
}

}  // namespace bench
