#include "support/pty_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "support/target_emulator.h"

extern char** environ;

namespace test {
namespace {

using SteadyClock = std::chrono::steady_clock;

int MillisLeft(SteadyClock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

PtyRunner::PtyRunner(const PtyProgram& program) {
  // Everything the child needs is made before the fork: after it, only async-signal-safe calls.
  std::vector<std::string> args = StartWords(program.path);
  args.insert(args.end(), program.args.begin(), program.args.end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const std::string key(text.substr(0, text.find('=')));
    bool replaced = false;
    for (const auto& [name, value] : program.setEnv) replaced = replaced || name == key;
    for (const std::string& name : program.unsetEnv) replaced = replaced || name == key;
    if (!replaced) env.emplace_back(text);
  }
  for (const auto& [name, value] : program.setEnv) env.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  char name[256] = {};
  pid_ = forkpty(&master_, name, nullptr, nullptr);
  if (pid_ == 0) {
    if (!program.workingDirectory.empty() && chdir(program.workingDirectory.c_str()) != 0) _exit(126);
    if (program.standardError >= 0 && dup2(program.standardError, STDERR_FILENO) < 0) _exit(126);
    for (int fd : program.closedDescriptors) close(fd);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  if (pid_ > 0) {
    slaveName_ = name;
    fcntl(master_, F_SETFD, FD_CLOEXEC);
  }
}

PtyRunner::~PtyRunner() {
  if (pid_ > 0 && status_ < 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

bool PtyRunner::ReadUntil(std::string_view wanted, int millis) {
  const auto deadline = SteadyClock::now() + std::chrono::milliseconds(millis);
  const std::size_t from = output_.size();
  for (;;) {
    if (!wanted.empty() && output_.find(wanted, from) != std::string::npos) return true;
    const int left = MillisLeft(deadline);
    if (left == 0 || master_ < 0) return false;
    pollfd pfd{master_, POLLIN, 0};
    if (poll(&pfd, 1, left) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {  // EIO: no process holds the slave side any more
      poll(nullptr, 0, std::min(left, 5));
      continue;
    }
    output_.append(buffer, static_cast<std::size_t>(n));
  }
}

void PtyRunner::Send(std::string_view bytes) {
  if (master_ < 0) return;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

termios PtyRunner::TerminalMode() const {
  termios mode{};
  const int slave = open(slaveName_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave >= 0) {
    tcgetattr(slave, &mode);
    close(slave);
  }
  return mode;
}

int PtyRunner::PumpBytesUntilExit(int turnMicros, int millis) {
  const auto deadline = SteadyClock::now() + std::chrono::milliseconds(millis);
  while (status_ < 0 && pid_ > 0) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = status;
      break;
    }
    if (MillisLeft(deadline) == 0) return -1;
    pollfd pfd{master_, POLLIN, 0};
    char byte = 0;
    if (master_ >= 0 && poll(&pfd, 1, 0) > 0 && read(master_, &byte, 1) == 1) output_ += byte;
    const timespec turn{0, static_cast<long>(turnMicros) * 1000};
    nanosleep(&turn, nullptr);
  }
  return WaitExit(0);
}

void PtyRunner::CloseMaster() {
  if (master_ >= 0) close(master_);
  master_ = -1;
}

int PtyRunner::WaitExit(int millis) {
  const auto deadline = SteadyClock::now() + std::chrono::milliseconds(millis);
  while (status_ < 0 && pid_ > 0) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      status_ = status;
      break;
    }
    const int left = MillisLeft(deadline);
    if (left == 0) return -1;
    ReadUntil("", std::min(left, 10));  // keeps the terminal drained while waiting
    if (master_ < 0) poll(nullptr, 0, std::min(left, 10));
  }
  if (status_ < 0) return -1;
  if (WIFEXITED(status_)) return WEXITSTATUS(status_);
  if (WIFSIGNALED(status_)) return 128 + WTERMSIG(status_);
  return -1;
}

PtyProgram Under(const std::vector<std::string>& wrapper, PtyProgram program) {
  std::vector<std::string> command{program.path};
  command.insert(command.end(), program.args.begin(), program.args.end());
  const std::vector<std::string> words = test::Under(wrapper, command);
  program.path = words.front();
  program.args.assign(words.begin() + 1, words.end());
  return program;
}

PtyProgram DoorInNode(const std::string& doorPath, const std::string& nodeDirectory) {
  PtyProgram program;
  program.path = doorPath;
  program.workingDirectory = nodeDirectory;
  program.setEnv = {{"RA", nodeDirectory}};
  program.unsetEnv = {"BKZOEMER_CHARSET"};
  return program;
}

}  // namespace test
