// Running a program on POSIX: fork and exec with pipes for the output, a deadline, and the limits a
// test asks for.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "support/target_emulator.h"
#include "support/tool_process.h"

namespace test {
namespace {

constexpr uid_t kNobody = 65534;
// The child's exit code when it cannot become the program. A program may also exit with 127
// itself, so RunProcess checks the message too.
constexpr int kExecFailed = 127;

// Leaves with _exit, so that the copy of the test process runs no exit handlers and does not flush
// the test's buffered output a second time. RunProcess recognises the start of this message, so
// the two texts must stay the same.
[[noreturn]] void ChildFails(const char* what) {
  const std::string message =
      std::string("cannot start the program: ") + what + ": " + std::strerror(errno) + "\n";
  if (write(STDERR_FILENO, message.data(), message.size()) < 0) _exit(kExecFailed);
  _exit(kExecFailed);
}

// In the child, between fork and exec.
[[noreturn]] void StartChild(const std::vector<std::string>& arguments, const ProcessOptions& options,
                             int outFd, int errFd) {
  const int null = open("/dev/null", O_RDONLY);
  // The pipe ends are close-on-exec, but the copies dup2 makes are not: standard output and error
  // stay open in the program while the original descriptors go.
  if (null < 0 || dup2(null, STDIN_FILENO) < 0 || dup2(outFd, STDOUT_FILENO) < 0 ||
      dup2(errFd, STDERR_FILENO) < 0) {
    ChildFails("redirecting");
  }
  // putenv keeps the pointer and makes no copy. The strings live in the child's copy of the
  // options, which lasts until exec replaces it.
  for (const std::string& setting : options.environment) putenv(const_cast<char*>(setting.c_str()));
  if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) ChildFails("chdir");
  // An ignored signal stays ignored across exec, so whatever the test process had set is put back
  // to the default here.
  signal(SIGXFSZ, SIG_DFL);
  signal(SIGPIPE, SIG_DFL);
  if (options.fileSizeLimit >= 0) {
    const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                       static_cast<rlim_t>(options.fileSizeLimit)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) ChildFails("setrlimit");
  }
  if (options.unprivileged && geteuid() == 0) {
    // The order matters: once setuid has given up root, the process may no longer change its
    // groups.
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) ChildFails("setuid");
  }
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // execv does not search PATH and returns only on failure, so reaching the next line means the
  // program did not start.
  execv(argv[0], argv.data());
  ChildFails(argv[0]);
}

// The monotonic clock does not jump when the system time is set, so a deadline keeps its length.
std::int64_t NowMillis() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& arguments, const ProcessOptions& options) {
  const std::vector<std::string> command = StartCommand(arguments);
  int outPipe[2], errPipe[2];
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) StartChild(command, options, outPipe[1], errPipe[1]);
  // While the parent holds a write end, read never reports the end of the output, and the loop
  // below would run until the deadline.
  close(outPipe[1]);
  close(errPipe[1]);

  ProcessResult result;
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int openPipes = 2;
  const std::int64_t deadline = NowMillis() + options.timeoutSeconds * 1000;
  // Both pipes are read in one loop. Reading one to its end first could hang, with the program
  // blocked on the other, full pipe.
  while (openPipes > 0) {
    const std::int64_t left = deadline - NowMillis();
    if (left <= 0) {
      // Output read so far is kept. After the kill, waitpid normally reports SIGKILL, so
      // termSignal is set and exitCode stays -1.
      result.timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    if (poll(fds, 2, static_cast<int>(left)) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      // Any event leads to a read, not only POLLIN: a hang-up without data makes read return 0,
      // which closes the pipe below.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        // poll skips negative descriptors, and the clean-up after the loop does not close this one
        // again.
        fds[i].fd = -1;
        --openPipes;
      }
    }
  }
  for (pollfd& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.termSignal = WTERMSIG(status);
  result.couldNotStart =
      result.exitCode == kExecFailed && result.err.rfind("cannot start the program", 0) == 0;
  return result;
}

}  // namespace test
