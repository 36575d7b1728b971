#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "dos/host_file.h"
#include "dos/standard_handles.h"

namespace dos {

void OpenClosedStandardHandles() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free number is this one, as 0 to fd - 1 are open by now.
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

void WriteStandardError(std::string_view text) {
  WriteAllHost(STDERR_FILENO, text.data(), text.size());
}

}  // namespace dos
