// Windows' error numbers are DOS's own for the first few (2 file not found, 3 path not found, 4 too many
// open files, 5 access denied, 6 invalid handle): those stay, and the rest map as their meaning says.
#include <windows.h>

#include "dos/dos_error.h"

namespace dos {
namespace {

// What the errors of every kind of call share: the numbers DOS has, and the drive's own failures.
int CommonNumber(int error, int otherwise) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_HANDLE:
      return error;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return kAccessDenied;
    case ERROR_NOT_READY:
      return kDriveNotReady;
    case ERROR_WRITE_PROTECT:
      return kDiskWriteProtected;
    default:
      return otherwise;
  }
}

}  // namespace

int OpenErrorNumber(int error, const char*) {
  switch (error) {
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
      return kPathNotFound;
    case ERROR_WRITE_PROTECT:
      return kAccessDenied;  // as POSIX gives EROFS for an open to write
    default:
      return CommonNumber(error, kHardwareFailure);
  }
}

int ReadErrorNumber(int error) {
  switch (error) {
    case ERROR_READ_FAULT:
    case ERROR_CRC:
    case ERROR_SECTOR_NOT_FOUND:
      return kDeviceReadFault;
    default:
      return CommonNumber(error, kDiskReadError);
  }
}

int WriteErrorNumber(int error) {
  switch (error) {
    case ERROR_WRITE_FAULT:
      return kDeviceWriteFault;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return kDiskWriteError;
    default:
      return CommonNumber(error, kDiskWriteError);
  }
}

}  // namespace dos
