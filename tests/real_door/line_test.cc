// The real door on each kind of line a Linux BBS hands it: a BBS's pass-through socket (the BBS speaks
// telnet with the caller, the door must not), a raw client socket with --telnet (the door is the
// telnet end, checked by a strict reading of RFC 854 and by the netkit telnet client), a pty into which
// the BBS writes its own telnet replies, a pty beside a socket that DOOR32.SYS names (the pty is the
// line), the same socket with standard input and output that are no line (the socket is), and a
// connection to the BBS's door server (--connect).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "support/area_code_files.h"
#include "support/loopback_tcp.h"
#include "support/pty_runner.h"
#include "support/sim_door.h"
#include "support/target_emulator.h"
#include "support/terminal_decoder.h"
#include "support/tool_process.h"

namespace {

constexpr int kStartMillis = 5000;  // ample for a sanitizer build to come up
constexpr int kExitMillis = 5000;
constexpr std::uint8_t kIac = 255, kWill = 251, kWont = 252, kDo = 253, kDont = 254, kSb = 250, kSe = 240;
constexpr char kBinary = 0, kEcho = 1, kSga = 3;

// Reads `fd` into `got` until `done` holds of it or the time is up; false on the time running out or
// the other end closing first.
bool ReadUntil(int fd, std::string& got, const std::function<bool(const std::string&)>& done, int millis) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
  while (!done(got)) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd pfd{fd, POLLIN, 0};
    if (poll(&pfd, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The door's bytes read as RFC 854 says, by a client that answers the door's BINARY offer with
// `agreeToBinary`: the data, the options the door asked for, and the faults a strict client finds
// (a bare CR outside kBinary, a command it does not know).
struct StrictTelnetReading {
  std::string data;
  std::string willOptions;  // the options of the door's WILL, in order
  std::string doOptions;
  int bareCrOutsideBinary = 0;
  int badCommands = 0;
};

StrictTelnetReading ReadAsTelnet(const std::string& bytes, bool doorBinaryAgreedAt) {
  StrictTelnetReading r;
  bool binary = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (b == kIac) {
      if (i + 1 >= bytes.size()) break;
      const auto verb = static_cast<std::uint8_t>(bytes[++i]);
      if (verb == kIac) {
        r.data.push_back(static_cast<char>(kIac));
      } else if (verb >= kWill && verb <= kDont) {
        if (i + 1 >= bytes.size()) break;
        const char option = bytes[++i];
        if (verb == kWill) r.willOptions.push_back(option);
        if (verb == kDo) r.doOptions.push_back(option);
        if (verb == kWill && option == kBinary && doorBinaryAgreedAt) binary = true;
      } else if (verb == kSb) {
        while (i + 1 < bytes.size() &&
               !(bytes[i] == static_cast<char>(kIac) && bytes[i + 1] == static_cast<char>(kSe)))
          ++i;
        ++i;
      } else if (verb < kSe) {
        ++r.badCommands;
      }
      continue;
    }
    if (b == '\r' && !binary) {
      const bool followed = i + 1 < bytes.size() && (bytes[i + 1] == '\n' || bytes[i + 1] == '\0');
      if (!followed && i + 1 < bytes.size()) ++r.bareCrOutsideBinary;
      r.data.push_back('\r');
      if (i + 1 < bytes.size() && bytes[i + 1] == '\0') ++i;  // CR NUL is a CR
      continue;
    }
    r.data.push_back(static_cast<char>(b));
  }
  return r;
}

class RealDoorLine : public testing::Test {
 protected:
  // The harness's node, with the real door in its program directory.
  void SetUp() override {
    node_.dat = test::AreaCodeDat({{20, {20, 23}}, {10, {10, 11}}});
    // A name with byte 255 (a non-breaking space in code page 437): the byte telnet must double.
    node_.exitInfo->userName =
        "Rir\xFF"
        "de Zezez";
    node_.WriteFiles();
    door_ = node_.InstallProgram(BKZOEMER_BINARY);
  }

  test::PtyProgram Door(std::vector<std::string> args) const {
    test::PtyProgram program = test::DoorInNode(door_, node_.Node());
    program.args = std::move(args);
    return program;
  }

  // The door on a BBS's pass-through socket (bbsEnd is the BBS's side): it draws the bill with no
  // telnet command and the caller's 255 once, and ends with Q.
  void PassThroughSession(int bbsEnd, const test::PtyProgram& program);

  test::SimDoor node_;
  std::string door_;
};

// The first connection to `listening`, waited for as long as a door takes to start, and the listener
// closed; -1 when none came.
int AcceptOne(int listening) {
  pollfd pfd{listening, POLLIN, 0};
  const int connection = poll(&pfd, 1, kStartMillis) == 1 ? accept(listening, nullptr, nullptr) : -1;
  close(listening);
  return connection;
}

// A socket the door inherits, as a BBS hands it over.
int Inheritable(int fd) {
  EXPECT_EQ(fcntl(fd, F_SETFD, 0), 0);
  return fd;
}

// Synchronet's socket doors: the door line of docs/bbs/synchronet.md on the DOOR.SYS it writes, and a
// RemoteAccess node whose socket is named on the command line.
TEST_F(RealDoorLine, ABbsPassThroughSocketGetsNoTelnetFromTheDoorAnd255Once) {
  for (bool synchronet : {true, false}) {
    SCOPED_TRACE(synchronet ? "Synchronet's DOOR.SYS and its door line" : "a RemoteAccess node");
    int bbsEnd = -1, doorEnd = -1;
    ASSERT_TRUE(test::LoopbackTcpPair(bbsEnd, doorEnd));
    std::vector<std::string> line = {"--socket", std::to_string(Inheritable(doorEnd))};
    if (synchronet) {
      const std::string drop = node_.dir().MakeDir("sbbs");
      const test::ProcessResult made = test::RunProcess({test::BuildFile("bkzoemer-node"), drop, "--bbs",
                                                         "synchronet", "--remote", "--name",
                                                         "Rir\xFF"
                                                         "de Zezez"});
      ASSERT_EQ(made.exitCode, 0) << made.err;
      // SCFG's command line: --dropfile %f --socket %h --no-telnet
      line = {"--dropfile",  drop + "/DOOR.SYS", "--socket",     std::to_string(doorEnd),
              "--no-telnet", "--bbs-name",       "De Zoemer BBS"};
    }
    PassThroughSession(bbsEnd, Door(line));
    close(doorEnd);
    close(bbsEnd);
  }
}

void RealDoorLine::PassThroughSession(int bbsEnd, const test::PtyProgram& program) {
  test::PtyRunner door(program);
  ASSERT_TRUE(door.started());
  std::string got;
  ASSERT_TRUE(ReadUntil(
      bbsEnd, got, [](const std::string& s) { return Holds(s, "keer gebeld"); }, kStartMillis))
      << test::Printable(got);
  for (std::uint8_t verb : {kWill, kWont, kDo, kDont, kSb}) {
    EXPECT_FALSE(Holds(got, std::string{static_cast<char>(kIac), static_cast<char>(verb)})) << int{verb};
  }
  EXPECT_TRUE(Holds(got,
                    "Rir\xFF"
                    "de Zezez"));
  EXPECT_FALSE(Holds(got, "\xFF\xFF"));
  ASSERT_EQ(write(bbsEnd, "q", 1), 1);
  EXPECT_EQ(door.WaitExit(kExitMillis), 4) << door.output();
}

TEST_F(RealDoorLine, ARawClientSocketWithTelnetGetsAFullTelnetEnd) {
  for (bool agree : {false, true}) {
    SCOPED_TRACE(agree ? "the client agrees to BINARY" : "the client refuses BINARY");
    int client = -1, doorEnd = -1;
    ASSERT_TRUE(test::LoopbackTcpPair(client, doorEnd));
    test::PtyRunner door(Door({"--socket", std::to_string(Inheritable(doorEnd)), "--telnet"}));
    close(doorEnd);
    ASSERT_TRUE(door.started());
    std::string got;
    ASSERT_TRUE(ReadUntil(
        client, got, [](const std::string& s) { return s.size() >= 12; }, kStartMillis));
    const std::string answer = agree
                                   ? std::string{static_cast<char>(kIac), static_cast<char>(kDo),   kBinary,
                                                 static_cast<char>(kIac), static_cast<char>(kWill), kBinary}
                                   : std::string{static_cast<char>(kIac), static_cast<char>(kDont), kBinary,
                                                 static_cast<char>(kIac), static_cast<char>(kWont), kBinary};
    ASSERT_EQ(write(client, answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
    ASSERT_TRUE(ReadUntil(
        client, got, [](const std::string& s) { return Holds(s, "keer gebeld"); }, kStartMillis));
    const StrictTelnetReading r = ReadAsTelnet(got, agree);
    EXPECT_EQ(r.willOptions,
              (std::string{static_cast<char>(kEcho), static_cast<char>(kSga), static_cast<char>(kBinary)}));
    EXPECT_EQ(r.doOptions, std::string(1, kBinary));
    EXPECT_EQ(r.badCommands, 0);
    if (!agree) {
      EXPECT_EQ(r.bareCrOutsideBinary, 0) << test::Printable(got);
    }
    EXPECT_TRUE(Holds(r.data,
                      "Rir\xFF"
                      "de Zezez"));  // sent as kIac kIac: one 255 for the client
    test::TerminalDecoder screen(kit::TerminalType::kAnsi, kit::Charset::kCp437);
    screen.Feed(r.data);
    EXPECT_EQ(screen.RowText(1, 2, 17), "Uw rekening van ");
    ASSERT_EQ(write(client, "q", 1), 1);
    EXPECT_EQ(door.WaitExit(kExitMillis), 4) << door.output();
    close(client);
  }
}

// The netkit telnet client as a caller uses it: it connects to a port, the connection is handed to the
// door with --telnet, the bill shows on the client's terminal and Q ends the door.
TEST_F(RealDoorLine, TheNetkitTelnetClientSeesTheBillAndQuits) {
  const char* telnet = "/usr/bin/telnet";
  if (access(telnet, X_OK) != 0) GTEST_SKIP() << "the telnet client is not installed (Debian package telnet)";
  int port = 0;
  const int listening = test::LoopbackListener(port);
  ASSERT_GE(listening, 0);
  test::PtyProgram caller;
  caller.path = telnet;
  caller.args = {"127.0.0.1", std::to_string(port)};
  test::PtyRunner client(caller);
  ASSERT_TRUE(client.started());
  const int connection = AcceptOne(listening);
  ASSERT_GE(connection, 0);
  test::PtyRunner door(Door({"--socket", std::to_string(connection), "--telnet"}));
  close(connection);
  ASSERT_TRUE(door.started());
  EXPECT_TRUE(client.ReadUntil("keer gebeld", kStartMillis)) << test::Printable(client.output());
  client.Send("q");
  EXPECT_EQ(door.WaitExit(kExitMillis), 4) << door.output();
  EXPECT_TRUE(client.ReadUntil("Connection closed", kExitMillis)) << test::Printable(client.output());
}

// Talisman, Envy and Magicka write their own replies to the caller's kBinary negotiation into the door's
// pty: they are no keys, so the first digit of the area-code field still replaces the shown value.
TEST_F(RealDoorLine, TelnetRepliesWrittenIntoThePtyAreNoKeys) {
  test::PtyRunner door(Door({}));
  ASSERT_TRUE(door.started());
  ASSERT_TRUE(door.ReadUntil("keer gebeld", kStartMillis)) << test::Printable(door.output());
  door.Send("N");
  ASSERT_TRUE(door.ReadUntil("Wat is het nieuwe netnummer : ", kStartMillis));
  door.Send(std::string("\xFF\xFB\x00\xFF\xFD\x00", 6));
  door.Send("010\r");
  door.ReadUntil("", 300);
  door.Send("q");
  EXPECT_EQ(door.WaitExit(kExitMillis), 4) << door.output();
  test::TerminalDecoder screen(kit::TerminalType::kAnsi, kit::Charset::kCp437);
  screen.Feed(door.output());
  EXPECT_EQ(screen.RowText(14, 59, 66), "010  011");
  EXPECT_EQ(screen.stats().bells, 0);
}

// The drop files `bbs` writes (bkzoemer-node --bbs) for a remote caller whose socket is `socket`, in a
// directory of their own.
std::string BbsDropFiles(const test::SimDoor& node, std::vector<std::string> options, int socket) {
  const std::string drop = node.dir().MakeDir("drop");
  std::vector<std::string> tool = {test::BuildFile("bkzoemer-node"), drop, "--remote", "--socket",
                                   std::to_string(socket)};
  tool.insert(tool.end(), options.begin(), options.end());
  const test::ProcessResult made = test::RunProcess(tool);
  EXPECT_EQ(made.exitCode, 0) << made.err;
  return drop;
}

// Magicka with Stdio = true runs the door on a pty but leaves the caller's socket open in it and names
// it in DOOR32.SYS, while its own relay reads that socket: the pty is the line (keys typed there reach
// the area-code field), and the socket is neither read nor written.
TEST_F(RealDoorLine, APtyIsTheLineBesideTheSocketThatDoor32SysNames) {
  int bbsEnd = -1, doorEnd = -1;
  ASSERT_TRUE(test::LoopbackTcpPair(bbsEnd, doorEnd));
  const std::string drop = BbsDropFiles(node_, {"--bbs", "magicka"}, Inheritable(doorEnd));
  ASSERT_EQ(write(bbsEnd, "q", 1), 1);  // a key on the socket: the BBS's relay's to take, not the door's
  test::PtyRunner door(Door({"--dropfile", drop}));  // the door line of docs/bbs/magicka.md
  ASSERT_TRUE(door.started());
  ASSERT_TRUE(door.ReadUntil("keer gebeld", kStartMillis)) << test::Printable(door.output());
  door.Send("N");
  ASSERT_TRUE(door.ReadUntil("Wat is het nieuwe netnummer : ", kStartMillis));
  door.Send("010\r");
  door.ReadUntil("", 300);
  door.Send("q");
  EXPECT_EQ(door.WaitExit(kExitMillis), 4) << test::Printable(door.output());
  test::TerminalDecoder screen(kit::TerminalType::kAnsi, kit::Charset::kCp437);
  screen.Feed(door.output());
  EXPECT_EQ(screen.RowText(14, 59, 66), "010  011");
  std::string toCaller;
  EXPECT_FALSE(ReadUntil(
      bbsEnd, toCaller, [](const std::string& got) { return !got.empty(); }, 100));
  EXPECT_EQ(toCaller, "");  // nothing written to the socket
  char key = 0;
  EXPECT_EQ(recv(doorEnd, &key, 1, MSG_DONTWAIT), 1);  // and its key still unread
  EXPECT_EQ(key, 'q');
  close(bbsEnd);
  close(doorEnd);
}

// A socket door of Synchronet (or WWIV's normal mode): standard input and output closed, on /dev/null
// or going to the BBS's log; the socket that DOOR32.SYS names is the line.
TEST_F(RealDoorLine, TheSocketThatDoor32SysNamesIsTheLineWhereStandardInputAndOutputAreNone) {
  const std::string log = node_.dir().File("bbs.log");
  for (const std::string& redirect :
       {std::string("</dev/null >/dev/null"), std::string("<&- >&-"), "</dev/null >>" + log}) {
    SCOPED_TRACE(redirect);
    int bbsEnd = -1, doorEnd = -1;
    ASSERT_TRUE(test::LoopbackTcpPair(bbsEnd, doorEnd));
    const std::string drop =
        BbsDropFiles(node_, {"--bbs", "synchronet", "--drop-type", "door32.sys"}, Inheritable(doorEnd));
    test::PtyProgram program = Door({"-c", "exec " + test::ShellStartWords(door_) + " \"$@\" " + redirect,
                                     "sh", "--dropfile", drop + "/DOOR32.SYS"});
    program.path = "/bin/sh";
    test::PtyRunner door(program);  // the pty is standard error alone
    close(doorEnd);
    ASSERT_TRUE(door.started());
    std::string got;
    EXPECT_TRUE(ReadUntil(
        bbsEnd, got, [](const std::string& s) { return Holds(s, "<Q> Quit"); }, kStartMillis))
        << test::Printable(got) << door.output();
    for (std::uint8_t verb : {kWill, kWont, kDo, kDont, kSb}) {  // the BBS speaks telnet with the caller
      EXPECT_FALSE(Holds(got, std::string{static_cast<char>(kIac), static_cast<char>(verb)})) << int{verb};
    }
    ASSERT_EQ(write(bbsEnd, "q", 1), 1);
    EXPECT_EQ(door.WaitExit(kExitMillis), 4) << door.output();
    EXPECT_FALSE(Holds(door.output(), "Uw rekening van"));
    close(bbsEnd);
    std::filesystem::remove_all(drop);
  }
  EXPECT_EQ(test::ReadFile(log), "");
}

TEST_F(RealDoorLine, ConnectUsesTheBbsDoorServer) {
  int port = 0;
  const int listening = test::LoopbackListener(port);
  ASSERT_GE(listening, 0);
  test::PtyRunner door(Door({"--connect", "127.0.0.1:" + std::to_string(port)}));
  ASSERT_TRUE(door.started());
  const int server = AcceptOne(listening);
  ASSERT_GE(server, 0);
  std::string got;
  ASSERT_TRUE(ReadUntil(
      server, got, [](const std::string& s) { return Holds(s, "keer gebeld"); }, kStartMillis));
  EXPECT_FALSE(Holds(got, "\xFF\xFB"));
  ASSERT_EQ(write(server, "q", 1), 1);
  EXPECT_EQ(door.WaitExit(kExitMillis), 4) << door.output();
  close(server);

  // No door server listening any more: no line, and standard error (the BBS's log) is told why, in one
  // line.
  test::PtyRunner refused(Door({"--connect", "127.0.0.1:" + std::to_string(port)}));
  ASSERT_TRUE(refused.started());
  EXPECT_EQ(refused.WaitExit(kExitMillis), 1) << refused.output();
  EXPECT_EQ(refused.output(), "bkzoemer: Unable to initialize fossil driver!! (127.0.0.1:" +
                                  std::to_string(port) + ": Connection refused)\r\n");
}

}  // namespace
