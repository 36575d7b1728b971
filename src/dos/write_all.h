// Writing a whole buffer to a descriptor, as the DOS services and the tools write files.
#pragma once

#include <cstddef>

namespace dos {

// Writes all `size` bytes of `data` to `fd`, again after a signal interrupts a write and again after a
// short write. False with errno set when a write fails (a write that takes nothing counts as ENOSPC).
bool WriteAll(int fd, const void* data, std::size_t size);

}  // namespace dos
