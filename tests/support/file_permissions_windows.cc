/*
 * Sets and reads file attributes, masked to kKept so that others cannot upset a comparison.
 */
#include <windows.h>

#include "dos/windows_text.h"
#include "support/file_permissions.h"

namespace test {
namespace {

constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

}  // namespace

unsigned MarkPermissions(const std::string& path, unsigned) {
  SetFileAttributesW(dos::WideText(path).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
  return PermissionsOf(path);
}

unsigned PermissionsOf(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(dos::WideText(path).c_str());
  // INVALID_FILE_ATTRIBUTES has all bits set and would pass the mask as all three attributes.
  return attributes == INVALID_FILE_ATTRIBUTES ? 0 : attributes & kKept;
}

}  // namespace test
