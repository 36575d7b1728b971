// The environment on POSIX: environ, whose names are matched exactly, so that only an entry stored in
// capitals is found.
#include "dos/environment.h"

extern char** environ;

namespace dos {

char* const* ProcessEnvironment() {
  return environ;
}

bool EnvironmentNameIs(std::string_view stored, std::string_view wanted) {
  return stored == wanted;
}

}  // namespace dos
