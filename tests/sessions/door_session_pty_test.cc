// The real door on a pty, as a remote ANSI caller sees it: the bill, a tick, Q.
#include <gtest/gtest.h>

#include "support/area_code_files.h"
#include "support/pty_runner.h"
#include "support/sim_door.h"
#include "support/terminal_decoder.h"

namespace {

TEST(RealDoor, RemoteAnsiCallerSeesTheBillTickAndQuits) {
  test::SimDoor node;  // its node directory, with the real door in its program directory
  node.dat = test::AreaCodeDat({{20, {20, 23, 75}}});
  node.exitInfo->lineSpeed = 38400;  // DORINFO1.DEF's COM1: the caller is on the pty
  node.log = "+ 05 Mar 14:05:37 RA   Rir de Zezez (Amsterdam) logged in\r\n";
  node.WriteFiles();

  test::PtyProgram program = test::DoorInNode(node.InstallProgram(BKZOEMER_BINARY), node.Node());
  program.setEnv.emplace_back("ASAN_OPTIONS", "verify_asan_link_order=0");
  test::PtyRunner door(program);
  ASSERT_TRUE(door.started());
  ASSERT_TRUE(door.ReadUntil("keer gebeld", 5000)) << test::Printable(door.output());
  test::TerminalDecoder decoder(kit::TerminalType::kAnsi, kit::Charset::kCp437);
  decoder.Feed(door.output());
  EXPECT_EQ(decoder.RowText(1, 2, 30), "Uw rekening van De Zoemer BBS");
  EXPECT_EQ(decoder.RowText(8, 3, 14), "Rir de Zezez");
  const std::string first = decoder.RowText(14, 20, 27);
  // A second passes: the time of day on the caller's screen moves on.
  std::size_t fed = door.output().size();
  bool moved = false;
  for (int i = 0; i < 30 && !moved; ++i) {
    door.ReadUntil("", 100);
    decoder.Feed(std::string_view(door.output()).substr(fed));
    fed = door.output().size();
    moved = decoder.RowText(14, 20, 27) != first;
  }
  EXPECT_TRUE(moved) << first;
  door.Send("Q");
  EXPECT_EQ(door.WaitExit(5000), 4);
}

}  // namespace
