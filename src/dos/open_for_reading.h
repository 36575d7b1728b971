// The one way the DOS services open a file to read it.
#pragma once

#include <string>

#include "dos/host_file.h"

namespace dos {

// Opens `hostPath` to be read; kNoHandle when it cannot (LastSystemError() says why).
//
// On POSIX: read-only and close-on-exec, non-blocking, so that a FIFO in a file's place opens at once
// instead of waiting for a writer (reads then give what has been written into it, and its end); an open
// that a signal interrupts is tried again. On Windows: shared for reading, writing and deleting, so that
// the BBS may go on writing, cut, replace or remove a file while the door reads it, as on POSIX.
HostHandle OpenForReading(const std::string& hostPath);

}  // namespace dos
