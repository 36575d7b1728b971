// The real machine's platform on descriptors of the test's own: a pty, socket pairs and pipes stand for
// what the BBS hands over. Raw mode and flags while open and restored after, bytes passed unchanged,
// carrier loss, a caller who stops reading, the DOOR32.SYS socket with telnet, the waits and signals.
#include "kit/line/posix_platform.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "support/loopback_tcp.h"
#include "support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double CpuMillis() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Everything that arrives on `fd` within `millis`.
std::string ReadFor(int fd, int millis) {
  std::string got;
  const auto start = Clock::now();
  for (;;) {
    const int left = millis - static_cast<int>(MillisSince(start));
    if (left <= 0) break;
    pollfd pfd{fd, POLLIN, 0};
    if (poll(&pfd, 1, left) <= 0) break;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

bool SendText(kit::CallerLine& line, std::string_view text, std::int64_t timeoutMicros = 1'000'000) {
  return line.Send(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), timeoutMicros);
}

std::string ReceiveText(kit::CallerLine& line) {
  std::uint8_t buffer[256];
  const long n = line.Receive(buffer, sizeof buffer);
  if (n == kit::kLineGone) return "<gone>";
  return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
}

// A pty pair: the slave stands for the BBS's terminal on standard input and output.
struct Pty {
  Pty() { EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0); }
  ~Pty() {
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
  }
  int master = -1;
  int slave = -1;
};

struct SocketPair {
  SocketPair() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0); }
  ~SocketPair() {
    for (int fd : fds) {
      if (fd >= 0) close(fd);
    }
  }
  int fds[2] = {-1, -1};
};

// A telnet caller's connection: fds[0] the door's end, fds[1] the caller's.
struct TcpPair {
  TcpPair() { EXPECT_TRUE(test::LoopbackTcpPair(fds[1], fds[0])); }
  ~TcpPair() {
    for (int fd : fds) {
      if (fd >= 0) close(fd);
    }
  }
  int fds[2] = {-1, -1};
};

void ExpectSameMode(const termios& a, const termios& b) {
  EXPECT_EQ(a.c_iflag, b.c_iflag);
  EXPECT_EQ(a.c_oflag, b.c_oflag);
  EXPECT_EQ(a.c_lflag, b.c_lflag);
  EXPECT_EQ(a.c_cflag, b.c_cflag);
  EXPECT_EQ(0, std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc));
}

termios ModeOf(int fd) {
  termios mode{};
  EXPECT_EQ(tcgetattr(fd, &mode), 0);
  return mode;
}

TEST(PosixPlatformTest, RemoteCallerOnAPtyIsRawWhileOpenAndRestoredAfter) {
  Pty pty;
  const termios before = ModeOf(pty.slave);
  const int flagsBefore = fcntl(pty.slave, F_GETFL);
  ASSERT_TRUE(before.c_lflag & ICANON);  // a fresh pty is cooked
  auto platform = kit::MakePosixPlatform({pty.slave, pty.slave});
  ASSERT_TRUE(platform->OpenLine({}));
  EXPECT_EQ(platform->Console(), nullptr);
  ASSERT_NE(platform->Line(), nullptr);

  const termios raw = ModeOf(pty.slave);
  EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
  EXPECT_FALSE(raw.c_iflag & (ICRNL | IXON | ISTRIP | INLCR | IGNCR));
  EXPECT_FALSE(raw.c_oflag & OPOST);
  EXPECT_EQ(raw.c_cc[VMIN], 1);
  EXPECT_TRUE(fcntl(pty.slave, F_GETFL) & O_NONBLOCK);

  // Bytes pass unchanged both ways: no LF to CR LF, no CR to LF, no ^C as a signal.
  const std::string out("a\nb\xFF\x19\x0A\r", 7);
  EXPECT_TRUE(SendText(*platform->Line(), out));
  EXPECT_EQ(ReadFor(pty.master, 200), out);
  EXPECT_EQ(ReceiveText(*platform->Line()), "");
  ASSERT_EQ(write(pty.master, "\r\x03\x13x", 4), 4);
  platform->WaitForInput(platform->Clock().WallMicros() + 1'000'000);
  EXPECT_EQ(ReceiveText(*platform->Line()), "\r\x03\x13x");

  platform->Restore();
  ExpectSameMode(ModeOf(pty.slave), before);
  EXPECT_EQ(fcntl(pty.slave, F_GETFL), flagsBefore);
  platform->Restore();  // a second time changes nothing
  ExpectSameMode(ModeOf(pty.slave), before);
}

