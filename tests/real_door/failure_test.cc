// The real door's failures as the caller and the sysop meet them, whichever way the BBS wires standard
// error: the caller is shown the failure once, in code page 437, on the line (a pty or a socket) and
// has three seconds to read it (a tenth of that here, under faketime); standard error gets one line of
// plain ASCII without host directories, or nothing where it is the caller's pty.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "support/loopback_tcp.h"
#include "support/pty_runner.h"
#include "support/sim_door.h"
#include "support/target_emulator.h"

namespace {

constexpr char kFaketime[] = "/usr/bin/faketime";
constexpr int kStartMillis = 5000;  // ample for a sanitizer build to come up
constexpr char kUtf8Square[] = "\u25A0";

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// All that `fd` holds until its other end is closed, read without blocking for longer than a second.
std::string ReadToEnd(int fd) {
  std::string got;
  for (;;) {
    pollfd pfd{fd, POLLIN, 0};
    if (poll(&pfd, 1, 1000) <= 0) return got;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return got;
    got.append(buffer, static_cast<std::size_t>(n));
  }
}

class RealDoorFailure : public testing::Test {
 protected:
  void SetUp() override { door_ = node_.InstallProgram(BKZOEMER_BINARY); }

  // The door at ten times the speed, so that its three seconds are 0.3 s of the test's.
  test::PtyProgram Faked(std::vector<std::string> args) const {
    test::PtyProgram program = test::DoorInNode(door_, node_.Node());
    program.args = std::move(args);
    program = test::Under({kFaketime, "-f", "+0 x10"}, program);
    // The preloaded clock comes before a sanitizer build's run-time; that is as meant here.
    program.setEnv.push_back({"ASAN_OPTIONS", "verify_asan_link_order=0"});
    return program;
  }

  test::SimDoor node_;
  std::string door_;
};

// No bkzoemer.dat beside the door (run-time error 103), the likeliest mistake of a new sysop.
TEST_F(RealDoorFailure, ARunTimeErrorIsShownOnceAndHeldOnAPtyAndOnASocket) {
  if (access(kFaketime, X_OK) != 0) GTEST_SKIP() << "faketime is not installed";
  node_.dat.reset();
  node_.WriteFiles();
  const std::string shown = "Runtime error 103, back to the BBS.";
  const std::string plain = "bkzoemer: Runtime error 103 at Eof(bkzoemer.dat) within door, back to the BBS.";
  struct Case {
    const char* what;
    bool socket;     // the caller is on a socket handed over with --socket, else on the pty
    bool errorPipe;  // standard error is a pipe, else the pty
  };
  const Case cases[] = {
      {"on a pty that is standard error too", false, false},
      {"on a socket, standard error the pty", true, false},
      {"on a pty, standard error a pipe", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int bbsEnd = -1, doorEnd = -1;
    ASSERT_TRUE(test::LoopbackTcpPair(bbsEnd, doorEnd));
    ASSERT_EQ(fcntl(doorEnd, F_SETFD, 0), 0);
    int errors[2];
    ASSERT_EQ(pipe2(errors, O_CLOEXEC), 0);
    test::PtyProgram program = Faked(c.socket ? std::vector<std::string>{"--socket", std::to_string(doorEnd)}
                                              : std::vector<std::string>{});
    if (c.errorPipe) program.standardError = errors[1];
    test::PtyRunner door(program);
    close(doorEnd);
    close(errors[1]);
    ASSERT_TRUE(door.started());
    std::string line;
    if (c.socket) {
      ASSERT_TRUE(test::ReceiveUntil(bbsEnd, line, shown, kStartMillis)) << line;
    } else {
      ASSERT_TRUE(door.ReadUntil(shown, kStartMillis)) << door.output();
    }
    const auto shownAt = std::chrono::steady_clock::now();
    // Through an emulator faketime moves the door's clock but not its waits, which the emulator makes
    // itself: there the three seconds of the hold pass in real time.
    const int realWaitMillis = test::StartsThroughEmulator(door_) ? 3000 : 0;
    EXPECT_EQ(door.WaitExit(100), -1) << "ended without the wait";  // a second on the door's clock
    EXPECT_EQ(door.WaitExit(3000 + realWaitMillis), 103) << door.output();
    EXPECT_LT(std::chrono::steady_clock::now() - shownAt, std::chrono::milliseconds(2000 + realWaitMillis));
    if (c.socket) line += ReadToEnd(bbsEnd);  // the rest (the hand-back), until the door's end closed
    const std::string& onTheLine = c.socket ? line : door.output();
    EXPECT_EQ(Count(onTheLine, shown), 1u);
    EXPECT_FALSE(Holds(onTheLine, node_.ProgramDir()));
    EXPECT_FALSE(Holds(onTheLine, kUtf8Square));
    const std::string standardError = c.errorPipe ? ReadToEnd(errors[0]) : c.socket ? door.output() : "";
    if (c.errorPipe) {
      EXPECT_EQ(standardError, plain + "\n");
    } else if (c.socket) {
      EXPECT_TRUE(Holds(standardError, plain)) << standardError;
    } else {
      EXPECT_FALSE(Holds(door.output(), "Runtime error 103 at"))
          << door.output();  // nothing on standard error
    }
    EXPECT_FALSE(Holds(standardError, node_.ProgramDir()));
    close(errors[0]);
    close(bbsEnd);
  }
}

// A failed start whose standard error goes to a pipe (the BBS's log, or a relay that shows it to the
// caller): the caller has the message on the pty in code page 437, the pipe one plain ASCII line.
TEST_F(RealDoorFailure, AFailedStartGivesStandardErrorOnePlainLine) {
  node_.config.reset();  // an empty node directory
  node_.exitInfo.reset();
  node_.dorinfo.reset();
  node_.WriteFiles();
  int errors[2];
  ASSERT_EQ(pipe2(errors, O_CLOEXEC), 0);
  test::PtyProgram program = test::DoorInNode(door_, node_.Node());
  program.standardError = errors[1];
  test::PtyRunner door(program);
  close(errors[1]);
  ASSERT_TRUE(door.started());
  const std::string message = " \xFE No BBS system detected, halting !\r\n";
  ASSERT_TRUE(door.ReadUntil(message, kStartMillis)) << door.output();
  door.Send(" ");
  EXPECT_EQ(door.WaitExit(kStartMillis), 1) << door.output();
  EXPECT_EQ(door.output(), message);
  EXPECT_EQ(ReadToEnd(errors[0]), "bkzoemer: No BBS system detected, halting !\n");
  close(errors[0]);
}

}  // namespace
