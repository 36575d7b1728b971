// bkzoemer-node --bbs on Windows: the files of Synchronet and WWIV as their Windows builds write them (CR
// LF line ends, the caller's socket in DOOR32.SYS), and the door on Synchronet's, with the socket that
// the files name inherited as Synchronet hands it to a native socket door.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>
#include <winsock2.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/loopback_tcp.h"
#include "support/temp_dir.h"
#include "support/terminal_decoder.h"
#include "support/tool_process.h"
#include "support/windows_process.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start) + "<no CR LF>");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST(SampleNodeWindows, SynchronetAndWwivNameTheCallersSocketWithCrLfLineEnds) {
  test::TempDir dir;
  const test::ProcessResult synchronet = test::RunBuilt(
      "bkzoemer-node",
      {dir.File("sbbs"), "--bbs", "synchronet", "--drop-type", "door32.sys", "--remote", "--socket", "344"});
  ASSERT_EQ(synchronet.exitCode, 0) << synchronet.err;
  const std::vector<std::string> door32 = CrLfLines(test::ReadFile(dir.File("sbbs\\DOOR32.SYS")));
  ASSERT_EQ(door32.size(), 11u);
  EXPECT_EQ(door32[0], "2");
  EXPECT_EQ(door32[1], "344");
  EXPECT_EQ(door32[3], "Synchronet BBS for Win32  Version 3.22a");
  EXPECT_THAT(synchronet.out, HasSubstr(" --dropfile " + dir.File("sbbs") + "\\DOOR32.SYS"));

  const test::ProcessResult wwiv =
      test::RunBuilt("bkzoemer-node", {dir.File("wwiv"), "--bbs", "wwiv", "--remote", "--socket", "512"});
  ASSERT_EQ(wwiv.exitCode, 0) << wwiv.err;
  const std::vector<std::string> wwivDoor32 = CrLfLines(test::ReadFile(dir.File("wwiv\\door32.sys")));
  ASSERT_EQ(wwivDoor32.size(), 11u);
  EXPECT_EQ(wwivDoor32[0], "2");  // the caller's socket, where WWIV on Linux writes 0
  EXPECT_EQ(wwivDoor32[1], "512");
  for (const char* name : {"chain.txt", "door.sys", "dorinfo1.def"}) {
    const std::vector<std::string> lines = CrLfLines(test::ReadFile(dir.File("wwiv\\" + std::string(name))));
    ASSERT_FALSE(lines.empty()) << name;
    EXPECT_THAT(lines.back(), Not(HasSubstr("<no CR LF>"))) << name;
    for (const std::string& line : lines) EXPECT_EQ(line.find('\n'), std::string::npos) << name;
  }
}

TEST(SampleNodeWindows, TheDoorRunsOnSynchronetsFilesWithTheSocketTheyName) {
  int caller = -1, doorEnd = -1;
  ASSERT_TRUE(test::LoopbackTcpPair(caller, doorEnd));
  ASSERT_TRUE(test::MakeInheritable(doorEnd));
  test::TempDir dir;
  const std::string node = dir.File("node1");
  const test::ProcessResult made =
      test::RunBuilt("bkzoemer-node", {node, "--bbs", "synchronet", "--drop-type", "door32.sys", "--remote",
                                       "--socket", std::to_string(doorEnd)});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  test::ProcessOptions options;
  options.workingDirectory = node;
  options.environment = {"BKZOEMER_CHARSET="};
  test::ChildProcess door(
      {test::BuildFile("bkzoemer"), "--dropfile", node + "\\DOOR32.SYS", "-b", "De Zoemer BBS"}, options);
  ASSERT_TRUE(door.started()) << door.error();
  std::string got;
  ASSERT_TRUE(test::ReceiveUntil(caller, got, "<Q> Quit", 10'000)) << got;
  test::TerminalDecoder decoder(kit::TerminalType::kAnsi, kit::Charset::kCp437);
  decoder.Feed(got);
  // The BBS's name from --bbs-name: DOOR32.SYS names no BBS.
  EXPECT_EQ(decoder.RowText(1, 2, 30), "Uw rekening van De Zoemer BBS");
  ASSERT_EQ(send(static_cast<SOCKET>(caller), "q", 1, 0), 1);
  EXPECT_EQ(door.Wait(10'000), 4) << door.err();
  test::CloseSocket(caller);
  test::CloseSocket(doorEnd);
}

}  // namespace
