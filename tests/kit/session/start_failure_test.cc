// A start that fails tells the caller why: the message goes down the caller's line in the caller's
// character set with CR LF, and the door waits three seconds, or until a key, the caller's hang-up or a
// signal, before it ends with exit code 1. Where no line can be had, or standard output reaches no one
// (a regular file), it ends at once. The wait is measured on the simulated clock, and on a real pty
// under faketime.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "support/loopback_tcp.h"
#include "support/pty_runner.h"
#include "support/sim_door.h"
#include "support/target_emulator.h"
#include "support/temp_dir.h"
#include "support/tool_process.h"

namespace {

constexpr char kNoBbs[] = " \xFE No BBS system detected, halting !";

class StartFailure : public testing::Test {
 protected:
  void SetUp() override {
    run_.config.reset();
    run_.exitInfo.reset();  // an empty node: no BBS at all
    run_.dorinfo.reset();
  }
  void TearDown() override { run_.Reset(); }

  // Runs the door; its exit code. `waited_` is how far the simulated clock went.
  int Run() {
    run_.WriteFiles();
    const std::int64_t start = run_.settings.startWallMicros;
    testing::internal::CaptureStderr();
    const int code = run_.Run();
    err_ = testing::internal::GetCapturedStderr();
    waited_ = run_.platform->Now() - start;
    return code;
  }

  test::SimDoor run_{test::TempDir::Place::kMemory};
  std::string err_;
  std::int64_t waited_ = 0;
};

TEST_F(StartFailure, TheCallerReadsTheMessageForThreeSecondsOrUntilAKey) {
  struct Case {
    const char* what;
    std::function<void(kit::SimPlatform&)> script;
    std::int64_t waited;
  };
  const Case cases[] = {
      {"nobody types", nullptr, 3'000'000},
      {"a key after a second", [](kit::SimPlatform& p) { p.CallerSendsAt(p.AtSeconds(1), "x"); }, 1'000'000},
      {"the caller hangs up", [](kit::SimPlatform& p) { p.HangupAt(p.AtSeconds(0.5)); }, 500'000},
      {"the BBS ends the door", [](kit::SimPlatform& p) { p.SignalAt(p.AtSeconds(2), SIGTERM); }, 2'000'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run_.script = c.script;
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(run_.platform->sentToCaller(), std::string(kNoBbs) + "\r\n");  // CP437: the square is 254
    EXPECT_EQ(waited_, c.waited);
    EXPECT_EQ(err_, "bkzoemer: No BBS system detected, halting !\n");  // plain ASCII, for the BBS's log
    EXPECT_EQ(run_.platform->systemLog(),
              std::vector<std::string>{"No BBS system detected, halting !; node directory " + run_.Node()});
    EXPECT_FALSE(run_.platform->request().localLogin);
    EXPECT_TRUE(run_.platform->restored());
    run_.Reset();
  }
}

// Where standard error is the caller's terminal (WWIV's STDIO chains, ENiGMA's io: stdio), the caller
// has the message from the line once, and standard error gets nothing; the sysop has the system log.
TEST_F(StartFailure, NothingOnStandardErrorWhereItIsTheCallersScreen) {
  run_.settings.standardErrorOnScreen = true;
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(run_.platform->sentToCaller(), std::string(kNoBbs) + "\r\n");
  EXPECT_EQ(err_, "");
  EXPECT_EQ(run_.platform->systemLog().size(), 1u);
}

TEST_F(StartFailure, InTheCallersCharacterSetOverTheSocketTheBbsHandsOver) {
  int bbsEnd = -1, doorEnd = -1;
  ASSERT_TRUE(test::LoopbackTcpPair(bbsEnd, doorEnd));
  run_.options.charset = kit::Charset::kUtf8;
  run_.options.socketHandle = doorEnd;
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(run_.platform->sentToCaller(), " \u25A0 No BBS system detected, halting !\r\n");
  EXPECT_EQ(run_.platform->request().socketHandle, doorEnd);
  run_.Reset();

  // A RemoteAccess start that fails, with the socket in DOOR32.SYS.
  run_.options.charset.reset();
  run_.options.socketHandle = -1;
  run_.config = bbsfiles::ConfigRa{};
  run_.config->logPath = run_.LogPath();
  run_.config->version = 0x0100;
  run_.exitInfo = bbsfiles::ExitInfo{};
  run_.door32 = bbsfiles::Door32{};
  run_.door32->handle = doorEnd;
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(run_.platform->sentToCaller(), " \xFE Incompatible Remote Access version\r\n");
  EXPECT_EQ(run_.platform->request().socketHandle, doorEnd);
  EXPECT_EQ(waited_, 3'000'000);
  close(bbsEnd);
  close(doorEnd);
}

TEST_F(StartFailure, NoLineNoWait) {
  run_.settings.lineOpens = false;
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(run_.platform->sentToCaller(), "");
  EXPECT_EQ(waited_, 0);
}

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
