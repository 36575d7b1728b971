// The real door on Windows as the Windows BBSes run it: started with the caller's connected socket
// inherited and named in DOOR32.SYS (Synchronet's %h, Mystic's and WWIV's handle), or with --connect to
// the BBS's door server, on a RemoteAccess node. The bill arrives on the socket, N and P do their work,
// Q ends the door with exit code 4, and the caller's closing the connection ends it with 0, EXITINFO.BBS
// whole and the loss in the BBS's log. Last, a node written by bkzoemer-node.exe, and the door on it.
//
// Under wine the door is a Windows process like any other: wine passes the inherited socket to it as
// Windows does. What wine's console cannot show is tested in kit/line/windows_platform_test.cc.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>
#include <winsock2.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/area_code_files.h"
#include "support/loopback_tcp.h"
#include "support/ra_files.h"
#include "support/sim_door.h"
#include "support/terminal_decoder.h"
#include "support/tool_process.h"
#include "support/windows_process.h"

namespace {

using ::testing::HasSubstr;
using Clock = std::chrono::steady_clock;

// What the caller's end of the connection receives until the caller's screen, decoded from all that arrived,
// shows `wanted` in `row` from column `from` to column `to`.
bool ReceiveUntilShown(int socket, std::string& got, int row, int from, int to, const std::string& wanted,
                       int millis) {
  const auto end = Clock::now() + std::chrono::milliseconds(millis);
  for (;;) {
    test::TerminalDecoder decoder(kit::TerminalType::kAnsi, kit::Charset::kCp437);
    decoder.Feed(got);
    if (decoder.RowText(row, from, to).find(wanted) != std::string::npos) return true;
    if (Clock::now() >= end) return false;
    test::ReceiveUntil(socket, got, "\x01never", 50);
  }
}

void Type(int socket, const std::string& keys) {
  ASSERT_EQ(send(static_cast<SOCKET>(socket), keys.data(), static_cast<int>(keys.size()), 0),
            static_cast<int>(keys.size()));
}

// A RemoteAccess node with a remote ANSI caller, the door installed beside its two files.
struct Node {
  Node() {
    node.dat = test::AreaCodeDat({{20, {20, 23, 75}}, {10, {10, 15}}});
    node.exitInfo->lineSpeed = 38400;
    node.log = "+ 05 Mar 14:05:37 RA   Rir de Zezez (Amsterdam) logged in\r\n";
  }
  // Starts the door in the node directory with RA set there, `arguments` on its command line.
  std::unique_ptr<test::ChildProcess> StartDoor(const std::vector<std::string>& arguments) {
    node.WriteFiles();
    exitInfoBefore = test::ReadFile(node.ExitInfoPath());
    std::vector<std::string> command = {node.InstallProgram(BKZOEMER_BINARY)};
    command.insert(command.end(), arguments.begin(), arguments.end());
    test::ProcessOptions options;
    options.workingDirectory = node.Node();
    options.environment = {"RA=" + node.Node(), "BKZOEMER_CHARSET="};
    auto door = std::make_unique<test::ChildProcess>(command, options);
    EXPECT_TRUE(door->started()) << door->error();
    return door;
  }
  test::SimDoor node;
  std::string exitInfoBefore;
};

// The door on the socket of a connected pair, made inheritable and named in DOOR32.SYS.
struct DoorOnTheCallersSocket : Node {
  DoorOnTheCallersSocket() {
    ok = test::LoopbackTcpPair(caller, doorEnd) && test::MakeInheritable(doorEnd);
    node.door32 = test::Door32{};
    node.door32->handle = doorEnd;
  }
  ~DoorOnTheCallersSocket() {
    if (caller >= 0) test::CloseSocket(caller);
    if (doorEnd >= 0) test::CloseSocket(doorEnd);
  }
  int caller = -1, doorEnd = -1;
  bool ok = false;
};

constexpr int kBillMillis = 10'000;

TEST(WindowsDoor, TheBillArrivesOnTheInheritedSocketAndQEndsWithFour) {
  DoorOnTheCallersSocket s;
  ASSERT_TRUE(s.ok);
  auto door = s.StartDoor({});
  ASSERT_TRUE(door->started());
  std::string got;
  ASSERT_TRUE(test::ReceiveUntil(s.caller, got, "keer gebeld", kBillMillis))
      << test::Printable(got) << door->err();
  test::TerminalDecoder decoder(kit::TerminalType::kAnsi, kit::Charset::kCp437);
  decoder.Feed(got);
  EXPECT_EQ(decoder.RowText(1, 2, 30), "Uw rekening van De Zoemer BBS");
  EXPECT_EQ(decoder.RowText(8, 3, 14), "Rir de Zezez");
  EXPECT_EQ(decoder.RowText(15, 20, 27), "14:05:37");  // the login second, from the BBS's log
  EXPECT_THAT(decoder.RowText(5, 55, 77), HasSubstr("bkzoemer voor Windows"));  // the machine's own name
  Type(s.caller, "Q");
  EXPECT_EQ(door->Wait(10'000), 4) << door->err();
  EXPECT_EQ(test::ReadFile(s.node.ExitInfoPath()), s.exitInfoBefore);
}

TEST(WindowsDoor, NChangesTheAreaCodeAndPShowsThePrices) {
  DoorOnTheCallersSocket s;
  ASSERT_TRUE(s.ok);
  auto door = s.StartDoor({});
  std::string got;
  ASSERT_TRUE(test::ReceiveUntil(s.caller, got, "keer gebeld", kBillMillis)) << test::Printable(got);
  Type(s.caller, "N");
  ASSERT_TRUE(test::ReceiveUntil(s.caller, got, "Wat is het nieuwe netnummer", 5000)) << test::Printable(got);
  Type(s.caller, "010\r");
  // The panel shows the area codes local to 010.
  EXPECT_TRUE(ReceiveUntilShown(s.caller, got, 14, 59, 78, "010  015", 5000)) << test::Printable(got);
  const std::size_t afterChange = got.size();
  Type(s.caller, "P");
  EXPECT_TRUE(test::ReceiveUntil(s.caller, got, "lokaal : 17 ct /300 sec", 5000))
      << test::Printable(got.substr(afterChange));
  Type(s.caller, " ");
  Type(s.caller, "q");
  EXPECT_EQ(door->Wait(10'000), 4) << door->err();
}

TEST(WindowsDoor, TheCallerClosingTheConnectionEndsTheDoorWithZeroAndExitInfoWhole) {
  DoorOnTheCallersSocket s;
  ASSERT_TRUE(s.ok);
  auto door = s.StartDoor({});
  std::string got;
  ASSERT_TRUE(test::ReceiveUntil(s.caller, got, "keer gebeld", kBillMillis)) << test::Printable(got);
  test::CloseSocket(s.caller);
  s.caller = -1;
  EXPECT_EQ(door->Wait(10'000), 0) << door->err();
  EXPECT_EQ(test::ReadFile(s.node.ExitInfoPath()), s.exitInfoBefore);  // written back whole, as it was
  EXPECT_EQ(test::DirectoryEntries(s.node.Node()),
            (std::vector<std::string>{"CONFIG.RA", "DORINFO1.DEF", "EXITINFO.BBS", "door32.sys"}));
  EXPECT_THAT(s.node.Log(), HasSubstr(" BKZM Carrier lost.\r\n"));
}

TEST(WindowsDoor, WithConnectTheDoorDrawsOnItsConnectionToTheDoorServer) {
  Node s;
  int port = 0;
  const int listener = test::LoopbackListener(port);
  ASSERT_GE(listener, 0);
  auto door = s.StartDoor({"--connect", "127.0.0.1:" + std::to_string(port)});
  const SOCKET server = static_cast<SOCKET>(test::AcceptWithin(listener, 10'000));
  ASSERT_NE(server, INVALID_SOCKET) << "no connection came";
  std::string got;
  ASSERT_TRUE(test::ReceiveUntil(static_cast<int>(server), got, "keer gebeld", kBillMillis))
      << test::Printable(got);
  test::TerminalDecoder decoder(kit::TerminalType::kAnsi, kit::Charset::kCp437);
  decoder.Feed(got);
  EXPECT_EQ(decoder.RowText(1, 2, 30), "Uw rekening van De Zoemer BBS");
  Type(static_cast<int>(server), "q");
  EXPECT_EQ(door->Wait(10'000), 4) << door->err();
  closesocket(server);
  test::CloseSocket(listener);
}

// A sample node from bkzoemer-node.exe: its command for the door is cmd.exe's, and the door on that node
// shows the caller that bkzoemer-node made up, with the login second from its log.
TEST(WindowsDoor, RunsOnANodeFromBkzoemerNode) {
  test::TempDir dir;
  const std::string node = dir.File("node");
  const test::ProcessResult made = test::RunBuilt("bkzoemer-node", {node, "--remote", "--login-ago", "75"});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  EXPECT_THAT(made.out, HasSubstr("cd /d " + node + " && set \"RA=" + node + "\" && "));
  EXPECT_THAT(made.out, HasSubstr("bkzoemer.exe"));

  int port = 0;
  const int listener = test::LoopbackListener(port);
  ASSERT_GE(listener, 0);
  test::ProcessOptions options;
  options.workingDirectory = node;
  options.environment = {"RA=" + node, "BKZOEMER_CHARSET="};
  test::ChildProcess door({test::BuildFile("bkzoemer"), "--connect", "127.0.0.1:" + std::to_string(port)},
                          options);
  ASSERT_TRUE(door.started()) << door.error();
  const SOCKET server = static_cast<SOCKET>(test::AcceptWithin(listener, 10'000));
  ASSERT_NE(server, INVALID_SOCKET) << "no connection came";
  std::string got;
  ASSERT_TRUE(test::ReceiveUntil(static_cast<int>(server), got, "keer gebeld", kBillMillis))
      << test::Printable(got);
  test::TerminalDecoder decoder(kit::TerminalType::kAnsi, kit::Charset::kCp437);
  decoder.Feed(got);
  EXPECT_EQ(decoder.RowText(8, 3, 14), "Rir de Zezez");
  const std::string login = decoder.RowText(15, 20, 27);  // hh:mm:ss, the second from the node's log
  EXPECT_TRUE(login.size() == 8 && login[2] == ':' && login[5] == ':' && login[7] >= '0' && login[7] <= '9')
      << login;
  Type(static_cast<int>(server), "q");
  EXPECT_EQ(door.Wait(10'000), 4) << door.err();
  closesocket(server);
  test::CloseSocket(listener);
}

}  // namespace
