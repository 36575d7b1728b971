#include "log_scan_bench.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "door/call_context.h"
#include "dos/run_time_error.h"
#include "line_rule_scan.h"
#include "ra_log_fixture.h"
#include "sim_node.h"
#include "state/program_state.h"

extern char** environ;

namespace bench {
namespace {

using SteadyClock = std::chrono::steady_clock;

double SecondsSince(SteadyClock::time_point start) {
  return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

// `wc -l path`, its wall time; the count it printed in `lines` when asked.
double TimeWc(const std::string& path, std::int64_t* lines) {
  std::string wc = "/usr/bin/wc";
  std::string flag = "-l";
  std::string file = path;
  char* argv[] = {wc.data(), flag.data(), file.data(), nullptr};
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  const auto start = SteadyClock::now();
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, wc.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  char text[256] = {};
  std::size_t got = 0;
  for (ssize_t n; got < sizeof text - 1 && (n = read(out[0], text + got, sizeof text - 1 - got)) > 0;) {
    got += static_cast<std::size_t>(n);
  }
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    close(out[0]);
    throw std::runtime_error("wc -l failed");
  }
  const double seconds = SecondsSince(start);
  close(out[0]);
  if (lines != nullptr) *lines = std::atoll(text);
  return seconds;
}

// One pass over the freshly mapped file for character 26: what a reading without copies costs.
double TimeMappedPass(const std::string& path) {
  const auto start = SteadyClock::now();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  fstat(fd, &st);
  const auto size = static_cast<std::size_t>(st.st_size);
  void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (map == MAP_FAILED) throw std::runtime_error("mmap failed");
  madvise(map, size, MADV_SEQUENTIAL);
  const void* volatile mark = std::memchr(map, 26, size);
  (void)mark;
  munmap(map, size);
  return SecondsSince(start);
}

// One pass over the file for character 26 with ordinary reads, as the door reads it: 512 KiB at a time
// into one page-aligned buffer.
double TimeReadPass(const std::string& path) {
  constexpr std::size_t kBlock = std::size_t{512} << 10;
  const auto start = SteadyClock::now();
  char* buffer = static_cast<char*>(std::aligned_alloc(4096, kBlock));
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const void* volatile mark = nullptr;
  for (ssize_t n; mark == nullptr && (n = read(fd, buffer, kBlock)) > 0;) {
    mark = std::memchr(buffer, 26, static_cast<std::size_t>(n));
  }
  close(fd);
  std::free(buffer);
  return SecondsSince(start);
}

// The ratios of `times` to `anchors`, run by run: "lowest-highest".
std::string RangeOfRatios(const std::vector<double>& times, const std::vector<double>& anchors) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < times.size(); ++i) ratios.push_back(times[i] / anchors[i]);
  const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
  return Fixed(*low, 3) + "-" + Fixed(*high, 3);
}

// A started kit for one caller on the big log, ready for GatherCallContext.
class ScanSession {
 public:
  ScanSession(const std::string& buildDir, const std::string& logPath, const std::string& userName) {
    door_.exitInfo->userName = userName;
    door_.exitInfo->loginTime = "14:05";
    MakeRemoteNode(door_, buildDir, kit::TerminalType::kAnsi);
    door_.config->logPath = logPath;
    door_.WriteFiles();
  }

  // GatherCallContext from fresh program records; its wall time, and the login seconds it found.
  double Gather(std::string& seconds) {
    if (door_.Start()) throw std::runtime_error("logscan: the simulated door did not start");
    const auto start = SteadyClock::now();
    GatherCallContext();
    const double elapsed = SecondsSince(start);
    seconds = std::string(CallContext.loginSeconds.view());
    return elapsed;
  }

 private:
  test::SimDoor door_;
};

}  // namespace

