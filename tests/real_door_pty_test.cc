// The real door binary on a pty of its own, run the way a Linux BBS runs it: from the node directory,
// with its bkzoemer.ctl and bkzoemer.dat beside the executable. What is checked holds whatever the
// screens show: raw mode while it runs and the terminal restored after, the exit codes of Q, of a
// hang-up and of a start without BBS files, and a DOOR32.SYS TCP socket on which the door speaks telnet.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/area_code_files.h"
#include "support/loopback_tcp.h"
#include "support/pty_runner.h"
#include "support/ra_files.h"
#include "support/temp_dir.h"

namespace {

constexpr int kStartMillis = 3000;  // ample for a sanitizer build to come up
constexpr int kExitMillis = 3000;

bool Raw(const termios& mode) {
  return !(mode.c_lflag & (ICANON | ECHO)) && !(mode.c_oflag & OPOST);
}
bool Cooked(const termios& mode) {
  return (mode.c_lflag & ICANON) && (mode.c_lflag & ECHO) && (mode.c_oflag & OPOST);
}

class RealDoorTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string bin = dir_.MakeDir("bin");
    node_ = dir_.MakeDir("node");
    std::filesystem::copy_file(BKZOEMER_BINARY, bin + "/bkzoemer");
    dir_.Write("bin/bkzoemer.ctl", "020\r\n");
    dir_.Write("bin/bkzoemer.dat", test::AreaCodeDat({{20, {20, 23, 24, 25, 26, 27, 29}}, {10, {10, 11}}}));
    log_ = dir_.Write("RA.LOG", "+ 05 Mar 14:05:37 Rir de Zezez (020-1234567) logged in\r\n");
    config_.logPath = log_;
  }

  void WriteDropFiles() {
    dir_.Write("node/CONFIG.RA", config_.Build());
    dir_.Write("node/EXITINFO.BBS", exitInfo_.Build());
    dir_.Write("node/DORINFO1.DEF", dorinfo_.Build());
  }

  test::PtyProgram Program() const { return test::DoorInNode(dir_.File("bin/bkzoemer"), node_); }

  void ExpectEndOnFakedClock(int minutes, const std::string& logged);

  test::TempDir dir_;
  std::string node_;
  std::string log_;
  test::ConfigRa config_;
  test::ExitInfo exitInfo_;
  test::Dorinfo dorinfo_;
};

TEST_F(RealDoorTest, TerminalIsRawWhileTheDoorRunsAndRestoredAfterQ) {
  for (const char* port : {"COM1", "COM0"}) {
    SCOPED_TRACE(port);
    dorinfo_.comPort = port;
    WriteDropFiles();
    test::PtyRunner door(Program());
    ASSERT_TRUE(door.started());
    EXPECT_TRUE(door.WaitForMode(Raw, kStartMillis)) << door.output();
    door.ReadUntil("", 200);  // let it draw
    door.Send("q");
    EXPECT_EQ(door.WaitExit(kExitMillis), 4) << door.output();
    EXPECT_TRUE(Cooked(door.TerminalMode()));
  }
}

TEST_F(RealDoorTest, HangUpEndsTheDoorWithExitCodeZero) {
  for (bool closeMaster : {true, false}) {
    SCOPED_TRACE(closeMaster ? "the terminal goes away" : "SIGHUP");
    WriteDropFiles();
    test::PtyRunner door(Program());
    ASSERT_TRUE(door.started());
    ASSERT_TRUE(door.WaitForMode(Raw, kStartMillis)) << door.output();
    const auto start = std::chrono::steady_clock::now();
    if (closeMaster) {
      door.CloseMaster();
    } else {
      kill(door.pid(), SIGHUP);
    }
    EXPECT_EQ(door.WaitExit(kExitMillis), 0) << door.output();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));  // no drain to a dead line
    if (!closeMaster) {
      EXPECT_TRUE(Cooked(door.TerminalMode()));
    }
    EXPECT_NE(test::ReadFile(log_).find("BKZM Carrier lost.\r\n"), std::string::npos) << test::ReadFile(log_);
  }
}

