// The one way the DOS services open a file to read it.
#pragma once

#include <string>

namespace dos {

// Opens `hostPath` read-only and close-on-exec; the descriptor, or -1 with errno set. Non-blocking, so
// that a FIFO in a file's place opens at once instead of waiting for a writer (reads then give what has
// been written into it, and its end); an open that a signal interrupts is tried again.
int OpenForReading(const std::string& hostPath);

}  // namespace dos
