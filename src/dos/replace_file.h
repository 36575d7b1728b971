// Replacing a file so that it never holds half of its new contents: the bytes go to a temporary file
// in the target's directory ("NAME.bkzm-XXXXXX"), which takes the old file's mode (and owner, where
// allowed), is flushed to the disk and then renamed over the target; the rename is made durable with
// the directory. A failed step leaves the target as it was and removes the temporary file. Knows
// nothing of what the bytes mean; the door's write-back of EXITINFO.BBS and the tools' writes of
// bkzoemer.dat and the sample node differ only in the options.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace dos {

// Fails one step of ReplaceFile on purpose: the step numbered `failAt` (from 0) fails as an I/O error
// would. The steps are: the target's status, creating the temporary file, its mode, the write, the
// flush, the close and the rename. Tests use it to fail every step in turn.
struct IoFaultCountdown {
  int failAt = -1;
  int steps = 0;
  bool NextFails() { return steps++ == failAt; }
};

struct ReplaceOptions {
  // The target must exist already (the door writes back a file the BBS made, never a new one).
  bool mustExist = false;
  // A link in the target's place is followed: the file it points to gets the new contents and the link
  // stays (a link to a file that does not exist yet makes that file).
  bool followLink = false;
  // Temporary files beside the target left by an earlier run that was killed before its rename are
  // removed first (one writer at a time per target, so any such file is stale).
  bool removeStaleTemporaries = false;
  // For a program run by hand: SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGXFSZ (the file size limit) while
  // the temporary file exists remove it, say so on standard error and end the program with exit code
  // 128 + the signal number.
  bool removeTemporaryOnSignal = false;
  IoFaultCountdown* faults = nullptr;
};

// Replaces (or, unless mustExist, creates) the file at the host path `target` with `bytes`. A new file
// gets mode 0666 less the umask. False with "cannot write TARGET: what failed: cause" in `error`.
bool ReplaceFile(const std::string& target, std::span<const std::uint8_t> bytes,
                 const ReplaceOptions& options, std::string& error);

}  // namespace dos
