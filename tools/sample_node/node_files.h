// The files of a sample node, as bytes, for a caller who logged in at a given local time: CONFIG.RA,
// EXITINFO.BBS, DORINFO1.DEF (through bbsfiles/bbs_file_bytes.h) and the BBS's log. Writing them is
// the caller's business.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "sample_node/node_options.h"

namespace samplenode {

struct NodeFile {
  std::string name;  // CONFIG.RA, EXITINFO.BBS, DORINFO1.DEF, RA.LOG
  std::string bytes;
  std::string about;  // one line for the sysop
};

inline constexpr char kLogName[] = "RA.LOG";

// `login` is the login's local time; `logPath` is the log's path as CONFIG.RA stores it.
std::vector<NodeFile> BuildNodeFiles(const NodeOptions& options, std::time_t login,
                                     const std::string& logPath);

// "HH:MM:SS" of the local time `t`.
std::string ClockText(std::time_t t);

}  // namespace samplenode
