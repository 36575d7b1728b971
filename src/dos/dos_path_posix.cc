#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "dos/dos_path.h"
#include "dos/environment.h"

namespace dos {
namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// The entry of `directory` named `name` without regard to case, or `name` itself when none matches.
std::string FindIgnoringCase(const std::string& directory, const std::string& name) {
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return name;
  std::string found = name;
  while (dirent* entry = readdir(dir)) {
    if (SameIgnoringCase(entry->d_name, name)) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

// Joins the components onto `base`, looking each up without regard to case when it does not exist as written.
std::string Resolve(std::string base, const std::vector<std::string>& components) {
  for (const std::string& name : components) {
    if (name.empty() || name == ".") continue;
    std::string joined = base.empty() ? name : (base.back() == '/' ? base + name : base + "/" + name);
    if (name != ".." && !Exists(joined)) {
      const std::string match = FindIgnoringCase(base, name);
      joined = base.empty() ? match : (base.back() == '/' ? base + match : base + "/" + match);
    }
    base = joined;
  }
  return base;
}

}  // namespace

std::string HostPath(std::string_view dosPath) {
  std::string path(dosPath);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  std::string root;  // where the path is rooted: "" for a relative path
  std::size_t rest = 0;
  const bool hasDrive = path.size() >= 2 && path[1] == ':' &&
                        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  if (hasDrive) {
    root = GetEnv(DriveSettingName(path[0]));
    if (root.empty()) root = std::string(1, '/');
    rest = 2;
  } else if (!path.empty() && path[0] == '/' && dosPath[0] == '\\') {
    // A rooted DOS path without a drive letter is on the current drive, C:.
    root = GetEnv(DriveSettingName('C'));
    if (root.empty()) root = std::string(1, '/');
  } else if (!path.empty() && path[0] == '/') {
    root = "/";
  }
  std::vector<std::string> components;
  std::size_t start = rest;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    components.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  std::string host = Resolve(root, components);
  if (host.empty()) host = std::string(1, '.');
  return host;
}

std::string HostPathIn(const std::string& directory, std::string_view name) {
  std::string dir = directory.empty() ? std::string(".") : directory;
  if (dir.back() != '/') dir += '/';
  return HostPath(dir + std::string(name));
}

}  // namespace dos
