// Temporary file, write-through, flush, and MoveFileExW over the target; the removal of stale
// temporaries; and the console events that remove the temporary file of a program run by hand.
//
// The temporary file is created beside the target with FILE_FLAG_WRITE_THROUGH, given the old file's
// attributes, written and flushed (FlushFileBuffers), then moved over the target with
// MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH, the system's own replace, which returns once the
// move is on the disk. A reader sees the old file or the new one, never a part of either. The new file
// takes the permissions that the directory gives the files made in it.
#include <windows.h>
// windows.h names its own ReplaceFileA or ReplaceFileW ReplaceFile; this file defines dos::ReplaceFile.
#undef ReplaceFile

#include <cstdint>
#include <cstring>
#include <mutex>
#include <string_view>

#include "dos/host_file.h"
#include "dos/host_path.h"
#include "dos/replace_file.h"
#include "dos/windows_text.h"

namespace dos {
namespace {

constexpr std::string_view kTempInfix = ".bkzm-";
constexpr std::size_t kTempSuffixLength = 6;
constexpr int kTempNameTries = 100;

// What the console handler needs: the temporary file's name while it exists, and the message. The
// handler runs on a thread of its own, so the steps that make, rename and remove the temporary file
// hold the lock, and the handler takes it before it looks.
std::mutex gTempLock;
std::wstring gTempPath;  // empty while no temporary file exists
std::string gInterruptMessage;

// The exit code of a program that a console event ends, as a POSIX shell would give for its signal.
DWORD ExitCodeOf(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
      return 128 + 2;  // SIGINT
    case CTRL_CLOSE_EVENT:
      return 128 + 1;  // SIGHUP
    default:
      return 128 + 15;  // SIGTERM: Ctrl-Break, log-off, shut-down
  }
}

BOOL WINAPI RemoveTempAndExit(DWORD event) {
  std::lock_guard<std::mutex> hold(gTempLock);
  if (!gTempPath.empty()) DeleteFileW(gTempPath.c_str());
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD written = 0;
  if (error != nullptr && error != INVALID_HANDLE_VALUE)
    WriteFile(error, gInterruptMessage.data(), static_cast<DWORD>(gInterruptMessage.size()), &written,
              nullptr);
  ExitProcess(ExitCodeOf(event));
}

// While it lives, the console's events remove the temporary file and end the program.
class InterruptGuard {
 public:
  InterruptGuard(bool active, const std::string& target) : active_(active) {
    if (!active_) return;
    {
      std::lock_guard<std::mutex> hold(gTempLock);
      gInterruptMessage = ProgramName() + ": interrupted; " + target + " was left as it was\r\n";
    }
    SetConsoleCtrlHandler(RemoveTempAndExit, TRUE);
  }
  ~InterruptGuard() {
    if (active_) SetConsoleCtrlHandler(RemoveTempAndExit, FALSE);
  }
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

 private:
  static std::string ProgramName() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::string name = NamePart(NarrowText(path));
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
  }
  bool active_;
};

// One step of the replacement: runs `call` unless the countdown fails it; false (the system's error
// set) on failure.
template <typename Call>
bool Step(IoFaultCountdown* faults, Call call) {
  if (faults != nullptr && faults->NextFails()) {
    SetLastError(ERROR_WRITE_FAULT);
    return false;
  }
  return call();
}

// The file that a symbolic link in `name`'s place names, or `name` itself.
std::string FollowLink(const std::string& name) {
  const DWORD attributes = GetFileAttributesW(WideText(name).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return name;
  const HANDLE file =
      CreateFileW(WideText(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return name;  // a link to a file that does not exist yet
  wchar_t resolved[32768];
  const DWORD length = GetFinalPathNameByHandleW(file, resolved, 32768, FILE_NAME_NORMALIZED);
  CloseHandle(file);
  if (length == 0 || length >= 32768) return name;
  std::wstring path(resolved, length);
  if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) {
    path = L"\\\\" + path.substr(8);
  } else if (path.rfind(L"\\\\?\\", 0) == 0) {
    path = path.substr(4);
  }
  return NarrowText(path);
}

void RemoveStaleTemporaries(const std::string& target) {
  const std::string prefix = NamePart(target) + std::string(kTempInfix);
  const std::string directory = DirectoryPart(target);
  WIN32_FIND_DATAW entry{};
  const HANDLE listing = FindFirstFileW(WideText(JoinPath(directory, prefix + "*")).c_str(), &entry);
  if (listing == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = NarrowText(entry.cFileName);
    if (name.size() == prefix.size() + kTempSuffixLength && name.compare(0, prefix.size(), prefix) == 0)
      DeleteFileW(WideText(JoinPath(directory, name)).c_str());
  } while (FindNextFileW(listing, &entry));
  FindClose(listing);
}

// Six letters and digits that differ from one try to the next and between processes.
std::string TempSuffix(int attempt) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  LARGE_INTEGER counter{};
  QueryPerformanceCounter(&counter);
  std::uint64_t seed = static_cast<std::uint64_t>(counter.QuadPart) * 6364136223846793005ULL +
                       GetCurrentProcessId() * 1442695040888963407ULL + static_cast<std::uint64_t>(attempt);
  std::string suffix;
  for (std::size_t i = 0; i < kTempSuffixLength; ++i) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    suffix += kLetters[(seed >> 33) % (sizeof kLetters - 1)];
  }
  return suffix;
}

