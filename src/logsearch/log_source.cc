/*
 * Serves reads from mapped or in-memory bytes through one bounded copy, the mapped source wrapping
 * its bytes in a temporary view.
 */
#include "logsearch/log_source.h"

#include <algorithm>
#include <cstring>

namespace logsearch {

long MappedLogSource::ReadAt(std::uint64_t offset, char* into, std::size_t count, int& error) {
  return MemoryLogSource(std::string_view(mapping_.data(), mapping_.size()))
      .ReadAt(offset, into, count, error);
}

long MemoryLogSource::ReadAt(std::uint64_t offset, char* into, std::size_t count, int&) {
  // Must precede the subtraction below, which would wrap for an offset past the end.
  if (offset >= bytes_.size()) return 0;
  const std::size_t n = std::min<std::uint64_t>(count, bytes_.size() - offset);
  std::memcpy(into, bytes_.data() + offset, n);
  return static_cast<long>(n);
}

}  // namespace logsearch
