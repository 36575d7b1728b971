// Appending to a file and listing a directory on Windows.
#include <windows.h>

#include "dos/host_path.h"
#include "dos/whole_file.h"
#include "dos/windows_text.h"

namespace dos {

bool AppendToFile(const std::string& hostPath, std::string_view bytes) {
  if (hostPath.empty()) return false;
  // Append access alone: each write goes at the file's end as it is then, so that the lines of several
  // writers never mix. OPEN_EXISTING: a path that names no file is not the door's to create.
  const HANDLE file = CreateFileW(WideText(hostPath).c_str(), FILE_APPEND_DATA,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
  CloseHandle(file);
  return ok;
}

std::vector<std::string> DirectoryEntries(const std::string& hostPath) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW entry{};
  const HANDLE listing =
      FindFirstFileW(WideText(JoinPath(hostPath.empty() ? "." : hostPath, "*")).c_str(), &entry);
  if (listing == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = entry.cFileName;
    if (name != L"." && name != L"..") names.push_back(NarrowText(name));
  } while (FindNextFileW(listing, &entry));
  FindClose(listing);
  return names;
}

}  // namespace dos
