// The program's own file on Windows: GetModuleFileNameW of the process's executable.
#include <windows.h>

#include "dos/program_dir.h"
#include "dos/windows_text.h"

namespace dos {

std::string ProgramDirectory() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return ".\\";
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);  // cut short: a longer path than MAX_PATH (\\?\ paths)
  }
  const std::string file = NarrowText(path);
  const std::size_t separator = file.find_last_of("\\/");
  return separator == std::string::npos ? ".\\" : file.substr(0, separator + 1);
}

}  // namespace dos
