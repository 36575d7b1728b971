// The log scan's rule read literally, for checking the door's answer on a large log: the file as a DOS
// text file read from the start line by line (a line ends at CR, CR LF or LF; character 26 ends the
// file), each line cut to its first 75 characters and upper-cased (a to z), and a line matching when
// it holds the upper-cased name and the login time somewhere and the login time at a position p from
// 1 to 20, giving the two characters from position p + 6; a later match replaces an earlier one. The
// file is read in blocks, so any size will do. Several callers are looked for in one pass.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct LineRuleQuery {
  std::string userName;  // as in EXITINFO.BBS
  std::string loginTime;
  bool found = false;  // filled by the scan
  std::string seconds;
};

// Fills each query's result; false when the file cannot be read.
bool ScanByLineRule(const std::string& path, std::vector<LineRuleQuery>& queries);

}  // namespace bench