TEST(PosixPlatformTest, LocalLoginMakesTheTerminalTheConsole) {
  Pty pty;
  const termios before = ModeOf(pty.slave);
  auto platform = kit::MakePosixPlatform({pty.slave, pty.slave});
  kit::LineRequest request;
  request.localLogin = true;
  ASSERT_TRUE(platform->OpenLine(request));
  EXPECT_EQ(platform->Line(), nullptr);
  kit::LocalConsole* console = platform->Console();
  ASSERT_NE(console, nullptr);
  EXPECT_FALSE(ModeOf(pty.slave).c_lflag & ICANON);
  const std::string shown = "\x1b[2J\xe2\x96\xa0";
  EXPECT_TRUE(console->Show(reinterpret_cast<const std::uint8_t*>(shown.data()), shown.size()));
  EXPECT_EQ(ReadFor(pty.master, 200), shown);
  ASSERT_EQ(write(pty.master, "\x1bh", 2), 2);
  platform->WaitForInput(platform->Clock().WallMicros() + 1'000'000);
  std::uint8_t keys[8];
  EXPECT_EQ(console->ReadKeys(keys, sizeof keys), 2);
  platform->Restore();
  ExpectSameMode(ModeOf(pty.slave), before);
}

TEST(PosixPlatformTest, CarrierLossIsSeenOnEveryKindOfLine) {
  struct Case {
    const char* name;
    // Makes the line's descriptors (in, out) and returns the function that drops the far side.
    std::function<std::function<void()>(int& in, int& out)> make;
  };
  const Case cases[] = {
      {"pty whose master closes",
       [](int& in, int& out) -> std::function<void()> {
         int master, slave;
         EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
         in = out = slave;
         return [master] { close(master); };
       }},
      {"socket whose peer closes",
       [](int& in, int& out) -> std::function<void()> {
         int fds[2];
         EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
         in = out = fds[0];
         return [peer = fds[1]] { close(peer); };
       }},
      {"pipe pair whose far ends close",
       [](int& in, int& out) -> std::function<void()> {
         int toDoor[2], fromDoor[2];
         EXPECT_EQ(pipe(toDoor), 0);
         EXPECT_EQ(pipe(fromDoor), 0);
         in = toDoor[0];
         out = fromDoor[1];
         return [a = toDoor[1], b = fromDoor[0]] {
           close(a);
           close(b);  // the door's next write raises SIGPIPE, which must not kill it
         };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int in = -1, out = -1;
    const std::function<void()> drop = c.make(in, out);
    {
      auto platform = kit::MakePosixPlatform({in, out});
      ASSERT_TRUE(platform->OpenLine({}));
      EXPECT_EQ(ReceiveText(*platform->Line()), "");
      drop();
      const auto start = Clock::now();
      platform->WaitForInput(platform->Clock().WallMicros() + 2'000'000);
      EXPECT_LT(MillisSince(start), 500);  // the end of the line wakes the wait
      EXPECT_EQ(ReceiveText(*platform->Line()), "<gone>");
      EXPECT_FALSE(SendText(*platform->Line(), "still there?"));
      platform->Restore();
    }
    close(in);
    if (out != in) close(out);
  }
}

TEST(PosixPlatformTest, SendGivesUpWhenTheCallerStopsReading) {
  for (bool socket : {true, false}) {
    SCOPED_TRACE(socket ? "socket" : "pty");
    SocketPair pair;
    Pty pty;
    const int fd = socket ? pair.fds[0] : pty.slave;
    auto platform = kit::MakePosixPlatform({fd, fd});
    ASSERT_TRUE(platform->OpenLine({}));
    const std::string flood(4 << 20, 'x');
    const auto start = Clock::now();
    EXPECT_FALSE(SendText(*platform->Line(), flood, 150'000));
    const double took = MillisSince(start);
    EXPECT_GE(took, 140);
    EXPECT_LT(took, 1000);
    platform->Restore();
  }
}

// A caller who stops reading holds the output back; a termination that comes meanwhile ends the wait at
// once (the BBS may kill the door soon after), while the drain that follows it keeps its own time.
TEST(PosixPlatformTest, ATerminationEndsAWaitForACallerWhoDoesNotRead) {
  SocketPair pair;
  auto platform = kit::MakePosixPlatform({pair.fds[0], pair.fds[0]});
  ASSERT_TRUE(platform->OpenLine({}));
  const std::string flood(4 << 20, 'x');
  const pthread_t self = pthread_self();
  std::thread other([self] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pthread_kill(self, SIGTERM);
  });
  auto start = Clock::now();
  EXPECT_FALSE(SendText(*platform->Line(), flood, 5'000'000));
  double took = MillisSince(start);
  other.join();
  EXPECT_GE(took, 90);
  EXPECT_LT(took, 1000);
  EXPECT_EQ(platform->PendingSignal(), SIGTERM);
  start = Clock::now();
  EXPECT_FALSE(SendText(*platform->Line(), flood, 200'000));
  took = MillisSince(start);
  EXPECT_GE(took, 190);
  EXPECT_LT(took, 1500);
  platform->Restore();
}

// A caller's socket, as each telnet setting makes it: what the door sends first and for a 255, and what
// it reads of a telnet command and a key.
TEST(PosixPlatformTest, ASocketSpeaksAsMuchTelnetAsItIsAskedTo) {
  struct Case {
    const char* name;
    kit::TelnetMode mode;
    std::string first;  // what reaches the caller: the opening, then the door's 255
    std::string keys;   // what the door reads of IAC NOP and "q"
  };
  const Case cases[] = {
      {"answering (the default)", kit::TelnetMode::kAnswer, "\xFF", "q"},
      {"a full telnet end", kit::TelnetMode::kFull,
       std::string("\xFF\xFB\x01\xFF\xFB\x03\xFF\xFB\x00\xFF\xFD\x00\xFF\xFF", 14), "q"},
      {"a plain byte stream", kit::TelnetMode::kOff, "\xFF", "\xFF\xF1q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TcpPair caller;
    ASSERT_GE(caller.fds[0], 0);
    Pty stdio;
    auto platform = kit::MakePosixPlatform({stdio.slave, stdio.slave});
    kit::LineRequest request;
    request.socketHandle = caller.fds[0];
    request.telnet = c.mode;
    ASSERT_TRUE(platform->OpenLine(request));
    EXPECT_TRUE(SendText(*platform->Line(), "\xFF"));
    EXPECT_EQ(ReadFor(caller.fds[1], 200), c.first);
    EXPECT_TRUE(ModeOf(stdio.slave).c_lflag & ICANON);  // standard input and output are left alone
    ASSERT_EQ(write(caller.fds[1], "\xFF\xF1q", 3), 3);
    platform->WaitForInput(platform->Clock().WallMicros() + 1'000'000);
    EXPECT_EQ(ReceiveText(*platform->Line()), c.keys);
    platform->Line()->Hangup();
    EXPECT_EQ(ReadFor(caller.fds[1], 100), "");  // the connection is shut down
    char byte;
    EXPECT_EQ(read(caller.fds[1], &byte, 1), 0);
    platform->Restore();
  }
}

// Standard input and output: a BBS's own telnet replies written into the pty never reach the keys.
TEST(PosixPlatformTest, TelnetRepliesOnStandardInputAreNoKeys) {
  Pty pty;
  auto platform = kit::MakePosixPlatform({pty.slave, pty.slave});
  ASSERT_TRUE(platform->OpenLine({}));
  ASSERT_EQ(write(pty.master,
                  "\xFF\xFB\x00\xFF\xFD\x00"
                  "1",
                  7),
            7);
  platform->WaitForInput(platform->Clock().WallMicros() + 1'000'000);
  EXPECT_EQ(ReceiveText(*platform->Line()), "1");
  EXPECT_EQ(ReadFor(pty.master, 100), "");  // and nothing is answered
  platform->Restore();
}

// --connect: the door connects to the BBS's door server and speaks a plain stream on it.
TEST(PosixPlatformTest, ConnectUsesTheServersConnectionAsAPlainLine) {
  int portNumber = 0;
  const int listening = test::LoopbackListener(portNumber);
  ASSERT_GE(listening, 0);
  const std::string port = std::to_string(portNumber);

  Pty stdio;
  auto platform = kit::MakePosixPlatform({stdio.slave, stdio.slave});
  kit::LineRequest request;
  request.connectTo = "127.0.0.1:" + port;
  ASSERT_TRUE(platform->OpenLine(request)) << platform->LineError();
  const int server = accept(listening, nullptr, nullptr);
  ASSERT_GE(server, 0);
  EXPECT_TRUE(SendText(*platform->Line(), "\xFF\r"));
  EXPECT_EQ(ReadFor(server, 200), "\xFF\r");
  ASSERT_EQ(write(server, "\xFF\xFBq", 3), 3);
  platform->WaitForInput(platform->Clock().WallMicros() + 1'000'000);
  EXPECT_EQ(ReceiveText(*platform->Line()), "\xFF\xFBq");
  platform->Restore();
  platform.reset();
  EXPECT_EQ(ReadFor(server, 200), "");  // the door's end is closed with the platform
  close(server);

  // A server that is not there: no line, and the platform says why.
  close(listening);
  auto refused = kit::MakePosixPlatform({stdio.slave, stdio.slave});
  EXPECT_FALSE(refused->OpenLine(request));
  EXPECT_NE(refused->LineError().find("127.0.0.1:" + port), std::string::npos) << refused->LineError();
  for (const char* bad : {"nohost", "host:", ":23", "host:port", "host:70000"}) {
    request.connectTo = bad;
    auto platform2 = kit::MakePosixPlatform({stdio.slave, stdio.slave});
    EXPECT_FALSE(platform2->OpenLine(request)) << bad;
  }
}

TEST(PosixPlatformTest, AHandleThatIsNoSocketLeavesStandardInputAndOutput) {
  Pty stdio;
  int notSocket[2];
  ASSERT_EQ(pipe(notSocket), 0);
  SocketPair local;  // a socket, but no telnet connection (the system log's could be one)
  for (long handle : {static_cast<long>(notSocket[0]), static_cast<long>(local.fds[0]), 4711L, -1L}) {
    SCOPED_TRACE(handle);
    auto platform = kit::MakePosixPlatform({stdio.slave, stdio.slave});
    kit::LineRequest request;
    request.socketHandle = handle;
    ASSERT_TRUE(platform->OpenLine(request));
    // Standard input and output are the line: the pty is made raw for it.
    ASSERT_NE(platform->Line(), nullptr);
    EXPECT_FALSE(ModeOf(stdio.slave).c_lflag & ICANON);
    platform->Restore();
  }
  close(notSocket[0]);
  close(notSocket[1]);
}

TEST(PosixPlatformTest, NoUsableStandardInputAndOutputIsNoLine) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  struct Case {
    int in, out;
  };
  for (const Case& c : {Case{fds[1], fds[0]}, Case{fds[0], fds[0]}, Case{fds[1], fds[1]}, Case{999, 998}}) {
    SCOPED_TRACE(testing::Message() << c.in << "," << c.out);
    auto platform = kit::MakePosixPlatform({c.in, c.out});
    EXPECT_FALSE(platform->OpenLine({}));
    platform->Restore();
  }
  close(fds[0]);
  close(fds[1]);
}

TEST(PosixPlatformTest, WaitSleepsUntilTheDeadlineWithoutSpinning) {
  Pty pty;
  auto platform = kit::MakePosixPlatform({pty.slave, pty.slave});
  ASSERT_TRUE(platform->OpenLine({}));
  const double cpuBefore = CpuMillis();
  const std::int64_t deadline = platform->Clock().WallMicros() + 150'250;
  platform->WaitForInput(deadline);
  EXPECT_GE(platform->Clock().WallMicros(), deadline);  // never early
  EXPECT_LT(platform->Clock().WallMicros(), deadline + 100'000);
  EXPECT_LT(CpuMillis() - cpuBefore, 30);
  const auto start = Clock::now();
  platform->WaitForInput(deadline - 1);  // a deadline in the past returns at once
  EXPECT_LT(MillisSince(start), 50);
  platform->Restore();
}

// The system clock, but its wall time is set back three seconds once it has been read twice (by the
// test for the deadline, and by the wait as it begins).
class ClockSetBack final : public dos::Clock {
 public:
  dos::DateTime Now() override { return real_.Now(); }
  dos::DateTime LocalTimeAt(std::int64_t epochSecond) override { return real_.LocalTimeAt(epochSecond); }
  std::int64_t WallMicros() override { return real_.WallMicros() - (reads_++ > 1 ? 3'000'000 : 0); }
  std::int64_t MonotonicMicros() override { return real_.MonotonicMicros(); }

 private:
  dos::SystemClock real_;
  int reads_ = 0;
};

TEST(PosixPlatformTest, AWallClockSetBackDoesNotLengthenTheWait) {
  Pty pty;
  ClockSetBack clock;
  auto platform = kit::MakePosixPlatform({pty.slave, pty.slave, &clock});
  ASSERT_TRUE(platform->OpenLine({}));
  const auto start = Clock::now();
  platform->WaitForInput(clock.WallMicros() + 200'000);
  const double took = MillisSince(start);
  EXPECT_GE(took, 190);
  EXPECT_LT(took, 1000);
  platform->Restore();
}

TEST(PosixPlatformTest, WaitWakesOnInputAndOnSignals) {
  for (int signal : {0, SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    Pty pty;
    auto platform = kit::MakePosixPlatform({pty.slave, pty.slave});
    ASSERT_TRUE(platform->OpenLine({}));
    EXPECT_EQ(platform->PendingSignal(), 0);
    std::thread other([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (signal == 0) {
        EXPECT_EQ(write(pty.master, "k", 1), 1);
      } else {
        kill(getpid(), signal);
      }
    });
    const auto start = Clock::now();
    platform->WaitForInput(platform->Clock().WallMicros() + 3'000'000);
    const double took = MillisSince(start);
    other.join();
    EXPECT_GE(took, 40);
    EXPECT_LT(took, 1000);
    EXPECT_EQ(platform->PendingSignal(), signal);
    if (signal == SIGHUP) {  // the carrier has dropped
      EXPECT_EQ(ReceiveText(*platform->Line()), "<gone>");
      EXPECT_FALSE(SendText(*platform->Line(), "x"));
    } else if (signal == 0) {
      EXPECT_EQ(ReceiveText(*platform->Line()), "k");
    }
    platform->Restore();
  }
}

// The signals stay caught through Restore (a termination while the session is handed back must not
// end the door by its default action) and get their dispositions back when the platform goes.
TEST(PosixPlatformTest, SignalsStayCaughtThroughRestoreAndGoBackWithThePlatform) {
  struct sigaction before[3] = {};
  const int signals[3] = {SIGTERM, SIGHUP, SIGPIPE};
  for (int i = 0; i < 3; ++i) sigaction(signals[i], nullptr, &before[i]);
  Pty pty;
  auto platform = kit::MakePosixPlatform({pty.slave, pty.slave});
  ASSERT_TRUE(platform->OpenLine({}));
  struct sigaction during {};
  sigaction(SIGPIPE, nullptr, &during);
  EXPECT_EQ(during.sa_handler, SIG_IGN);
  platform->Restore();
  for (int i = 0; i < 3; ++i) {
    struct sigaction after {};
    sigaction(signals[i], nullptr, &after);
    EXPECT_NE(after.sa_handler, before[i].sa_handler) << signals[i];
  }
  platform.reset();
  for (int i = 0; i < 3; ++i) {
    struct sigaction after {};
    sigaction(signals[i], nullptr, &after);
    EXPECT_EQ(after.sa_handler, before[i].sa_handler) << signals[i];
  }
}

// A BBS that runs its doors on a pty may leave the caller's socket open in them and name it in
// DOOR32.SYS while its own relay reads it: a socket named only there is the line only where standard
// input and output are no line. The command line's socket is the line whatever they are.
TEST(PosixPlatformTest, ADropFilesSocketIsTheLineOnlyWhereStandardInputAndOutputAreNone) {
  test::TempDir dir;
  Pty pty;
  int toDoor[2], fromDoor[2];
  ASSERT_EQ(pipe(toDoor), 0);
  ASSERT_EQ(pipe(fromDoor), 0);
  SocketPair stream;
  const int nullIn = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int nullOut = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const int file = open(dir.File("bbs.log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  struct Case {
    const char* what;
    int in, out;
    int reader;  // where standard output arrives; -1 where the socket is to be the line
    bool fromDropFile = true;
  };
  const Case cases[] = {
      {"a pty", pty.slave, pty.slave, pty.master},
      {"a pipe pair", toDoor[0], fromDoor[1], fromDoor[0]},
      {"a socket of the BBS's own", stream.fds[0], stream.fds[0], stream.fds[1]},
      {"/dev/null", nullIn, nullOut, -1},
      {"output to a regular file", nullIn, file, -1},
      {"closed", 998, 999, -1},
      {"a pty, and the socket on the command line", pty.slave, pty.slave, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TcpPair caller;
    ASSERT_EQ(write(caller.fds[1], "q", 1), 1);  // a key on the socket, for whoever reads it
    auto platform = kit::MakePosixPlatform({c.in, c.out});
    kit::LineRequest request;
    request.socketHandle = caller.fds[0];
    request.socketFromDropFile = c.fromDropFile;
    request.telnet = kit::TelnetMode::kOff;
    ASSERT_TRUE(platform->OpenLine(request));
    EXPECT_TRUE(SendText(*platform->Line(), "bill"));
    if (c.reader >= 0) {
      EXPECT_EQ(ReadFor(c.reader, 200), "bill");
      EXPECT_EQ(ReceiveText(*platform->Line()), "");  // the socket's key is left for the BBS
      EXPECT_EQ(ReadFor(caller.fds[1], 50), "");      // and nothing is written to it
      char key = 0;
      EXPECT_EQ(recv(caller.fds[0], &key, 1, MSG_DONTWAIT), 1);
    } else {
      EXPECT_EQ(ReadFor(caller.fds[1], 200), "bill");
      platform->WaitForInput(platform->Clock().WallMicros() + 1'000'000);
      EXPECT_EQ(ReceiveText(*platform->Line()), "q");
    }
    platform->Restore();
  }
  for (int fd : {toDoor[0], toDoor[1], fromDoor[0], fromDoor[1], nullIn, nullOut, file}) close(fd);
}

// Standard error is on the door's screen where it is the caller's line or the local terminal, however
// it was opened; a pipe or another terminal is not.
TEST(PosixPlatformTest, StandardErrorIsOnScreenWhereItIsTheLineOrTheLocalTerminal) {
  Pty pty;
  Pty other;
  TcpPair caller;
  int errors[2];
  ASSERT_EQ(pipe(errors), 0);
  const int reopened = open(ttyname(pty.slave), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(reopened, 0);
  struct Case {
    const char* what;
    kit::LineRequest request;
    int error;
    bool onScreen;
  };
  kit::LineRequest socket;
  socket.socketHandle = caller.fds[0];
  kit::LineRequest local;
  local.localLogin = true;
  const Case cases[] = {
      {"the caller's pty", {}, pty.slave, true},
      {"the caller's pty, opened again", {}, reopened, true},
      {"a pipe to the BBS's log", {}, errors[1], false},
      {"another terminal", {}, other.slave, false},
      {"the pty, with the caller on a socket", socket, pty.slave, false},
      {"the local terminal of a local login", local, pty.slave, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto platform = kit::MakePosixPlatform({pty.slave, pty.slave, nullptr, c.error});
    EXPECT_FALSE(platform->StandardErrorIsOnScreen());  // no line yet
    ASSERT_TRUE(platform->OpenLine(c.request));
    EXPECT_EQ(platform->StandardErrorIsOnScreen(), c.onScreen);
    platform->Restore();
  }
  for (int fd : {errors[0], errors[1], reopened}) close(fd);
}

// A pseudo-terminal says nothing of what its other side has read (its output queue is always empty),
// so the door gives the other side a short while, well within the second it may wait at most; on a
// socket, and once a signal has come, it does not wait.
TEST(PosixPlatformTest, WaitUntilLineReadGivesAPseudoTerminalsReaderTime) {
  struct Case {
    const char* what;
    bool socket;
    int signal;
    std::int64_t timeout;
    double atLeast, below;
  };
  const Case cases[] = {
      {"a pty", false, 0, 1'000'000, 200, 900},
      {"a pty, a shorter limit", false, 0, 50'000, 40, 200},
      {"a pty, after a hang-up", false, SIGHUP, 1'000'000, 0, 50},
      {"a socket", true, 0, 1'000'000, 0, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pty pty;
    TcpPair caller;
    auto platform = kit::MakePosixPlatform({pty.slave, pty.slave});
    kit::LineRequest request;
    if (c.socket) request.socketHandle = caller.fds[0];
    ASSERT_TRUE(platform->OpenLine(request));
    EXPECT_TRUE(SendText(*platform->Line(), "\x1b[0m\r"));
    if (c.signal != 0) kill(getpid(), c.signal);
    const auto start = Clock::now();
    platform->WaitUntilLineRead(c.timeout);
    const double took = MillisSince(start);
    EXPECT_GE(took, c.atLeast);
    EXPECT_LT(took, c.below);
    platform->Restore();
  }
}

}  // namespace
