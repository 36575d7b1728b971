// Temporary file, fsync, rename, and the signal handling that removes the temporary file.
#include "common/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace tools {
namespace {

constexpr int kCaughtSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ};

// What the signal handler needs, set up before the temporary file exists (a handler may use only
// async-signal-safe calls, so nothing here is built while it runs).
char gTempPath[PATH_MAX + 32];
char gInterruptMessage[PATH_MAX + 128];
std::size_t gInterruptMessageLength = 0;
volatile sig_atomic_t gTempExists = 0;

extern "C" void RemoveTempAndExit(int signalNumber) {
  if (gTempExists) unlink(gTempPath);
  if (write(STDERR_FILENO, gInterruptMessage, gInterruptMessageLength) < 0) {
    // Nothing left to tell anyone.
  }
  _exit(128 + signalNumber);
}

class InterruptGuard {
 public:
  explicit InterruptGuard(const std::string& target) {
    const std::string message =
        std::string(program_invocation_short_name) + ": interrupted; " + target + " was left as it was\n";
    gInterruptMessageLength = std::min(message.size(), sizeof gInterruptMessage);
    std::memcpy(gInterruptMessage, message.data(), gInterruptMessageLength);
    struct sigaction action {};
    action.sa_handler = RemoveTempAndExit;
    sigemptyset(&action.sa_mask);
    for (int s : kCaughtSignals) sigaddset(&action.sa_mask, s);
    for (std::size_t i = 0; i < std::size(kCaughtSignals); ++i) {
      sigaction(kCaughtSignals[i], nullptr, &saved_[i]);
      // A signal the caller chose to ignore (nohup, say) stays ignored, except the file size limit,
      // which must not end the program with a temporary file left behind.
      if (saved_[i].sa_handler == SIG_IGN && kCaughtSignals[i] != SIGXFSZ) continue;
      sigaction(kCaughtSignals[i], &action, nullptr);
    }
  }
  ~InterruptGuard() {
    for (std::size_t i = 0; i < std::size(kCaughtSignals); ++i)
      sigaction(kCaughtSignals[i], &saved_[i], nullptr);
  }
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

 private:
  struct sigaction saved_[std::size(kCaughtSignals)]{};
};

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Cause(int error) {
  return std::strerror(error);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

mode_t ModeForNewFile() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// After the rename the directory entry itself must reach the disk too.
void SyncDirectory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool ReplaceFile(const std::string& name, std::string_view bytes, std::string& error) {
  // A link is followed, so that the file it points to gets the new contents and the link stays.
  std::string target = name;
  struct stat link {};
  if (lstat(name.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    if (char* resolved = realpath(name.c_str(), nullptr)) {
      target = resolved;
      std::free(resolved);
    } else {  // a link to a file that does not exist yet: the file is made where the link points
      char pointsTo[4096];
      const ssize_t n = readlink(name.c_str(), pointsTo, sizeof pointsTo - 1);
      if (n > 0) {
        const std::string to(pointsTo, static_cast<std::size_t>(n));
        target = to[0] == '/' ? to : DirectoryOf(name) + "/" + to;
      }
    }
  }
  const std::string directory = DirectoryOf(target);
  const std::string tempPath = directory + "/." + NameOf(target) + ".new-XXXXXX";
  if (tempPath.size() >= sizeof gTempPath) {
    error = "cannot write " + target + ": the path is too long";
    return false;
  }
  struct stat old {};
  const bool replacing = stat(target.c_str(), &old) == 0;
  if (replacing && S_ISDIR(old.st_mode)) {
    error = "cannot write " + target + ": it is a directory";
    return false;
  }

  const std::string unchanged = replacing ? " (the old file is unchanged)" : "";
  InterruptGuard guard(target);
  std::memcpy(gTempPath, tempPath.c_str(), tempPath.size() + 1);
  // The signals wait while the temporary file comes into being, so that its name is known when one arrives.
  sigset_t blocked, previous;
  sigemptyset(&blocked);
  for (int s : kCaughtSignals) sigaddset(&blocked, s);
  sigprocmask(SIG_BLOCK, &blocked, &previous);
  const int fd = mkostemp(gTempPath, O_CLOEXEC);
  const int createError = errno;
  if (fd >= 0) gTempExists = 1;
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  if (fd < 0) {
    error = "cannot write " + target + ": cannot create a temporary file in " + directory + ": " +
            Cause(createError);
    return false;
  }

  auto removeTemp = [&] {
    sigprocmask(SIG_BLOCK, &blocked, &previous);
    unlink(gTempPath);
    gTempExists = 0;
    sigprocmask(SIG_SETMASK, &previous, nullptr);
  };
  const char* failedStep = nullptr;
  int cause = 0;
  // A file replaced by root (the sysop compiling into the door's directory) stays the BBS user's.
  if (replacing && geteuid() == 0 && fchown(fd, old.st_uid, old.st_gid) != 0) {
    failedStep = "giving it the old file's owner";
  } else if (fchmod(fd, replacing ? (old.st_mode & 07777) : ModeForNewFile()) != 0) {
    failedStep = "setting its mode";
  } else if (!WriteAll(fd, bytes)) {
    failedStep = "writing";
  } else if (fsync(fd) != 0) {
    failedStep = "flushing it to the disk";
  }
  if (failedStep != nullptr) cause = errno;
  if (close(fd) != 0 && failedStep == nullptr) {
    failedStep = "closing it";
    cause = errno;
  }
  if (failedStep != nullptr) {
    removeTemp();
    error = "cannot write " + target + ": " + failedStep + ": " + Cause(cause) + unchanged;
    return false;
  }

  sigprocmask(SIG_BLOCK, &blocked, &previous);
  const bool renamed = rename(gTempPath, target.c_str()) == 0;
  const int renameError = errno;
  if (!renamed) unlink(gTempPath);
  gTempExists = 0;
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  if (!renamed) {
    error =
        "cannot write " + target + ": renaming the new file into place: " + Cause(renameError) + unchanged;
    return false;
  }
  SyncDirectory(directory);
  return true;
}

}  // namespace tools
