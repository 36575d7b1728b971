// The three standard handles (descriptors 0, 1 and 2) at the program's start, as the run-time sets
// them up.
//
// A BBS wrapper may start a door that talks only on a socket with descriptor 0, 1 or 2 closed. The
// first descriptor the door opened itself (its signal pipe, a drop file) would then take the free
// number, and be taken for the caller's line or get the door's messages. So every closed one of the
// three is opened on /dev/null before anything else is opened, and /dev/null never counts as a line.
#pragma once

namespace dos {

// Opens each of descriptors 0, 1 and 2 that is not open on /dev/null (0 for reading, 1 and 2 for
// writing).
void OpenClosedStandardHandles();

}  // namespace dos
