// A start that fails, of the real door on POSIX: on a pty under faketime, and with standard output sent
// to a file.
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "support/pty_runner.h"
#include "support/target_emulator.h"
#include "support/temp_dir.h"
#include "support/tool_process.h"

namespace {

constexpr char kNoBbs[] = " \xFE No BBS system detected, halting !";

// The real door on a pty, at ten times the speed: the message is on the line in CP437 with CR LF, the
// door waits (three seconds on its clock) and ends with 1, the terminal as it was.
TEST(StartFailureOnAPty, TheMessageOnTheLineTheWaitAndTheExitCode) {
  const char* faketime = "/usr/bin/faketime";
  if (access(faketime, X_OK) != 0) GTEST_SKIP() << "faketime is not installed";
  test::TempDir dir;
  test::PtyProgram program =
      test::Under({faketime, "-f", "+0 x10"}, test::DoorInNode(BKZOEMER_BINARY, dir.MakeDir("node")));
  program.setEnv.push_back({"ASAN_OPTIONS", "verify_asan_link_order=0"});
  test::PtyRunner door(program);
  ASSERT_TRUE(door.started());
  ASSERT_TRUE(door.ReadUntil(std::string(kNoBbs) + "\r\n", 3000)) << door.output();
  const auto shown = std::chrono::steady_clock::now();
  // Through an emulator faketime moves the door's clock but not its waits, which the emulator makes
  // itself: there the three seconds of the wait pass in real time.
  const int realWaitMillis = test::StartsThroughEmulator(BKZOEMER_BINARY) ? 3000 : 0;
  EXPECT_EQ(door.WaitExit(100), -1) << "ended without the wait";  // a second on the door's clock
  EXPECT_EQ(door.WaitExit(3000 + realWaitMillis), 1) << door.output();
  EXPECT_LT(std::chrono::steady_clock::now() - shown, std::chrono::milliseconds(2000 + realWaitMillis));
  const termios mode = door.TerminalMode();
  EXPECT_TRUE((mode.c_lflag & ICANON) && (mode.c_lflag & ECHO));
}

TEST(StartFailureOnAPty, StandardOutputToAFileGetsNoMessageAndNoWait) {
  test::TempDir dir;
  const std::string out = dir.File("door.out");
  const std::string command =
      "cd " + dir.MakeDir("node") + " && exec " + test::ShellStartWords(BKZOEMER_BINARY) + " >" + out;
  const auto start = std::chrono::steady_clock::now();
  const test::ProcessResult result = test::RunProcess({"/bin/sh", "-c", command});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
  EXPECT_EQ(test::ReadFile(out), "");
  EXPECT_EQ(result.err, "bkzoemer: No BBS system detected, halting !\n");
}

}  // namespace
