#include <fcntl.h>

#include <cerrno>

#include "dos/open_for_reading.h"

namespace dos {

HostHandle OpenForReading(const std::string& hostPath) {
  int fd;
  do {
    fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace dos
