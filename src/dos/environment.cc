#include "dos/environment.h"

#include <cstring>

namespace dos {

std::string GetEnv(std::string_view name, char* const* environment) {
  std::string wanted(name);
  for (char& c : wanted) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (environment == nullptr) environment = ProcessEnvironment();
  if (environment == nullptr) return {};
  for (char* const* entry = environment; *entry != nullptr; ++entry) {
    const char* equals = std::strchr(*entry, '=');
    if (equals == nullptr) continue;
    if (EnvironmentNameIs(std::string_view(*entry, static_cast<std::size_t>(equals - *entry)), wanted))
      return equals + 1;
  }
  return {};
}

}  // namespace dos
