// POSIX paths: '/' alone separates, and a path that starts with it is absolute.
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dos/host_path.h"

namespace dos {

std::string WithSeparator(std::string directory) {
  // An empty directory must stay empty, because a slash added to it would turn the current
  // directory into the root.
  if (!directory.empty() && directory.back() != '/') directory += '/';
  return directory;
}

std::string JoinPath(const std::string& directory, const std::string& name) {
  return directory.empty() ? name : WithSeparator(directory) + name;
}

std::string DirectoryPart(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // "/srv/bbs/X" gives "/srv/bbs", and "/X" gives "/" instead of an empty string.
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string NamePart(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // A path that ends in a slash has an empty name.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string AbsolutePath(const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  char here[PATH_MAX];
  if (getcwd(here, sizeof here) == nullptr) return path;
  // Only a bare "." is folded away; "../X" in /srv/bbs becomes "/srv/bbs/../X", with the dots left
  // for the system to resolve.
  return path == "." ? std::string(here) : std::string(here) + "/" + path;
}

bool PathExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace dos
