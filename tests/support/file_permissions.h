// The permissions of a file that replacing it must keep, for the tests that replace files: its mode on
// POSIX, its attributes on Windows (read-only aside: hidden, system, archive, as a BBS may set them on
// its files). One file for each system.
#pragma once

#include <string>

namespace test {

// Gives `path` permissions that a new file would not have (`posixMode` on POSIX, hidden and archive on
// Windows) and returns them as PermissionsOf gives them.
unsigned MarkPermissions(const std::string& path, unsigned posixMode);
unsigned PermissionsOf(const std::string& path);

}  // namespace test
