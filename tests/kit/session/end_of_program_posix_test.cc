// The end of the program on POSIX when EXITINFO.BBS cannot be written back: a node directory that the
// door may not write, a full disk (a file size limit).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/session/kit_internal.h"
#include "kit/session/kit_view.h"
#include "support/ra_files.h"
#include "support/sim_door.h"

namespace {

using test::SimDoor;

std::vector<std::string> DirectoryEntries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The write-back cannot be done: the original stays as it was and the failure is in the BBS's log.
void ExpectWriteBackFailureLogged(SimDoor& s, const std::string& path, const std::string& before) {
  EXPECT_EQ(test::ReadFile(path), before);
  EXPECT_NE(s.Log().find("! 05 Mar 14:05:37 BKZM EXITINFO.BBS not written back: "), std::string::npos)
      << s.Log();
  EXPECT_TRUE(s.platform->restored());
}

TEST(EndOfProgramTest, ReadOnlyNodeDirectoryLeavesTheOriginalAndLogs) {
  // As root, FaultBbsFiles.AReadOnlyNodeDirectoryKeepsExitInfoAndTheFailureIsLogged runs the same
  // fault as the user nobody.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  SimDoor s;
  s.WriteFiles();
  const std::string path = s.NodeFile("EXITINFO.BBS");
  const std::string before = test::ReadFile(path);
  ASSERT_EQ(s.Start(), std::nullopt);
  kit::HandleSysopKey(kit::ExtendedKey(kit::kScanAltU));
  chmod(s.Node().c_str(), 0555);
  EXPECT_EQ(kit::EndOfProgram(0), 0);
  chmod(s.Node().c_str(), 0755);
  ExpectWriteBackFailureLogged(s, path, before);
}

TEST(EndOfProgramTest, FullDiskLeavesTheOriginalAndLogs) {
  // A file size limit smaller than EXITINFO.BBS fails its write as a full disk would, for root too.
  SimDoor s;
  s.WriteFiles();
  const std::string path = s.NodeFile("EXITINFO.BBS");
  const std::string before = test::ReadFile(path);
  ASSERT_EQ(s.Start(), std::nullopt);
  kit::HandleSysopKey(kit::ExtendedKey(kit::kScanAltU));
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  struct sigaction oldAction {
  }, ignore{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &oldAction);
  rlimit small = saved;
  small.rlim_cur = 1000;
  setrlimit(RLIMIT_FSIZE, &small);
  const int code = kit::EndOfProgram(0);
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &oldAction, nullptr);
  EXPECT_EQ(code, 0);
  ExpectWriteBackFailureLogged(s, path, before);
  EXPECT_EQ(DirectoryEntries(s.Node()),
            (std::vector<std::string>{"CONFIG.RA", "DORINFO1.DEF", "EXITINFO.BBS"}));
}

}  // namespace
