// The DOS services' system calls on Windows: file HANDLEs, GetFileType and GetFileInformationByHandle,
// ReadFile (at an offset through an OVERLAPPED), WriteFile, CloseHandle, GetLastError.
#include <windows.h>

#include <cstdint>

#include "dos/host_file.h"

namespace dos {
namespace {

HANDLE HandleOf(HostHandle file) {
  return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(file));
}

// One ReadFile of at most what a DWORD counts; a pipe whose writer has gone, and the end of a file read
// at an offset, are the end.
long ReadOnce(HostHandle file, void* into, std::size_t count, OVERLAPPED* at) {
  const DWORD asked = static_cast<DWORD>(count < 0x40000000 ? count : 0x40000000);
  DWORD got = 0;
  if (ReadFile(HandleOf(file), into, asked, &got, at)) return static_cast<long>(got);
  const DWORD error = GetLastError();
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
  return -1;
}

}  // namespace

int LastSystemError() {
  return static_cast<int>(GetLastError());
}

std::string SystemErrorText(int error) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(error), 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string words = length > 0 ? std::string(text, length) : "error " + std::to_string(error);
  if (text != nullptr) LocalFree(text);
  while (!words.empty() &&
         (words.back() == '\n' || words.back() == '\r' || words.back() == ' ' || words.back() == '.')) {
    words.pop_back();  // FormatMessage ends its sentence with ".\r\n"; the door's messages go on after it
  }
  return words;
}

bool StatusOf(HostHandle file, HostFileStatus& status) {
  status = HostFileStatus{};
  SetLastError(NO_ERROR);
  const DWORD type = GetFileType(HandleOf(file));
  if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) return false;
  if (type != FILE_TYPE_DISK) return true;  // a pipe, a console, a device
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(HandleOf(file), &information)) return false;
  if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    status.kind = HostFileKind::kDirectory;
    return true;
  }
  status.kind = HostFileKind::kRegular;
  status.size = static_cast<std::uint64_t>(information.nFileSizeHigh) << 32 | information.nFileSizeLow;
  return true;
}

long ReadHost(HostHandle file, void* into, std::size_t count) {
  return ReadOnce(file, into, count, nullptr);
}

long ReadHostAt(HostHandle file, std::uint64_t offset, void* into, std::size_t count) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return ReadOnce(file, into, count, &at);
}

bool NothingToReadYet(int error) {
  return error == ERROR_NO_DATA;
}

bool WriteAllHost(HostHandle file, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const std::size_t left = size - done;
    const DWORD asked = static_cast<DWORD>(left < 0x40000000 ? left : 0x40000000);
    DWORD written = 0;
    if (!WriteFile(HandleOf(file), bytes + done, asked, &written, nullptr)) return false;
    if (written == 0) {
      SetLastError(ERROR_DISK_FULL);
      return false;
    }
    done += written;
  }
  return true;
}

bool CloseHost(HostHandle file) {
  return CloseHandle(HandleOf(file)) != 0;
}

}  // namespace dos
