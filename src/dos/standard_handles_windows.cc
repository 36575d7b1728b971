#include <windows.h>

#include <cstdint>

#include "dos/host_file.h"
#include "dos/standard_handles.h"

namespace dos {

void OpenClosedStandardHandles() {
  // Nothing to do on Windows: see the header.
}

void WriteStandardError(std::string_view text) {
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (error == nullptr || error == INVALID_HANDLE_VALUE || text.empty()) return;
  WriteAllHost(static_cast<HostHandle>(reinterpret_cast<std::intptr_t>(error)), text.data(), text.size());
}

}  // namespace dos
