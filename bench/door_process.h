// Doors run the way a Linux BBS runs them: each on a pseudo-terminal of its own (the caller's line),
// as the leader of its own session and process group, from its node directory with RA naming it.
// Every door started is registered, so that its whole process group is killed on every way out of the
// benchmark: a normal end, an exception, SIGINT/SIGTERM/SIGHUP/SIGQUIT, and (PR_SET_PDEATHSIG) the
// benchmark's own death.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace bench {

struct DoorLaunch {
  std::string program;                                   // the door's executable
  std::string nodeDir;                                   // working directory and RA
  std::vector<std::pair<std::string, std::string>> env;  // set on top of the benchmark's environment
};

class DoorProcess {
 public:
  explicit DoorProcess(const DoorLaunch& launch);  // throws when the door cannot be started
  ~DoorProcess();
  DoorProcess(const DoorProcess&) = delete;
  DoorProcess& operator=(const DoorProcess&) = delete;

  pid_t pid() const { return pid_; }
  int master() const { return master_; }  // non-blocking, close-on-exec
  // Kills the door's process group and collects it; its resource usage (all of its life).
  rusage Stop();

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  bool collected_ = false;
};

// Installs the signal handlers and the exit hook that kill every registered door. Call once, early.
void InstallDoorCleanup();
// Raises the soft limit of open files to the hard limit; the limit in force afterwards.
rlim_t RaiseOpenFileLimit();

}  // namespace bench
