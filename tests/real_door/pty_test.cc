// The real door binary on a pty of its own, run the way a Linux BBS runs it: from the node directory,
// with its bkzoemer.ctl and bkzoemer.dat beside the executable. What is checked holds whatever the
// screens show: raw mode while it runs and the terminal restored after, the exit codes of Q, of a
// hang-up and of a start without BBS files (shown once), a DOOR32.SYS TCP socket beside the pty that is
// left alone, and the last bytes of a session, which a BBS that passes them on one at a time and stops
// at the door's exit still gets whole.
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
#include "support/terminal_decoder.h"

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

// A RemoteAccess node whose DOOR32.SYS names a socket, with the door on a pty: the pty is the line (a
// BBS that runs its doors on a pty may leave the caller's socket open in them while it reads that
// socket itself), and the socket is neither read nor written.
TEST_F(RealDoorTest, APtyIsTheLineBesideTheSocketThatDoor32SysNames) {
  int bbsEnd = -1, doorEnd = -1;
  ASSERT_TRUE(test::LoopbackTcpPair(bbsEnd, doorEnd));
  ASSERT_EQ(fcntl(doorEnd, F_SETFD, 0), 0);  // the door inherits its end, as from a BBS
  node_.door32 = test::Door32{};
  node_.door32->commType = 2;
  node_.door32->handle = doorEnd;
  node_.WriteFiles();
  ASSERT_EQ(write(bbsEnd, "x", 1), 1);
  test::PtyRunner door(Program());
  ASSERT_TRUE(door.started());
  EXPECT_TRUE(door.ReadUntil("<Q> Quit", kStartMillis)) << door.output();
  EXPECT_TRUE(Raw(door.TerminalMode()));  // the pty is the line
  door.Send("q");
  EXPECT_EQ(door.WaitExit(kExitMillis), 4) << door.output();
  pollfd pfd{bbsEnd, POLLIN, 0};
  EXPECT_EQ(poll(&pfd, 1, 50), 0);  // nothing came down the socket
  char key = 0;
  EXPECT_EQ(recv(doorEnd, &key, 1, MSG_DONTWAIT), 1);  // and its byte is still there
  close(bbsEnd);
  close(doorEnd);
}

// The message reaches the caller once, in code page 437: standard error is the same pty here (as under
// WWIV's STDIO chains and ENiGMA's io: stdio), so nothing goes there, and nothing in UTF-8.
TEST_F(RealDoorTest, NoBbsFilesEndsWithExitCodeOneAndTheMessage) {
  node_.config.reset();  // the node directory is empty, RA names it too
  node_.exitInfo.reset();
  node_.dorinfo.reset();
  node_.WriteFiles();
  test::PtyRunner door(Program());
  ASSERT_TRUE(door.started());
  // The caller is shown the message and has a few seconds to read it; a key ends the wait.
  const std::string message = " \xFE No BBS system detected, halting !\r\n";
  EXPECT_TRUE(door.ReadUntil(message, kStartMillis)) << door.output();
  door.Send(" ");
  EXPECT_EQ(door.WaitExit(kExitMillis), 1) << door.output();
  door.ReadUntil("", 50);
  EXPECT_EQ(door.output(), message);
  EXPECT_TRUE(Cooked(door.TerminalMode()));
}

// WWIV's STDIO pump reads the door's pty one byte at a time and stops the moment it sees the door exit:
// the door's last bytes (the hand-back that leaves the caller's terminal in its default colours at the
// start of the line below the bill) reach it all the same.
TEST_F(RealDoorTest, AReaderThatTakesOneByteAtATimeGetsTheWholeHandBack) {
  node_.WriteFiles();
  test::PtyRunner door(Program());
  ASSERT_TRUE(door.started());
  ASSERT_TRUE(door.ReadUntil("<Q> Quit", kStartMillis)) << door.output();
  door.ReadUntil("", 200);  // the bill is drawn and the door is idle
  door.Send("q");
  EXPECT_EQ(door.PumpBytesUntilExit(1000, kExitMillis), 4);
  test::TerminalDecoder screen(kit::TerminalType::kAnsi, kit::Charset::kCp437);
  screen.Feed(door.output());
  EXPECT_EQ(screen.cursorCol(), 1) << test::Printable(door.output().substr(door.output().size() - 40));
  EXPECT_EQ(screen.cursorRow(), 24);
  EXPECT_EQ(screen.attr(), kit::MakeAttr(7, 0));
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
