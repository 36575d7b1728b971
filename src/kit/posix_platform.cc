// Placeholder until the real platform lands.
#include "kit/posix_platform.h"

namespace kit {
std::unique_ptr<Platform> MakePosixPlatform() { return nullptr; }
}  // namespace kit
