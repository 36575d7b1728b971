// Whole sessions against BBS files that cannot be written: a node directory that is read-only, a disk
// that is full, a log that takes no more lines. The door runs its session to the end all the same,
// with the exit code the session earned; EXITINFO.BBS stays as the BBS wrote it; what could not be done
// is recorded in the BBS's log when the log can be written. (The end-of-program handling itself is
// tested step by step in end_of_program_test.cc; these are the same faults met by a whole run.)
//
// Permissions do not bind root, so as root a read-only directory or log is tried in a child process
// that has become the user nobody; the full disk and the full log are a file size limit, which binds
// root too.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "support/as_ordinary_user.h"
#include "support/sim_door.h"

namespace {

using test::AsAnOrdinaryUser;

// A file size limit of `bytes` for the life of the object; writes past it fail with EFBIG.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &savedAction_);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    sigaction(SIGXFSZ, &savedAction_, nullptr);
  }

 private:
  rlimit saved_{};
  struct sigaction savedAction_ {};
};

// A session in which the sysop gives five minutes (so that EXITINFO.BBS has something to go back)
// and the caller leaves with Q.
class FaultBbsFiles : public testing::Test {
 protected:
  void SetUp() override {
    run_.log = test::LoginLog("Rir de Zezez", "020-1234567");
    run_.settings.withConsole = true;
    run_.script = [](kit::SimPlatform& p) {
      p.LocalTypesAt(p.AtSeconds(1.0), "\x1bu");  // Alt-U
      p.CallerSendsAt(p.AtSeconds(2.0), "q");
    };
    run_.WriteFiles();
    exitInfo_ = test::ReadFile(run_.ExitInfoPath());
    // Others (the user nobody) may read everything and write the log.
    chmod(run_.dir().path().c_str(), 0755);
    chmod(run_.LogPath().c_str(), 0666);
  }

  // Runs the session; the exit code, or 99 when the terminal was not restored.
  int Run() {
    const int code = run_.Run();
    return run_.platform->restored() ? code : 99;
  }

  std::string Log() const { return run_.Log(); }

  test::SimDoor run_{test::TempDir::Place::kMemory};
  std::string exitInfo_;
};

TEST_F(FaultBbsFiles, AReadOnlyNodeDirectoryKeepsExitInfoAndTheFailureIsLogged) {
  chmod(run_.Node().c_str(), 0555);
  EXPECT_EQ(AsAnOrdinaryUser([&] { return Run(); }), 4);
  chmod(run_.Node().c_str(), 0755);
  EXPECT_EQ(test::ReadFile(run_.ExitInfoPath()), exitInfo_);
  EXPECT_NE(Log().find(" BKZM EXITINFO.BBS not written back: cannot write " + run_.ExitInfoPath() +
                       ": cannot create a temporary file in "),
            std::string::npos)
      << Log();
}

TEST_F(FaultBbsFiles, AFullDiskKeepsExitInfoAndTheFailureIsLogged) {
  // The log (shorter than the limit) may grow; EXITINFO.BBS cannot be written whole.
  ASSERT_LT(run_.log->size() + 200, 1000u);
  int code = -1;
  {
    FileSizeLimit limit(1000);
    code = Run();
  }
  EXPECT_EQ(code, 4);
  EXPECT_EQ(test::ReadFile(run_.ExitInfoPath()), exitInfo_);
  EXPECT_NE(Log().find(" BKZM EXITINFO.BBS not written back: cannot write "), std::string::npos) << Log();
}

TEST_F(FaultBbsFiles, ALogThatTakesNoMoreLinesLeavesTheSessionAsItWas) {
  // A log that may be read but not written (permissions), or that is full (a size limit at its length):
  // the kit's records are lost, nothing else. The caller's line drops here, the record of that fails.
  run_.settings.failSendAfterBytes = 500;
  run_.dir().Write("RA.LOG", *run_.log + std::string(3000, '.') + "\r\n");
  const std::string log = Log();
  chmod(run_.LogPath().c_str(), 0444);
  EXPECT_EQ(AsAnOrdinaryUser([&] { return Run(); }), 0);
  EXPECT_EQ(Log(), log);
  {
    FileSizeLimit limit(log.size());
    EXPECT_EQ(Run(), 0);
  }
  EXPECT_EQ(Log(), log);
  // The session itself went as with a writable log: EXITINFO.BBS went back (the carrier dropped
  // before the sysop's key, so as it was).
  EXPECT_EQ(test::ReadFile(run_.ExitInfoPath()), exitInfo_);
  // A run-time error (bkzoemer.dat missing) ends the door with its number, log or no log.
  unlink((run_.ProgramDir() + "/bkzoemer.dat").c_str());
  run_.settings.failSendAfterBytes = -1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(AsAnOrdinaryUser([&] { return Run(); }), 103);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Runtime error 103 at Eof("), std::string::npos);
  EXPECT_EQ(Log(), log);
}

}  // namespace
