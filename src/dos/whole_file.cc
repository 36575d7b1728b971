#include "dos/whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "dos/open_for_reading.h"

namespace dos {
namespace {

// Reads `fd` (a regular file) into `out` until its end or `limit` bytes; `overLimit` set when more
// bytes were there. False on a read error.
template <typename Buffer>
bool ReadUpTo(int fd, std::size_t limit, Buffer& out, bool& overLimit) {
  overLimit = false;
  for (;;) {
    char chunk[8192];
    const std::size_t room = limit - out.size();
    const ssize_t n = read(fd, chunk, std::min(sizeof chunk, room + 1));  // one byte more shows a longer file
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    const std::size_t taken = std::min(static_cast<std::size_t>(n), room);
    out.insert(out.end(), chunk, chunk + taken);
    if (static_cast<std::size_t>(n) > room) {
      overLimit = true;
      return true;
    }
  }
}

// Opens a regular file to read it, with its size; -1 when it cannot be opened or is anything else.
int OpenRegularFile(const std::string& hostPath, std::size_t& size) {
  const int fd = OpenForReading(hostPath);
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  size = static_cast<std::size_t>(st.st_size);
  return fd;
}

}  // namespace

bool ReadWholeFile(const std::string& hostPath, std::size_t limit, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  std::size_t size = 0;
  const int fd = OpenRegularFile(hostPath, size);
  if (fd < 0) return false;
  bool overLimit = size > limit;  // refused at once; a file that grows while it is read, at the limit
  const bool ok = !overLimit && ReadUpTo(fd, limit, bytes, overLimit) && !overLimit;
  close(fd);
  if (!ok) bytes.clear();
  return ok;
}

bool ReadFileStart(const std::string& hostPath, std::size_t limit, std::string& text) {
  text.clear();
  std::size_t size = 0;
  const int fd = OpenRegularFile(hostPath, size);
  if (fd < 0) return false;
  bool overLimit = false;
  const bool ok = ReadUpTo(fd, limit, text, overLimit);
  close(fd);
  if (!ok) text.clear();
  return ok;
}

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
