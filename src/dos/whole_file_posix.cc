// Appending to a file and listing a directory on POSIX.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "dos/whole_file.h"

namespace dos {

bool AppendToFile(const std::string& hostPath, std::string_view bytes) {
  if (hostPath.empty()) return false;
  // No O_CREAT: a path that names no file is not the door's to create.
  const int fd = open(hostPath.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  ssize_t written;
  do {
    written = write(fd, bytes.data(), bytes.size());
  } while (written < 0 && errno == EINTR);
  close(fd);
  return written == static_cast<ssize_t>(bytes.size());
}

std::vector<std::string> DirectoryEntries(const std::string& hostPath) {
  std::vector<std::string> names;
  DIR* listing = opendir(hostPath.empty() ? "." : hostPath.c_str());
  if (listing == nullptr) return names;
  while (const dirent* entry = readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  closedir(listing);
  return names;
}

}  // namespace dos
