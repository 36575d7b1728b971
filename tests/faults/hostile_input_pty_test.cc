// Input meant to do harm on POSIX: a BBS log, or the door's own files, that are FIFOs or devices, which
// must not hang the door; and a caller on a pty who sends 10 MB of random bytes, or holds a key down,
// and leaves the real door responsive and its memory where it was: Q still ends it with exit code 4.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <random>
#include <string>
#include <thread>

#include "kit/session/kit_view.h"
#include "logsearch/log_source.h"
#include "state/program_state.h"
#include "support/area_code_files.h"
#include "support/pty_runner.h"
#include "support/ra_files.h"
#include "support/sim_door.h"
#include "support/terminal_decoder.h"

namespace {

// The caller logged in as the BBS's log records it, and leaves with Q after a second and a half.
void CallerLeaves(test::SimDoor& run) {
  run.log = test::LoginLog("Rir de Zezez", "020-1234567");
  run.script = [](kit::SimPlatform& p) { p.CallerSendsAt(p.AtSeconds(1.5), "q"); };
}

// Runs `body` on a thread of its own; when it has not ended after two seconds, `rescue` is run to
// release it, and the result says it hung.
template <typename Body, typename Rescue>
bool EndsWithoutHanging(Body body, Rescue rescue) {
  std::future<void> done = std::async(std::launch::async, body);
  if (done.wait_for(std::chrono::seconds(2)) == std::future_status::ready) return true;
  rescue();
  done.wait();
  return false;
}

// The resident memory of a process in KiB (VmRSS in /proc), or -1.
long ResidentKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

TEST(HostileFiles, ALogThatIsAFifoOrADeviceDoesNotHangTheDoor) {
  test::SimDoor run(test::TempDir::Place::kMemory);
  const std::string fifo = run.dir().File("RA.LOG.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  auto release = [&] {  // a writer lets a blocked open through; its close ends a blocked read
    const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) close(fd);
  };
  // What the log search reads of it at the open, and then where it asks.
  auto contents = [](logsearch::FileLogSource& log) {
    std::string bytes(log.Size(), '\0');
    int error = 0;
    EXPECT_EQ(log.ReadAt(0, bytes.data(), bytes.size(), error), static_cast<long>(bytes.size()));
    return bytes;
  };
  {  // no program writes into it: nothing to read
    logsearch::FileLogSource log;
    int opened = -1;
    EXPECT_TRUE(EndsWithoutHanging([&] { opened = log.Open(fifo); }, release));
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(log.Size(), 0u);
  }
  {  // a program holds it open and has written a line: that line, without waiting for more
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // so that a writer may open
    const int writer = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const std::string line = "+ 05 Mar 14:05:37 Rir de Zezez logged in\r\n";
    ASSERT_EQ(write(writer, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    close(reader);
    logsearch::FileLogSource log;
    int opened = -1;
    EXPECT_TRUE(EndsWithoutHanging([&] { opened = log.Open(fifo); }, [&] { close(writer); }));
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(contents(log), line);
    close(writer);
  }
  {  // a device without end is read only so far
    logsearch::FileLogSource log;
    ASSERT_EQ(log.Open("/dev/zero"), 0);
    EXPECT_EQ(log.Size(), std::size_t{16} << 20);
  }
  {  // and a whole session with such a log runs as with a log that holds no login line
    CallerLeaves(run);
    run.config->logPath = fifo;
    run.WriteFiles();
    int code = -1;
    EXPECT_TRUE(EndsWithoutHanging([&] { code = run.Run(); }, release));
    EXPECT_EQ(code, 4);
  }
}

TEST(HostileFiles, TheDoorsOwnFilesAsFifosDoNotHangTheDoor) {
  // A FIFO that no program writes into stands for an empty file: no own area code (which equals an
  // empty entry of the caller's area: local), or no records (no entries: interlocal).
  struct Case {
    const char* name;
    int zone;
  };
  for (const Case& c : {Case{"bkzoemer.ctl", 1}, Case{"bkzoemer.dat", 2}}) {
    const char* name = c.name;
    SCOPED_TRACE(name);
    test::SimDoor run(test::TempDir::Place::kMemory);
    CallerLeaves(run);
    run.WriteFiles();
    const std::string path = run.ProgramDir() + "/" + name;
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    auto release = [&] {
      const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) close(fd);
    };
    int code = -1;
    EXPECT_TRUE(EndsWithoutHanging([&] { code = run.Run(); }, release));
    EXPECT_EQ(code, 4);
    EXPECT_EQ(CallZone, c.zone);
  }
}

TEST(HostileCaller, FloodAndAKeyHeldDownLeaveTheDoorResponsiveInBoundedMemory) {
  test::SimDoor node;  // its node directory, with the real door in its program directory
  node.dat = test::AreaCodeDat({{20, {20, 23}}});
  node.log = test::LoginLog("Rir de Zezez", "020-1234567");
  node.WriteFiles();
  test::PtyProgram program = test::DoorInNode(node.InstallProgram(BKZOEMER_BINARY), node.Node());
  // A sanitizer build keeps freed memory back for a while; a small quarantine keeps that out of the
  // measurement.
  const char* asan = std::getenv("ASAN_OPTIONS");
  program.setEnv.push_back({"ASAN_OPTIONS", std::string(asan ? asan : "") + ":quarantine_size_mb=1"});
  test::PtyRunner door(program);
  ASSERT_TRUE(door.started());
  ASSERT_TRUE(door.ReadUntil("14:05:3", 5000)) << door.output();  // the bill and its clock are up
  door.ReadUntil("", 300);
  const long before = ResidentKib(door.pid());
  ASSERT_GT(before, 0);

  // The caller's bytes go in while the door's output is read on another thread, as a terminal would.
  std::atomic<bool> reading{true};
  std::thread terminal([&] {
    while (reading) door.ReadUntil("", 20);
  });
  std::mt19937 random(20240613);
  std::string flood(10 << 20, '\0');
  for (char& c : flood) {
    do c = static_cast<char>(random());
    while (c == 'q' || c == 'Q');  // anything but the one key that ends the door
  }
  constexpr std::size_t kChunk = 64 << 10;
  for (std::size_t at = 0; at < flood.size(); at += kChunk)
    door.Send(std::string_view(flood).substr(at, kChunk));
  std::string held;
  for (int i = 0; i < 100'000; ++i) held += i % 2 ? "\x1b[C" : "7";  // Right and a digit, repeated
  door.Send(held);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const long after = ResidentKib(door.pid());
  EXPECT_EQ(door.WaitExit(0), -1) << "the door ended during the flood";
  EXPECT_LT(after - before, 8 * 1024) << before << " KiB before, " << after << " KiB after";
  reading = false;
  terminal.join();

  // Wherever the flood left it (the meter, the menu, the area-code field, the price box), Enter and Q
  // end it: Enter closes a field or the box, the next Enter opens the menu, Q leaves.
  for (const char* key : {"\r", "\r", "q"}) {
    door.ReadUntil("", 200);
    door.Send(key);
  }
  EXPECT_EQ(door.WaitExit(5000), 4);
}

}  // namespace
