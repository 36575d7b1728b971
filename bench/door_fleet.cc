#include "door_fleet.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <stdexcept>
#include <thread>

#include "dos/clock.h"

extern char** environ;

namespace bench {
namespace {

void SleepUntilWall(std::int64_t wallMicros) {
  timespec at{static_cast<time_t>(wallMicros / 1'000'000), static_cast<long>(wallMicros % 1'000'000) * 1000};
  while (clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

}  // namespace

void MakeSampleNode(const std::string& buildDir, const std::string& dir) {
  std::string tool = buildDir + "/bkzoemer-node";
  std::vector<std::string> args = {tool, dir, "--remote", "--ansi", "--minutes", "600"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Its report and its notes (a long path named relative to the node, say) are not wanted here.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("bkzoemer-node could not write a sample node in " + dir);
  }
}

DoorFleet::DoorFleet(const std::string& buildDir, const std::string& root,
                     const std::vector<std::string>& programs, int readerThreads) {
  members_.resize(programs.size());
  for (std::size_t i = 0; i < programs.size(); ++i) {
    members_[i].nodeDir = root + "/node" + std::to_string(i + 1);
    MakeSampleNode(buildDir, members_[i].nodeDir);
  }
  // All doors are started from this thread before any reader thread exists.
  for (std::size_t i = 0; i < programs.size(); ++i) {
    members_[i].watch = std::make_unique<SecondsWatch>(kit::TerminalType::kAnsi);
    members_[i].process = std::make_unique<DoorProcess>(DoorLaunch{programs[i], members_[i].nodeDir, {}});
  }
  std::vector<WatchedLine> lines;
  for (FleetMember& m : members_) lines.push_back({m.process->master(), m.watch.get()});
  readers_ = std::make_unique<LineReaders>(lines, readerThreads);
}

DoorFleet::~DoorFleet() {
  StopAll();
}

bool DoorFleet::WaitDrawn(double timeoutSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  for (;;) {
    bool all = true;
    for (const FleetMember& m : members_) all = all && m.watch->drawn();
    if (all) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

double DoorFleet::Watch(int seconds) {
  // From the middle of a second, when no door is writing, to the middle of the one `seconds` later.
  const std::int64_t from = (dos::SystemClock{}.WallMicros() / 1'000'000 + 1) * 1'000'000 + 500'000;
  const std::int64_t to = from + static_cast<std::int64_t>(seconds) * 1'000'000;
  SleepUntilWall(from);
  const auto start = std::chrono::steady_clock::now();
  for (FleetMember& m : members_) m.cpuStart = SampleCpu(m.process->pid());
  SleepUntilWall(to);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (FleetMember& m : members_) m.cpuEnd = SampleCpu(m.process->pid());
  for (FleetMember& m : members_) m.memory = SampleMemory(m.process->pid());
  readers_->Stop();
  for (FleetMember& m : members_) m.check = CheckWindow(*m.watch, from, to);
  return wall;
}

void DoorFleet::StopAll() {
  if (readers_) readers_->Stop();
  for (FleetMember& m : members_) {
    if (m.process) m.process->Stop();
  }
}

}  // namespace bench
