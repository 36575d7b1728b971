// A start that fails tells the caller why: the message goes down the caller's line in the caller's
// character set with CR LF, and the door waits three seconds, or until a key, the caller's hang-up or a
// signal, before it ends with exit code 1. Where no line can be had, or standard output reaches no one
// (a regular file), it ends at once. The wait is measured on the simulated clock here, and on a real pty
// under faketime in start_failure_posix_test.cc.
#include <gtest/gtest.h>

#include <string>

#include "support/loopback_tcp.h"
#include "support/sim_door.h"
#include "support/temp_dir.h"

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
      {"the BBS ends the door",
       [](kit::SimPlatform& p) { p.SignalAt(p.AtSeconds(2), kit::kTerminateSignal); }, 2'000'000},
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
  test::CloseSocket(bbsEnd);
  test::CloseSocket(doorEnd);
}

TEST_F(StartFailure, NoLineNoWait) {
  run_.settings.lineOpens = false;
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(run_.platform->sentToCaller(), "");
  EXPECT_EQ(waited_, 0);
}

}  // namespace
