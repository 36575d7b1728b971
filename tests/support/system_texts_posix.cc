#include <cerrno>
#include <cstring>

#include "support/system_texts.h"

namespace test {

std::string NoSuchFileText() {
  return std::strerror(ENOENT);
}

}  // namespace test
