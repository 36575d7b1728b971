// Temporary file, fsync, rename; the removal of stale temporaries; and the signal handling that removes
// the temporary file of a program run by hand.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "dos/host_file.h"
#include "dos/replace_file.h"

namespace dos {
namespace {

constexpr std::string_view kTempInfix = ".bkzm-";
constexpr std::string_view kTempPattern = "XXXXXX";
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

// While it lives, the caught signals remove the temporary file and end the program; Hold() keeps them
// waiting over the steps that create and rename the temporary file, so that its name and existence
// are known whenever one arrives.
class InterruptGuard {
 public:
  InterruptGuard(bool active, const std::string& target) : active_(active) {
    sigemptyset(&blocked_);
    if (!active_) return;
    for (int s : kCaughtSignals) sigaddset(&blocked_, s);
    const std::string message =
        std::string(program_invocation_short_name) + ": interrupted; " + target + " was left as it was\n";
    gInterruptMessageLength = std::min(message.size(), sizeof gInterruptMessage);
    std::memcpy(gInterruptMessage, message.data(), gInterruptMessageLength);
    struct sigaction action {};
    action.sa_handler = RemoveTempAndExit;
    action.sa_mask = blocked_;
    for (std::size_t i = 0; i < std::size(kCaughtSignals); ++i) {
      sigaction(kCaughtSignals[i], nullptr, &saved_[i]);
      // A signal the caller chose to ignore (nohup, say) stays ignored, except the file size limit,
      // which must not end the program with a temporary file left behind.
      if (saved_[i].sa_handler == SIG_IGN && kCaughtSignals[i] != SIGXFSZ) continue;
      sigaction(kCaughtSignals[i], &action, nullptr);
    }
  }
  ~InterruptGuard() {
    if (!active_) return;
    for (std::size_t i = 0; i < std::size(kCaughtSignals); ++i)
      sigaction(kCaughtSignals[i], &saved_[i], nullptr);
  }
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

  void Hold() { sigprocmask(SIG_BLOCK, &blocked_, &previous_); }
  void Release() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  bool active_;
  sigset_t blocked_{};
  sigset_t previous_{};
  struct sigaction saved_[std::size(kCaughtSignals)]{};
};

// One step of the replacement: runs `call` unless the countdown fails it; false (errno set) on failure.
template <typename Call>
bool Step(IoFaultCountdown* faults, Call call) {
  if (faults != nullptr && faults->NextFails()) {
    errno = EIO;
    return false;
  }
  return call();
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a link in `name`'s place points to (a link to a file that does not exist yet: where it
// points), or `name` itself.
std::string FollowLink(const std::string& name) {
  struct stat link {};
  if (lstat(name.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return name;
  if (char* resolved = realpath(name.c_str(), nullptr)) {
    std::string target = resolved;
    std::free(resolved);
    return target;
  }
  char pointsTo[4096];
  const ssize_t n = readlink(name.c_str(), pointsTo, sizeof pointsTo - 1);
  if (n <= 0) return name;
  const std::string to(pointsTo, static_cast<std::size_t>(n));
  return to[0] == '/' ? to : DirectoryOf(name) + "/" + to;
}

void RemoveStaleTemporaries(const std::string& target) {
  const std::string prefix = NameOf(target) + std::string(kTempInfix);
  const std::string directory = DirectoryOf(target);
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return;
  while (dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() == prefix.size() + kTempPattern.size() && name.substr(0, prefix.size()) == prefix) {
      unlink((directory + "/" + std::string(name)).c_str());
    }
  }
  closedir(dir);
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

bool ReplaceFile(const std::string& name, std::span<const std::uint8_t> bytes, const ReplaceOptions& options,
                 std::string& error) {
  const std::string target = options.followLink ? FollowLink(name) : name;
  auto fail = [&](const std::string& what, int cause, bool replacing) {
    error = "cannot write " + target + ": " + what;
    if (cause != 0) error += std::string(": ") + std::strerror(cause);
    if (replacing) error += " (the old file is unchanged)";
    return false;
  };
  struct stat old {};
  const bool replacing = Step(options.faults, [&] { return stat(target.c_str(), &old) == 0; });
  if (!replacing && (options.mustExist || errno != ENOENT))
    return fail("cannot read its status", errno, false);
  if (replacing && S_ISDIR(old.st_mode)) return fail("it is a directory", 0, false);
  if (options.removeStaleTemporaries) RemoveStaleTemporaries(target);

  const std::string directory = DirectoryOf(target);
  const std::string tempPath = target + std::string(kTempInfix) + std::string(kTempPattern);
  if (tempPath.size() >= sizeof gTempPath) return fail("the path is too long", 0, replacing);
  std::string temp = tempPath;  // mkostemp fills in the pattern
  InterruptGuard guard(options.removeTemporaryOnSignal, target);
  guard.Hold();
  int fd = -1;
  const bool created = Step(options.faults, [&] { return (fd = mkostemp(temp.data(), O_CLOEXEC)) >= 0; });
  const int createError = errno;
  if (created && options.removeTemporaryOnSignal) {
    std::memcpy(gTempPath, temp.c_str(), temp.size() + 1);
    gTempExists = 1;
  }
  guard.Release();
  if (!created) return fail("cannot create a temporary file in " + directory, createError, replacing);

  const char* failedStep = nullptr;
  int cause = 0;
  // A replaced file keeps its owner where the system allows it: always for root (a sysop compiling into
  // the door's directory leaves the file the BBS user's), and a failure counts only then.
  if (replacing && fchown(fd, old.st_uid, old.st_gid) != 0 && geteuid() == 0) {
    failedStep = "giving it the old file's owner";
  } else if (!Step(options.faults,
                   [&] { return fchmod(fd, replacing ? (old.st_mode & 07777) : ModeForNewFile()) == 0; })) {
    failedStep = "setting its mode";
  } else if (!Step(options.faults, [&] { return WriteAllHost(fd, bytes.data(), bytes.size()); })) {
    failedStep = "writing";
  } else if (!Step(options.faults, [&] { return fsync(fd) == 0; })) {
    failedStep = "flushing it to the disk";
  }
  if (failedStep != nullptr) cause = errno;
  if (!Step(options.faults, [&] { return close(fd) == 0; })) {
    if (failedStep == nullptr) {
      failedStep = "closing it";
      cause = errno;
    }
    if (options.faults != nullptr) close(fd);  // an injected failure did not really close it
  }
  auto removeTemp = [&] {
    guard.Hold();
    unlink(temp.c_str());
    gTempExists = 0;
    guard.Release();
  };
  if (failedStep != nullptr) {
    removeTemp();
    return fail(failedStep, cause, replacing);
  }
  guard.Hold();
  const bool renamed = Step(options.faults, [&] { return rename(temp.c_str(), target.c_str()) == 0; });
  const int renameError = errno;
  if (!renamed) unlink(temp.c_str());
  gTempExists = 0;
  guard.Release();
  if (!renamed) return fail("renaming the new file into place", renameError, replacing);
  SyncDirectory(directory);
  return true;
}

}  // namespace dos
