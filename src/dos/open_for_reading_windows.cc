#include <windows.h>

#include <cstdint>

#include "dos/open_for_reading.h"
#include "dos/windows_text.h"

namespace dos {

HostHandle OpenForReading(const std::string& hostPath) {
  const HANDLE file = CreateFileW(WideText(hostPath).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return kNoHandle;
  return static_cast<HostHandle>(reinterpret_cast<std::intptr_t>(file));
}

}  // namespace dos
