#include <limits.h>
#include <unistd.h>

#include "dos/program_dir.h"

namespace dos {

std::string ProgramDirectory() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "./";
  std::string file(path, static_cast<std::size_t>(n));
  const std::size_t slash = file.rfind('/');
  return slash == std::string::npos ? "./" : file.substr(0, slash + 1);
}

}  // namespace dos
