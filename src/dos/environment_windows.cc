// The environment on Windows: the C library's copy of it (_environ), whose names the system matches
// without regard to case, as the door does here. cmd.exe keeps the current directory of each drive in
// entries of its own ("=C:=C:\BBS"), which name no variable.
#include <cstdlib>

#include "dos/environment.h"

namespace dos {

char* const* ProcessEnvironment() {
  return _environ;
}

bool EnvironmentNameIs(std::string_view stored, std::string_view wanted) {
  // An entry that starts with '=' ("=C:=C:\BBS") is a drive's current directory, no variable.
  if (stored.empty() || stored.size() != wanted.size()) return false;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    char c = stored[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != wanted[i]) return false;
  }
  return true;
}

}  // namespace dos
