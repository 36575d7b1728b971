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
#include <string>

#include "support/loopback_tcp.h"
#include "support/pty_runner.h"
#include "support/ra_files.h"
#include "support/sim_door.h"

namespace {

constexpr int kStartMillis = 3000;  // ample for a sanitizer build to come up
constexpr int kExitMillis = 3000;

bool Raw(const termios& mode) {
  return !(mode.c_lflag & (ICANON | ECHO)) && !(mode.c_oflag & OPOST);
}
bool Cooked(const termios& mode) {
  return (mode.c_lflag & ICANON) && (mode.c_lflag & ECHO) && (mode.c_oflag & OPOST);
}

// The node the BBS laid out (the harness's, whose bkzoemer.ctl and bkzoemer.dat are the door's), with
// the real door installed in the program directory.
class RealDoorTest : public testing::Test {
 protected:
  void SetUp() override {
    node_.log = "+ 05 Mar 14:05:37 Rir de Zezez (020-1234567) logged in\r\n";
    door_ = node_.InstallProgram(BKZOEMER_BINARY);
  }

  test::PtyProgram Program() const { return test::DoorInNode(door_, node_.Node()); }
  std::string Log() const { return node_.Log(); }

  void ExpectEndOnFakedClock(int minutes, const std::string& logged);

  test::SimDoor node_;
  std::string door_;
};

TEST_F(RealDoorTest, TerminalIsRawWhileTheDoorRunsAndRestoredAfterQ) {
  for (const char* port : {"COM1", "COM0"}) {
    SCOPED_TRACE(port);
    node_.dorinfo->comPort = port;
    node_.WriteFiles();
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
    node_.WriteFiles();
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
    EXPECT_NE(Log().find("BKZM Carrier lost.\r\n"), std::string::npos) << Log();
  }
}

// The socket a BBS names in DOOR32.SYS is the caller's line; the BBS has negotiated telnet with the
// caller, so the door sends no telnet command of its own.
TEST_F(RealDoorTest, Door32SocketSessionDrawsOnTheSocketWithoutTelnet) {
  int bbsEnd = -1, doorEnd = -1;
  ASSERT_TRUE(test::LoopbackTcpPair(bbsEnd, doorEnd));
  ASSERT_EQ(fcntl(doorEnd, F_SETFD, 0), 0);  // the door inherits its end, as from a BBS
  node_.door32 = test::Door32{};
  node_.door32->commType = 2;
  node_.door32->handle = doorEnd;
  node_.WriteFiles();
  test::PtyRunner door(Program());
  close(doorEnd);
  ASSERT_TRUE(door.started());

  std::string fromDoor;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartMillis);
  while (fromDoor.find("keer gebeld") == std::string::npos) {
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
  EXPECT_NE(fromDoor.find("keer gebeld"), std::string::npos);
  EXPECT_EQ(fromDoor.find("\xFF"), std::string::npos);  // no IAC: no telnet command
  EXPECT_TRUE(Cooked(door.TerminalMode()));             // the pty is not the caller's line here
  ASSERT_EQ(write(bbsEnd, "q", 1), 1);
  EXPECT_EQ(door.WaitExit(kExitMillis), 4) << door.output();
  close(bbsEnd);
}

TEST_F(RealDoorTest, NoBbsFilesEndsWithExitCodeOneAndTheMessage) {
  node_.config.reset();  // the node directory is empty, RA names it too
  node_.exitInfo.reset();
  node_.dorinfo.reset();
  node_.WriteFiles();
  test::PtyRunner door(Program());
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

TEST_F(RealDoorTest, StandardInputClosedAtStartIsNoCallersLine) {
  node_.WriteFiles();  // a remote caller on standard input and output
  test::PtyProgram program = Program();
  program.closedDescriptors = {0};
  test::PtyRunner door(program);
  ASSERT_TRUE(door.started());
  EXPECT_EQ(door.WaitExit(kExitMillis), 1) << door.output();
  door.ReadUntil("", 50);
  EXPECT_NE(door.output().find("Unable to initialize fossil driver!!"), std::string::npos) << door.output();
}

// Runs the door under faketime at 600 times the speed with `minutes` left, and expects it to end with
// exit code 0 and `logged` in the BBS's log. (libfaketime 0.9.10 scales no ppoll timeout under a
// second, so the door's checks come a real second apart; the first one after the limit ends it.)
void RealDoorTest::ExpectEndOnFakedClock(int minutes, const std::string& logged) {
  const char* faketime = "/usr/bin/faketime";
  if (access(faketime, X_OK) != 0) GTEST_SKIP() << "faketime is not installed";
  node_.dorinfo->minutesLeft = minutes;
  node_.WriteFiles();
  test::PtyProgram program = test::Under({faketime, "-f", "+0 x600"}, Program());
  // The preloaded clock comes before a sanitizer build's run-time; that is as meant here.
  program.setEnv.push_back({"ASAN_OPTIONS", "verify_asan_link_order=0"});
  test::PtyRunner door(program);
  ASSERT_TRUE(door.started());
  EXPECT_EQ(door.WaitExit(kExitMillis), 0) << door.output();
  EXPECT_NE(Log().find(logged), std::string::npos) << Log();
  EXPECT_TRUE(Cooked(door.TerminalMode()));
}

TEST_F(RealDoorTest, TimeLimitEndsTheDoorOnTheFakedClock) {
  ExpectEndOnFakedClock(1, "BKZM Time limit exceeded.\r\n");
}

TEST_F(RealDoorTest, InactivityEndsTheDoorOnTheFakedClock) {
  ExpectEndOnFakedClock(60, "BKZM Keyboard inactivity timeout. User disconnected.\r\n");
}

}  // namespace
