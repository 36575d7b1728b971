// DOS paths on Windows are the system's own: nothing to map, and no name to look up whatever its case.
#include "dos/dos_path.h"
#include "dos/host_path.h"

namespace dos {

std::string HostPath(std::string_view dosPath) {
  return dosPath.empty() ? std::string(".") : std::string(dosPath);
}

std::string HostPathIn(const std::string& directory, std::string_view name) {
  return JoinPath(directory.empty() ? std::string(".") : directory, std::string(name));
}

}  // namespace dos
