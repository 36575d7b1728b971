#include "kit/bbsfiles/exitinfo_writeback.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "kit/bbsfiles/drop_files.h"

namespace kit {
namespace {

// One step of the replacement: runs `call` unless the countdown fails it; false (errno set) on failure.
template <typename Call>
bool Step(IoFaultCountdown* faults, Call call) {
  if (faults != nullptr && faults->NextFails()) {
    errno = EIO;
    return false;
  }
  return call();
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

constexpr const char* kTempInfix = ".bkzm-";

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Temporary files of an earlier write-back that was killed before its rename (one door runs on a node
// at a time, so any such file beside the target is stale): removed, so that they do not pile up.
void RemoveStaleTemporaries(const std::string& hostPath) {
  const std::size_t slash = hostPath.rfind('/');
  const std::string prefix =
      (slash == std::string::npos ? hostPath : hostPath.substr(slash + 1)) + kTempInfix;
  const std::string directory = DirectoryOf(hostPath);
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return;
  while (dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() == prefix.size() + 6 && name.substr(0, prefix.size()) == prefix) {
      unlink((directory + "/" + std::string(name)).c_str());
    }
  }
  closedir(dir);
}

}  // namespace

std::vector<std::uint8_t> ExitInfoForBbs(std::span<const std::uint8_t> original, int extraMinutes) {
  std::vector<std::uint8_t> bytes(original.begin(), original.end());
  if (extraMinutes == 0 || bytes.size() < kTimeLimitOffset + 2) return bytes;
  const int limit = std::clamp(static_cast<int>(Word(bytes, kTimeLimitOffset)) + extraMinutes, 0, 0xFFFF);
  bytes[kTimeLimitOffset] = static_cast<std::uint8_t>(limit & 0xFF);
  bytes[kTimeLimitOffset + 1] = static_cast<std::uint8_t>(limit >> 8);
  return bytes;
}

bool ReplaceFileAtomically(const std::string& hostPath, std::span<const std::uint8_t> bytes,
                           std::string& error, IoFaultCountdown* faults) {
  struct stat original {};
  if (!Step(faults, [&] { return stat(hostPath.c_str(), &original) == 0; })) {
    error = "cannot stat " + hostPath + ": " + std::strerror(errno);
    return false;
  }
  RemoveStaleTemporaries(hostPath);
  std::string temp = hostPath + kTempInfix + "XXXXXX";
  int fd = -1;
  if (!Step(faults, [&] { return (fd = mkostemp(temp.data(), O_CLOEXEC)) >= 0; })) {
    error = "cannot create a temporary file beside " + hostPath + ": " + std::strerror(errno);
    return false;
  }
  const char* failed = nullptr;  // the step that failed, and its errno
  int failedErrno = 0;
  auto fail = [&](const char* what) {
    failed = what;
    failedErrno = errno;
  };
  if (!Step(faults, [&] { return fchmod(fd, original.st_mode & 07777) == 0; })) {
    fail("set the permissions of");
  } else {
    if (fchown(fd, original.st_uid, original.st_gid) != 0) {
      // The owner is kept where allowed, not demanded: a door running as another user keeps its own.
    }
    if (!Step(faults, [&] { return WriteAll(fd, bytes); })) {
      fail("write");
    } else if (!Step(faults, [&] { return fsync(fd) == 0; })) {
      fail("flush");
    }
  }
  if (!Step(faults, [&] { return close(fd) == 0; })) {
    if (failed == nullptr) fail("close");
    if (faults != nullptr) close(fd);  // an injected failure did not really close it
  }
  if (failed == nullptr && !Step(faults, [&] { return rename(temp.c_str(), hostPath.c_str()) == 0; })) {
    fail("rename");
  }
  if (failed != nullptr) {
    error = std::string("cannot ") + failed + " " + temp + ": " + std::strerror(failedErrno);
    unlink(temp.c_str());
    return false;
  }
  // The rename itself is made durable with the directory.
  const int dir = open(DirectoryOf(hostPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

}  // namespace kit
