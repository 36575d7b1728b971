/*
 * Turns errno values into DOS error numbers with one switch for each kind of call, since the same
 * errno can mean different numbers: EROFS is 5 for an open but 150 for a write.
 */
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "dos/dos_error.h"

namespace dos {
namespace {

// Checks the text before the last slash: "/srv/bbs/X" tests "/srv/bbs". For "/X" that text is
// empty, which stat would refuse, so the root is named outright.
bool ParentIsDirectory(const char* hostPath) {
  std::string path(hostPath);
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return true;  // the current directory
  std::string parent = slash == 0 ? "/" : path.substr(0, slash);
  struct stat st {};
  return stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

int OpenErrorNumber(int error, const char* hostPath) {
  switch (error) {
    case ENOENT:
      // The stat in here may overwrite errno, which does no harm because the code was passed in by
      // value.
      return ParentIsDirectory(hostPath) ? kFileNotFound : kPathNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
      return kAccessDenied;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    default:
      return kHardwareFailure;
  }
}

int ReadErrorNumber(int error) {
  switch (error) {
    case EBADF:
      return kInvalidHandle;
    case EISDIR:
      return kAccessDenied;
    case EIO:
      return kDeviceReadFault;
    default:
      return kDiskReadError;
  }
}

int WriteErrorNumber(int error) {
  switch (error) {
    case EBADF:
      return kInvalidHandle;
    case EROFS:
      return kDiskWriteProtected;
    case EIO:
      return kDeviceWriteFault;
    default:
      return kDiskWriteError;  // ENOSPC and EDQUOT among them
  }
}

}  // namespace dos
