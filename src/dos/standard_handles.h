// The three standard handles (descriptors 0, 1 and 2) at the program's start, as the run-time sets
// them up.
//
// A BBS wrapper may start a door that talks only on a socket with descriptor 0, 1 or 2 closed. The
// first descriptor the door opened itself (its signal pipe, a drop file) would then take the free
// number, and be taken for the caller's line or get the door's messages. So every closed one of the
// three is opened on /dev/null before anything else is opened, and /dev/null never counts as a line.
//
// On Windows the standard handles are no small numbers that a file opened later could take, and a
// missing one only makes its writes fail: there is nothing to open.
#pragma once

#include <string_view>

namespace dos {

// Opens each of descriptors 0, 1 and 2 that is not open on /dev/null (0 for reading, 1 and 2 for
// writing).
void OpenClosedStandardHandles();

// Writes `text` whole to standard error, as it stands (no line end added); a standard error that is
// closed or full takes nothing, which is no failure of the program's.
void WriteStandardError(std::string_view text);

}  // namespace dos
