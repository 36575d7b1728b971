// Windows paths: '\' and '/' both separate; a drive ("C:") or a share ("\\server\share") comes first.
#include <windows.h>

#include "dos/host_path.h"
#include "dos/windows_text.h"

namespace dos {
namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

bool HasDrive(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// Where the path's root ends: after "C:\", "\", or "\\server\share\"; 0 for a relative path, 2 for one
// relative to a drive's current directory ("C:BBS").
std::size_t RootLength(const std::string& path) {
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    std::size_t at = path.find_first_of("\\/", 2);                        // after the server
    if (at != std::string::npos) at = path.find_first_of("\\/", at + 1);  // after the share
    return at == std::string::npos ? path.size() : at + 1;
  }
  const std::size_t drive = HasDrive(path) ? 2 : 0;
  return path.size() > drive && IsSeparator(path[drive]) ? drive + 1 : drive;
}

DWORD AttributesOf(const std::string& path) {
  return GetFileAttributesW(WideText(path).c_str());
}

}  // namespace

std::string WithSeparator(std::string directory) {
  // "C:" stays as it is: it names the current directory of drive C:, and "C:\" would be its root.
  const bool driveAlone = directory.size() == 2 && HasDrive(directory);
  if (!directory.empty() && !IsSeparator(directory.back()) && !driveAlone) directory += '\\';
  return directory;
}

std::string JoinPath(const std::string& directory, const std::string& name) {
  return directory.empty() ? name : WithSeparator(directory) + name;
}

std::string DirectoryPart(const std::string& path) {
  const std::size_t root = RootLength(path);
  const std::size_t separator = path.find_last_of("\\/");
  if (separator == std::string::npos || separator < root) return root > 0 ? path.substr(0, root) : ".";
  return separator + 1 == root ? path.substr(0, root) : path.substr(0, separator);
}

std::string NamePart(const std::string& path) {
  const std::size_t root = RootLength(path);
  const std::size_t separator = path.find_last_of("\\/");
  const std::size_t start = separator == std::string::npos || separator < root ? root : separator + 1;
  return path.substr(start);
}

std::string AbsolutePath(const std::string& path) {
  if (path.empty()) return path;
  const std::size_t root = RootLength(path);
  if (root > 2 && (HasDrive(path) || IsSeparator(path[1]))) return path;  // "C:\..." or "\\server\share\..."
  const std::wstring wide = WideText(path);
  const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (length == 0) return path;
  std::wstring full(length, L'\0');
  const DWORD written = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
  if (written == 0 || written >= length) return path;
  full.resize(written);
  return NarrowText(full);
}

bool PathExists(const std::string& path) {
  return AttributesOf(path) != INVALID_FILE_ATTRIBUTES;
}

bool IsDirectory(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace dos
