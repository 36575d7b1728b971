// The drop files that each Linux BBS writes for a door, as that BBS writes them: their names, their
// line ends and the faults of each writer (as described in the project's notes on the Linux BBSes),
// for a caller who logged in at a given local time. Writing them is the caller's business.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "sample_node/node_files.h"
#include "sample_node/node_options.h"

namespace samplenode {

// The files of `options.bbs` for a caller who logged in at `login`, the door being started at `now`.
std::vector<NodeFile> BuildBbsFiles(const NodeOptions& options, std::time_t login, std::time_t now);

// The name of the BBS as its sysops know it ("ENiGMA½" for "enigma").
std::string BbsTitle(const std::string& bbs);

// The door's command line as that BBS would run it on the files in `directory`, without the BBS's
// socket (the door then talks to this terminal): `door` followed by its options.
std::string DoorLineFor(const NodeOptions& options, const std::string& directory, const std::string& door);

}  // namespace samplenode