TEST_F(RealDoorTest, Door32SocketSessionSpeaksTelnetOnTheSocket) {
  int bbsEnd = -1, doorEnd = -1;
  ASSERT_TRUE(test::LoopbackTcpPair(bbsEnd, doorEnd));
  ASSERT_EQ(fcntl(doorEnd, F_SETFD, 0), 0);  // the door inherits its end, as from a BBS
  WriteDropFiles();
  test::Door32 door32;
  door32.commType = 2;
  door32.handle = doorEnd;
  dir_.Write("node/door32.sys", door32.Build());
  test::PtyRunner door(Program());
  close(doorEnd);
  ASSERT_TRUE(door.started());

  std::string fromDoor;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartMillis);
  while (fromDoor.find("\xFF\xFB\x01") == std::string::npos ||
         fromDoor.find("\xFF\xFB\x03") == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd pfd{bbsEnd, POLLIN, 0};
    if (poll(&pfd, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[4096];
    const ssize_t n = read(bbsEnd, buffer, sizeof buffer);
    if (n <= 0) break;
    fromDoor.append(buffer, static_cast<std::size_t>(n));
  }
  EXPECT_NE(fromDoor.find("\xFF\xFB\x01"), std::string::npos);  // IAC WILL ECHO
  EXPECT_NE(fromDoor.find("\xFF\xFB\x03"), std::string::npos);  // IAC WILL SUPPRESS-GO-AHEAD
  EXPECT_TRUE(Cooked(door.TerminalMode()));                     // the pty is not the caller's line here
  ASSERT_EQ(write(bbsEnd, "q", 1), 1);
  EXPECT_EQ(door.WaitExit(kExitMillis), 4) << door.output();
  close(bbsEnd);
}

TEST_F(RealDoorTest, NoBbsFilesEndsWithExitCodeOneAndTheMessage) {
  test::PtyRunner door(Program());  // the node directory is empty, RA names it too
  ASSERT_TRUE(door.started());
  // The caller is shown the message and has a few seconds to read it; a key ends the wait.
  EXPECT_TRUE(door.ReadUntil(" \xFE No BBS system detected, halting !\r\n", kStartMillis)) << door.output();
  door.Send(" ");
  EXPECT_EQ(door.WaitExit(kExitMillis), 1) << door.output();
  door.ReadUntil("", 50);
  EXPECT_NE(door.output().find(" \u25A0 No BBS system detected, halting !"), std::string::npos)
      << door.output();
  EXPECT_TRUE(Cooked(door.TerminalMode()));
}

// Runs the door under faketime at 600 times the speed with `minutes` left, and expects it to end with
// exit code 0 and `logged` in the BBS's log. (libfaketime 0.9.10 scales no ppoll timeout under a
// second, so the door's checks come a real second apart; the first one after the limit ends it.)
void RealDoorTest::ExpectEndOnFakedClock(int minutes, const std::string& logged) {
  const char* faketime = "/usr/bin/faketime";
  if (access(faketime, X_OK) != 0) GTEST_SKIP() << "faketime is not installed";
  dorinfo_.minutesLeft = minutes;
  WriteDropFiles();
  test::PtyProgram program = Program();
  program.args = {"-f", "+0 x600", program.path};
  program.path = faketime;
  // The preloaded clock comes before a sanitizer build's run-time; that is as meant here.
  program.setEnv.push_back({"ASAN_OPTIONS", "verify_asan_link_order=0"});
  test::PtyRunner door(program);
  ASSERT_TRUE(door.started());
  EXPECT_EQ(door.WaitExit(kExitMillis), 0) << door.output();
  EXPECT_NE(test::ReadFile(log_).find(logged), std::string::npos) << test::ReadFile(log_);
  EXPECT_TRUE(Cooked(door.TerminalMode()));
}

TEST_F(RealDoorTest, TimeLimitEndsTheDoorOnTheFakedClock) {
  ExpectEndOnFakedClock(1, "BKZM Time limit exceeded.\r\n");
}

TEST_F(RealDoorTest, InactivityEndsTheDoorOnTheFakedClock) {
  ExpectEndOnFakedClock(60, "BKZM Keyboard inactivity timeout. User disconnected.\r\n");
}

}  // namespace
