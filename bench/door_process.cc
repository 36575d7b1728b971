#include "door_process.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <stdexcept>

extern char** environ;

namespace bench {
namespace {

// The registry: process group ids of live doors. Plain atomics, so that a signal handler may read it.
constexpr int kMaxDoors = 4096;
std::atomic<pid_t> gGroups[kMaxDoors];
std::atomic<int> gUsed{0};

void Register(pid_t group) {
  for (int i = 0; i < kMaxDoors; ++i) {
    pid_t empty = 0;
    if (gGroups[i].compare_exchange_strong(empty, group)) {
      if (i + 1 > gUsed.load()) gUsed.store(i + 1);
      return;
    }
  }
}

void Unregister(pid_t group) {
  const int used = gUsed.load();
  for (int i = 0; i < used; ++i) {
    pid_t expected = group;
    if (gGroups[i].compare_exchange_strong(expected, 0)) return;
  }
}

// Async-signal-safe: kill(2) only.
void KillAllGroups() {
  const int used = gUsed.load();
  for (int i = 0; i < used; ++i) {
    const pid_t group = gGroups[i].load();
    if (group > 0) kill(-group, SIGKILL);
  }
}

void OnFatalSignal(int signal) {
  KillAllGroups();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigaction(signal, &dfl, nullptr);
  raise(signal);
}

}  // namespace

void InstallDoorCleanup() {
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(signal, &action, nullptr);
  std::atexit(KillAllGroups);
  std::set_terminate([] {
    KillAllGroups();
    std::abort();
  });
}

rlim_t RaiseOpenFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
  getrlimit(RLIMIT_NOFILE, &limit);
  return limit.rlim_cur;
}

DoorProcess::DoorProcess(const DoorLaunch& launch) {
  // Everything the child needs is made before the fork: after it, only async-signal-safe calls.
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    const std::string key = text.substr(0, text.find('='));
    bool replaced = key == "RA";
    for (const auto& [name, value] : launch.env) replaced = replaced || name == key;
    if (!replaced) env.push_back(text);
  }
  env.push_back("RA=" + launch.nodeDir);
  for (const auto& [name, value] : launch.env) env.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = launch.program;
  char* argv[] = {program.data(), nullptr};
  const pid_t parent = getpid();

  pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
  if (pid_ < 0) throw std::runtime_error("forkpty failed (out of ptys or processes?)");
  if (pid_ == 0) {
    // The door dies with the benchmark, whatever ends the benchmark.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(125);
    if (chdir(launch.nodeDir.c_str()) != 0) _exit(126);
    execve(argv[0], argv, envp.data());
    _exit(127);
  }
  // forkpty made the child a session leader: its process group is its pid.
  Register(pid_);
  fcntl(master_, F_SETFD, FD_CLOEXEC);  // later doors must not hold this door's line open
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

DoorProcess::~DoorProcess() {
  if (!collected_) Stop();
  if (master_ >= 0) close(master_);
}

rusage DoorProcess::Stop() {
  rusage usage{};
  if (collected_ || pid_ <= 0) return usage;
  kill(-pid_, SIGKILL);
  int status = 0;
  while (wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  collected_ = true;
  Unregister(pid_);
  return usage;
}

}  // namespace bench
