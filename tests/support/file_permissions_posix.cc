/*
 * Sets and reads a file's mode through chmod and stat.
 */
#include <sys/stat.h>

#include "support/file_permissions.h"

namespace test {

unsigned MarkPermissions(const std::string& path, unsigned posixMode) {
  chmod(path.c_str(), static_cast<mode_t>(posixMode));
  return posixMode;
}

unsigned PermissionsOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  // Drops the file-type bits, so the result compares with posixMode.
  return st.st_mode & 07777;
}

}  // namespace test
