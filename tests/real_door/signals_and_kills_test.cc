// The real door on a pty, ended from outside at random moments, as a BBS, a hang-up or an operator
// ends it: SIGHUP and SIGTERM anywhere in a session (exit code 0, EXITINFO.BBS as the BBS wrote it, the
// terminal put back), and SIGKILL while EXITINFO.BBS is written back (the file is the old one or the
// new one, whole). The moments are drawn from a seeded generator, so a failure can be run again.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/area_code_files.h"
#include "support/pty_runner.h"
#include "support/ra_files.h"
#include "support/sim_door.h"
#include "support/target_emulator.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStartMillis = 5000;  // ample for a sanitizer build to come up, with others beside it
constexpr int kExitMillis = 5000;

bool Cooked(const termios& mode) {
  return (mode.c_lflag & ICANON) && (mode.c_lflag & ECHO) && (mode.c_oflag & OPOST);
}

// Whether the process has handlers for SIGHUP and SIGTERM yet (its SigCgt mask in /proc): before it
// does, these signals end it by their default action, as they would any program.
bool CatchesEndingSignals(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
    const unsigned long long wanted = (1ULL << (SIGHUP - 1)) | (1ULL << (SIGTERM - 1));
    return (mask & wanted) == wanted;
  }
  return false;
}

std::vector<std::string> NodeEntries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// One door installation and node, as RealDoorTest lays them out.
struct Node {
  explicit Node(bool localLogin) {
    files.dat = test::AreaCodeDat({{20, {20, 21, 22}}});
    files.log = "+ 05 Mar 14:05:37 Rir de Zezez (020-1234567) logged in\r\n";
    files.dorinfo->comPort = localLogin ? "COM0" : "COM1";
    files.WriteFiles();
    door = files.InstallProgram(BKZOEMER_BINARY);
    node = files.Node();
    exitInfo = files.exitInfo->Build();
    exitInfoPath = files.ExitInfoPath();
  }

  test::PtyProgram Program() const { return test::DoorInNode(door, node); }

  test::SimDoor files;  // its node directory and program directory, not its simulated machine
  std::string door;
  std::string node;
  test::Bytes exitInfo;
  std::string exitInfoPath;
};

// One session ended by a signal: the caller's keys and the signal at moments drawn beforehand.
struct SignalRun {
  bool localLogin = false;
  int signal = SIGHUP;
  std::vector<std::pair<int, std::string>> keys;  // milliseconds after the door can take signals
  int signalAt = 0;                               // milliseconds after the door can take signals
  bool quitFirst = false;                         // a Q goes before the signal
  std::string failure;                            // empty when all went as it should

  std::unique_ptr<Node> prepared;  // made before the threads start

  void Play() {
    const Node& node = *prepared;
    test::PtyRunner door(node.Program());
    if (!door.started()) return Fail("the door did not start");
    const auto deadline = Clock::now() + std::chrono::milliseconds(kStartMillis);
    // Through an emulator the process catches every signal from its start, for the program it runs:
    // there the door's first output tells that its own handlers are in (they come before any output).
    const bool emulated = test::StartsThroughEmulator(node.door);
    while (emulated ? door.output().empty() : !CatchesEndingSignals(door.pid())) {
      if (Clock::now() > deadline || door.WaitExit(0) >= 0)
        return Fail("the door never took its signals: " + door.output());
      door.ReadUntil("", emulated ? 10 : 1);  // (a wait of 1 ms reads nothing: it is over at once)
    }
    // Reads the door's output until `millis` after the start.
    const auto start = Clock::now();
    auto readUntil = [&](int millis) {
      const auto left = start + std::chrono::milliseconds(millis) - Clock::now();
      door.ReadUntil("", std::max(0, static_cast<int>(left / std::chrono::milliseconds(1))));
    };
    bool signalled = false;
    for (const auto& [when, bytes] : keys) {
      if (!signalled && when >= signalAt) {
        readUntil(signalAt);
        kill(door.pid(), signal);
        signalled = true;
      }
      readUntil(when);
      door.Send(bytes);
    }
    if (!signalled) {
      readUntil(signalAt);
      kill(door.pid(), signal);
    }
    const int code = door.WaitExit(kExitMillis);
    const int wanted = quitFirst ? 4 : 0;
    if (code != wanted && !(quitFirst && code == 0))
      return Fail("exit code " + std::to_string(code) + ", wanted " + std::to_string(wanted));
    if (test::ReadFile(node.exitInfoPath) != std::string(node.exitInfo.begin(), node.exitInfo.end()))
      return Fail("EXITINFO.BBS changed");
    if (!Cooked(door.TerminalMode())) return Fail("the terminal was left raw");
    if (NodeEntries(node.node) != std::vector<std::string>{"CONFIG.RA", "DORINFO1.DEF", "EXITINFO.BBS"})
      return Fail("files left in the node directory");
  }
  void Fail(const std::string& what) {
    failure = what + " (" + (signal == SIGHUP ? "SIGHUP" : "SIGTERM") + " at " + std::to_string(signalAt) +
              " ms, " + (localLogin ? "local" : "remote") + ")";
  }
};