// Creates the temporary file beside `target`, to be written through to the disk; its path in `temp`.
HANDLE CreateTemporary(const std::string& target, std::wstring& temp) {
  for (int attempt = 0; attempt < kTempNameTries; ++attempt) {
    temp = WideText(target + std::string(kTempInfix) + TempSuffix(attempt));
    const HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

// The old file's attributes on the new one (hidden, system, archive, ...), all but read-only, which
// would keep the new file from being moved over the old one.
bool TakeAttributes(HANDLE file, DWORD attributes) {
  FILE_BASIC_INFO basic{};
  basic.FileAttributes =
      (attributes & ~(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) | FILE_ATTRIBUTE_NORMAL;
  if (basic.FileAttributes != FILE_ATTRIBUTE_NORMAL) basic.FileAttributes &= ~FILE_ATTRIBUTE_NORMAL;
  return SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic) != 0;
}

}  // namespace

bool ReplaceFile(const std::string& name, std::span<const std::uint8_t> bytes, const ReplaceOptions& options,
                 std::string& error) {
  const std::string target = options.followLink ? FollowLink(name) : name;
  auto fail = [&](const std::string& what, DWORD cause, bool replacing) {
    error = "cannot write " + target + ": " + what;
    if (cause != 0) error += ": " + SystemErrorText(static_cast<int>(cause));
    if (replacing) error += " (the old file is unchanged)";
    return false;
  };
  WIN32_FILE_ATTRIBUTE_DATA old{};
  const bool replacing = Step(options.faults, [&] {
    return GetFileAttributesExW(WideText(target).c_str(), GetFileExInfoStandard, &old) != 0;
  });
  const DWORD statusError = GetLastError();
  const bool missing = statusError == ERROR_FILE_NOT_FOUND || statusError == ERROR_PATH_NOT_FOUND;
  if (!replacing && (options.mustExist || !missing))
    return fail("cannot read its status", statusError, false);
  if (replacing && (old.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return fail("it is a directory", 0, false);
  if (options.removeStaleTemporaries) RemoveStaleTemporaries(target);

  const std::string directory = DirectoryPart(target);
  InterruptGuard guard(options.removeTemporaryOnSignal, target);
  std::wstring temp;
  HANDLE file = INVALID_HANDLE_VALUE;
  bool created;
  DWORD createError;
  {
    std::lock_guard<std::mutex> hold(gTempLock);
    created =
        Step(options.faults, [&] { return (file = CreateTemporary(target, temp)) != INVALID_HANDLE_VALUE; });
    createError = GetLastError();
    if (created && options.removeTemporaryOnSignal) gTempPath = temp;
  }
  if (!created) return fail("cannot create a temporary file in " + directory, createError, replacing);

  const char* failedStep = nullptr;
  DWORD cause = 0;
  const HostHandle handle = static_cast<HostHandle>(reinterpret_cast<std::intptr_t>(file));
  if (!Step(options.faults, [&] { return TakeAttributes(file, replacing ? old.dwFileAttributes : 0); })) {
    failedStep = "setting its attributes";
  } else if (!Step(options.faults, [&] { return WriteAllHost(handle, bytes.data(), bytes.size()); })) {
    failedStep = "writing";
  } else if (!Step(options.faults, [&] { return FlushFileBuffers(file) != 0; })) {
    failedStep = "flushing it to the disk";
  }
  if (failedStep != nullptr) cause = GetLastError();
  if (!Step(options.faults, [&] { return CloseHandle(file) != 0; })) {
    if (failedStep == nullptr) {
      failedStep = "closing it";
      cause = GetLastError();
    }
    if (options.faults != nullptr) CloseHandle(file);  // an injected failure did not really close it
  }
  auto removeTemp = [&] {
    std::lock_guard<std::mutex> hold(gTempLock);
    DeleteFileW(temp.c_str());
    gTempPath.clear();
  };
  if (failedStep != nullptr) {
    removeTemp();
    return fail(failedStep, cause, replacing);
  }
  bool renamed;
  DWORD renameError;
  {
    std::lock_guard<std::mutex> hold(gTempLock);
    renamed = Step(options.faults, [&] {
      return MoveFileExW(temp.c_str(), WideText(target).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    });
    renameError = GetLastError();
    if (!renamed) DeleteFileW(temp.c_str());
    gTempPath.clear();
  }
  if (!renamed) return fail("renaming the new file into place", renameError, replacing);
  return true;
}

}  // namespace dos
