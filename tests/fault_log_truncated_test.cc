// The BBS's log cut short while the door reads it. The log is mapped into memory; a BBS that truncates
// or rotates it in place takes the pages under the door's feet, and a read of such a page raises
// SIGBUS, which would end the door. The scan instead takes the log as ending where it now ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "door/login_second.h"
#include "dos/file_view.h"
#include "kit/door/door.h"
#include "logsearch/login_seconds_matcher.h"
#include "state/program_state.h"
#include "support/program_test.h"
#include "support/ra_files.h"
#include "support/temp_dir.h"

namespace {

constexpr std::size_t kLogSize = 8 << 20;

// A log of `size` bytes: the caller's login at 14:05:11 near the start, lines of other callers, and a
// later login of the same caller at 14:05:59 at the end, which the scan meets first.
std::string LargeLog(std::size_t size) {
  std::string log = "+ 05 Mar 14:05:11 RIR DE ZEZEZ logged in\r\n";
  const std::string filler = "+ 04 Mar 23:59:58 Somebody Else (010-1111111) logged in, node 2\r\n";
  const std::string last = "+ 05 Mar 14:05:59 RIR DE ZEZEZ logged in\r\n";
  while (log.size() + filler.size() + last.size() <= size) log += filler;
  log += last;
  return log;
}

TEST(FaultLogTruncated, APageThatWentEndsTheLogThere) {
  test::TempDir dir;
  const std::string log = LargeLog(kLogSize);
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  struct Case {
    std::size_t cutTo;
    bool found;
    const char* seconds;
  } cases[] = {
      {log.size() - 1, true, "59"},  // the last line lost its line feed, the file no page
      {3000, true, "11"},            // only the first lines are left
      {40, true, "11"},              // the first line, up to "logged i"
      {20, false, ""},               // "+ 05 Mar 14:05:11 RI"
      {0, false, ""},                // nothing is left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cutTo);
    const std::string path = dir.Write("RA.LOG", log);
    dos::FileView view;
    ASSERT_EQ(view.Open(path), 0);
    ASSERT_EQ(view.bytes().size(), log.size());
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(c.cutTo)), 0);
    const MappedLogScan scan = FindLoginSecondsInMapping(view.bytes(), path, "RIR DE ZEZEZ", "14:05");
    const bool lastPageGone = (log.size() - 1) / page >= (c.cutTo + page - 1) / page;
    EXPECT_EQ(scan.cutShort, lastPageGone);
    EXPECT_EQ(scan.found, c.found);
    EXPECT_EQ(scan.seconds, c.seconds);
    EXPECT_EQ(scan.hasFirstLine, c.cutTo > 0);
  }
}

TEST(FaultLogTruncated, WithoutTheGuardTheSameReadEndsTheProcess) {
  // What the guard is for: the plain scan of the same cut mapping dies (by SIGBUS, or by the
  // sanitizer's report of it).
  test::TempDir dir;
  const std::string path = dir.Write("RA.LOG", LargeLog(kLogSize));
  dos::FileView view;
  ASSERT_EQ(view.Open(path), 0);
  ASSERT_EQ(truncate(path.c_str(), 3000), 0);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // The process that dies leaves nothing behind: its directory goes first (the mapping stays).
        unlink(path.c_str());
        rmdir(dir.path().c_str());
        bool found = false;
        FindLoginSeconds(view.bytes(), "RIR DE ZEZEZ", "14:05", found);
        std::exit(found ? 0 : 3);
      },
      [](int status) { return WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 1); }, "");
}

class FaultLogTruncatedScan : public test::ProgramTest {};

TEST_F(FaultLogTruncatedScan, TheDoorsScanSurvivesABbsThatKeepsCuttingItsLog) {
  // The whole scan of the door, again and again, while another thread cuts the log to nothing and
  // writes it back: every scan ends, finding the later login, the first one, or none. How many scans a
  // cut meets depends on the machine's load; that a cut page ends the log there, whenever it comes, is
  // FaultLogTruncated.APageThatWentEndsTheLogThere's to show.
  test::TempDir dir;
  const std::string log = LargeLog(kLogSize / 4);
  const std::string path = dir.Write("RA.LOG", log);
  test::Bytes record = test::ConfigRa{}.Build();
  test::PutPascal(record, 1410, path);
  std::copy(record.begin(), record.end(), CallContext.configRecord.begin());
  DoorLoginTime = "14:05";

  std::atomic<bool> stop{false};
  std::thread bbs([&] {
    while (!stop) {
      std::this_thread::sleep_for(std::chrono::microseconds(700));
      if (truncate(path.c_str(), 0) != 0) break;
      std::this_thread::sleep_for(std::chrono::microseconds(100));
      const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);  // the same file, written again
      if (fd < 0 || write(fd, log.data(), log.size()) != static_cast<ssize_t>(log.size())) break;
      close(fd);
    }
  });
  int scans = 0;
  int cutShort = 0;
  bool ended = true;
  for (; ended && scans < 1000; ++scans) {
    // The door's scan, and the same scan on a mapping of its own that tells when it was cut short.
    CallContext.userName = "Rir de Zezez";
    CallContext.loginSeconds.Clear();
    ended = test::ExitCodeOf(ScanLogForLoginSeconds) == std::nullopt;
    // A log written back only in part holds the first login but not the later one.
    if (!CallContext.loginSeconds.empty()) {
      EXPECT_TRUE(CallContext.loginSeconds == "59" || CallContext.loginSeconds == "11");
    }
    dos::FileView view;
    if (view.Open(path) != 0) continue;
    const MappedLogScan scan = FindLoginSecondsInMapping(view.bytes(), path, "RIR DE ZEZEZ", "14:05");
    if (scan.cutShort) ++cutShort;
    if (scan.found) {
      EXPECT_TRUE(scan.seconds == "59" || scan.seconds == "11");
    }
  }
  stop = true;
  bbs.join();
  EXPECT_TRUE(ended) << "scan " << scans << " ended the program";
  RecordProperty("scans_cut_short", cutShort);
}

}  // namespace