TEST(FaultRealDoor, HangUpAndTerminationAtRandomMomentsEndTheDoorCleanly) {
  std::mt19937 random(20240611);
  std::vector<SignalRun> runs(32);
  for (SignalRun& run : runs) {
    run.localLogin = random() % 4 == 0;
    run.signal = random() % 2 == 0 ? SIGHUP : SIGTERM;
    // A session: the meter, N and a new area code, P and a key, perhaps Q; the signal anywhere in it.
    const char* script[] = {"n", "0", "1", "0", "\r", "p", " ", "\x1b[A"};
    int when = 0;
    for (const char* bytes : script) {
      when += static_cast<int>(random() % 40);
      run.keys.emplace_back(when, bytes);
    }
    run.signalAt = static_cast<int>(random() % (when + 60));
    if (random() % 4 == 0) {
      const int quitAt = static_cast<int>(random() % (when + 60));
      run.keys.emplace_back(std::max(quitAt, when), "q");
      run.quitFirst = std::max(quitAt, when) < run.signalAt;
    }
  }
  // Eight doors at a time, each on a thread of its own. The copies of the door are all made first: a
  // copy still open for writing in one thread when another forks would make an exec fail (ETXTBSY).
  for (SignalRun& run : runs) run.prepared = std::make_unique<Node>(run.localLogin);
  for (std::size_t first = 0; first < runs.size(); first += 8) {
    std::vector<std::thread> threads;
    for (std::size_t i = first; i < std::min(runs.size(), first + 8); ++i)
      threads.emplace_back([&runs, i] { runs[i].Play(); });
    for (std::thread& t : threads) t.join();
  }
  for (const SignalRun& run : runs) EXPECT_EQ(run.failure, "");
}

// One session ended by SIGKILL around its end: after Alt-U (five more minutes, so the file written back
// differs from the old one) and Q, at an event of the write-back or a random moment.
struct KillRun {
  enum Moment { kTemporaryCreated, kTemporaryWritten, kRenamed, kAfterQuit };
  Moment moment = kAfterQuit;
  int delayMicros = 0;  // for kAfterQuit
  std::string outcome;  // "old", "new", or what went wrong
  bool temporaryLeft = false;

  std::unique_ptr<Node> prepared;  // a local login (the sysop's keys come from the pty), made beforehand

  void Play() {
    const Node& node = *prepared;
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 ||
        inotify_add_watch(watch, node.node.c_str(), IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
      outcome = "no inotify";
      return;
    }
    test::PtyRunner door(node.Program());
    if (!door.started() || !door.ReadUntil("Uw rekening", kStartMillis)) {
      outcome = "the door did not start";
      close(watch);
      return;
    }
    door.Send("\x1bu");  // Alt-U
    door.ReadUntil("", 30);
    door.Send("q");
    const auto quit = Clock::now();
    if (moment == kAfterQuit) {
      while (Clock::now() - quit < std::chrono::microseconds(delayMicros)) {
      }
      kill(door.pid(), SIGKILL);
    } else {
      const std::uint32_t wanted = moment == kTemporaryCreated   ? IN_CREATE
                                   : moment == kTemporaryWritten ? IN_CLOSE_WRITE
                                                                 : IN_MOVED_TO;
      alignas(inotify_event) char buffer[4096];
      bool killed = false;
      while (!killed && Clock::now() - quit < std::chrono::seconds(3)) {
        const ssize_t n = read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; n > 0 && at < n;) {
          const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
          const std::string name = event->len > 0 ? event->name : "";
          const bool temporary = name.rfind("EXITINFO.BBS.", 0) == 0;
          if ((event->mask & wanted) && (temporary || (wanted == IN_MOVED_TO && name == "EXITINFO.BBS"))) {
            kill(door.pid(), SIGKILL);
            killed = true;
            break;
          }
          at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
      }
      if (!killed) {  // the write-back never got to the moment: no temporary file, or no rename
        kill(door.pid(), SIGKILL);
        door.WaitExit(kExitMillis);
        close(watch);
        outcome = "the write-back did not reach its moment";
        return;
      }
    }
    door.WaitExit(kExitMillis);
    close(watch);
    const std::string now = test::ReadFile(node.exitInfoPath);
    test::Bytes longer = node.exitInfo;
    test::PutWord(longer, 1293, 65);
    if (now == std::string(node.exitInfo.begin(), node.exitInfo.end())) {
      outcome = "old";
    } else if (now == std::string(longer.begin(), longer.end())) {
      outcome = "new";
    } else {
      outcome = "EXITINFO.BBS is neither: " + std::to_string(now.size()) + " bytes";
    }
    for (const std::string& name : NodeEntries(node.node))
      temporaryLeft = temporaryLeft || name.rfind("EXITINFO.BBS.", 0) == 0;
  }
};

TEST(FaultRealDoor, KilledDuringTheWriteBackExitInfoIsTheOldFileOrTheNewOneWhole) {
  std::mt19937 random(20240612);
  std::vector<KillRun> runs(40);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    runs[i].moment = static_cast<KillRun::Moment>(i % 4);
    runs[i].delayMicros = static_cast<int>(random() % 40'000);
    runs[i].prepared = std::make_unique<Node>(true);
  }
  for (std::size_t first = 0; first < runs.size(); first += 8) {
    std::vector<std::thread> threads;
    for (std::size_t i = first; i < std::min(runs.size(), first + 8); ++i)
      threads.emplace_back([&runs, i] { runs[i].Play(); });
    for (std::thread& t : threads) t.join();
  }
  int olds = 0, news = 0, temporaries = 0;
  for (const KillRun& run : runs) {
    EXPECT_TRUE(run.outcome == "old" || run.outcome == "new")
        << run.outcome << " (moment " << run.moment << ")";
    olds += run.outcome == "old";
    news += run.outcome == "new";
    temporaries += run.temporaryLeft;
    if (run.moment == KillRun::kRenamed) {
      EXPECT_EQ(run.outcome, "new");
    }
  }
  EXPECT_GT(news, 0);
  RecordProperty("old", olds);
  RecordProperty("new", news);
  RecordProperty("temporary_files_left", temporaries);
}

}  // namespace