void RunLogScanBench(const std::string& buildDir, int runs, ResultTable& table) {
  test::TempDir dir;
  const std::string log = dir.File("RA.LOG");
  const std::string busyLog = dir.File("BUSY.LOG");
  if (busyLog.size() > 60)
    throw std::runtime_error("logscan: the log's path is longer than CONFIG.RA holds: " + busyLog);
  RaLogShape shape;
  BusyLogShape busyShape;  // of the same size and line count, every line at this call's login minute
  busyShape.lines = shape.lines;
  busyShape.bytes = shape.bytes;
  busyShape.minute = shape.loginTime;
  const std::string absent = "Piet Puk";  // no line of either log names this caller
  const auto built = SteadyClock::now();
  WriteRaLog(log, shape);
  WriteBusyLog(busyLog, busyShape);
  const double buildSeconds = SecondsSince(built);

  // The truth, by the rule read literally (this also brings the files into the page cache).
  std::vector<LineRuleQuery> truth(2);
  truth[0].userName = shape.caller;
  truth[1].userName = absent;
  truth[0].loginTime = truth[1].loginTime = shape.loginTime;
  std::vector<LineRuleQuery> busyTruth = truth;
  if (!ScanByLineRule(log, truth) || !ScanByLineRule(busyLog, busyTruth))
    throw std::runtime_error("logscan: cannot read the logs");

  ScanSession found(buildDir, log, shape.caller);
  ScanSession missing(buildDir, log, absent);
  ScanSession busy(buildDir, busyLog, absent);
  std::string seconds;
  std::int64_t lines = 0;
  std::int64_t busyLines = 0;
  // Warm-up, untimed: the page cache and the code paths of each side.
  TimeWc(log, &lines);
  TimeWc(busyLog, &busyLines);
  TimeMappedPass(log);
  TimeReadPass(log);
  found.Gather(seconds);
  missing.Gather(seconds);
  busy.Gather(seconds);

  std::vector<double> wc, mapped, readPass, near, none, busyWc, busyNone;
  bool same = truth[0].found && !truth[1].found && !busyTruth[0].found && !busyTruth[1].found;
  for (int r = 0; r < runs; ++r) {
    wc.push_back(TimeWc(log, nullptr));
    near.push_back(found.Gather(seconds));
    same = same && seconds == truth[0].seconds;
    none.push_back(missing.Gather(seconds));
    same = same && seconds.empty();
    mapped.push_back(TimeMappedPass(log));
    readPass.push_back(TimeReadPass(log));
    busyWc.push_back(TimeWc(busyLog, nullptr));
    busyNone.push_back(busy.Gather(seconds));
    same = same && seconds.empty();
  }
  const double wcMedian = Median(wc);
  const double nearRatio = Median(near) / wcMedian;
  const double noneRatio = Median(none) / wcMedian;
  const double busyRatio = Median(busyNone) / Median(busyWc);
  const std::string anchor = "wc -l " + Fixed(wcMedian * 1000, 0) + " ms; one pass for ^Z: read " +
                             Fixed(Median(readPass) / wcMedian, 2) + "x, mapped " +
                             Fixed(Median(mapped) / wcMedian, 2) + "x";
  auto verdict = [&](double ratio, double limit) {
    return same ? AtMost(ratio, limit) : Verdict::kFallsShort;
  };
  auto measured = [](double ratio, const std::vector<double>& times, const std::string& runs) {
    return Fixed(ratio, 3) + " (" + Fixed(Median(times) * 1000, 0) + " ms; runs " + runs + ")";
  };
  table.Add({"Log scan, 1 GiB, login line near the end: time / wc -l",
             measured(nearRatio, near, RangeOfRatios(near, wc)), "<= 0.50", anchor, verdict(nearRatio, 0.5)});
  table.Add({"Log scan, 1 GiB, no matching line: time / wc -l",
             measured(noneRatio, none, RangeOfRatios(none, wc)), "<= 0.60", anchor, verdict(noneRatio, 0.6)});
  table.Add({"Log scan, 1 GiB, every line a candidate: time / wc -l",
             measured(busyRatio, busyNone, RangeOfRatios(busyNone, busyWc)), "<= 2.00",
             "wc -l " + Fixed(Median(busyWc) * 1000, 0) + " ms on this log (no line matches)",
             verdict(busyRatio, 2.0)});
  table.Note(
      "logscan: RemoteAccess log " + std::to_string(lines) + " lines, busy log " + std::to_string(busyLines) +
      " lines, " + std::to_string(shape.bytes) + " B each, built in " + Fixed(buildSeconds, 1) +
      " s; medians of " + std::to_string(runs) +
      " interleaved runs (each run's ratio to its own wc -l, lowest-highest, after \"runs\"); the door's "
      "answers " +
      (same ? "equal the line-by-line rule's" : "DIFFER from the line-by-line rule's") + " (found \"" +
      truth[0].seconds + "\", and no line for " + absent + " in either log)");
}

}  // namespace bench
