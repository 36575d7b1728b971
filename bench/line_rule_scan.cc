#include "line_rule_scan.h"

#include <fcntl.h>
#include <unistd.h>

#include "support/login_line_rule.h"

namespace bench {
namespace {

void MatchLine(const std::string& line, std::vector<LineRuleQuery>& queries,
               const std::vector<std::string>& names) {
  for (std::size_t q = 0; q < queries.size(); ++q) {
    const std::string& name = names[q];
    const std::string& time = queries[q].loginTime;
    if (test::MatchLoginLine(line, name, time, queries[q].seconds)) queries[q].found = true;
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
    names.push_back(test::UpperAZ(q.userName));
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
        MatchLine(test::UpperAZ(line), queries, names);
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
  if (inLine) MatchLine(test::UpperAZ(line), queries, names);
  ::close(fd);
  return true;
}

}  // namespace bench
