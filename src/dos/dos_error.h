// Run-time error numbers of the DOS run-time, and how host errors map onto them.
#pragma once

namespace dos {

enum DosError : int {
  kNoError = 0,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kDiskReadError = 100,  // also: a read that finds fewer bytes than a whole record
  kDiskWriteError = 101,
  kFileNotOpen = 103,
  kDiskWriteProtected = 150,
  kDriveNotReady = 152,
  kDeviceWriteFault = 160,
  kDeviceReadFault = 161,
  kHardwareFailure = 162,
};

// The DOS number for a failed open of `hostPath` with the system's error number `error`
// (LastSystemError, host_file.h). On POSIX, from errno: ENOENT gives 2 when the directory exists and 3
// when it does not; EACCES, EPERM, EISDIR, EROFS give 5; EMFILE and ENFILE 4; others 162. On Windows
// the system's numbers are DOS's own (ERROR_FILE_NOT_FOUND is 2, ERROR_ACCESS_DENIED 5): 2 to 6 stay,
// the rest map as their meaning says (dos_error_windows.cc).
int OpenErrorNumber(int error, const char* hostPath);
// The DOS number for a failed read, write, seek or close with the system's error number `error`.
int ReadErrorNumber(int error);
int WriteErrorNumber(int error);

}  // namespace dos
