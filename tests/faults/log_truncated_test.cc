// The BBS's log cut short while the door reads it, as a BBS does that truncates or rotates its log in
// place. Read with ordinary reads, a cut is only a read that gives fewer bytes than the log had; read in
// place (a large log, mapped), the pages that went read as zeros and the mapping tells where the log was
// cut. Either way the log then ends where it was cut, and the answer is that log's. The cuts are made
// from the search's own reads (a source that cuts the file before its Nth read), or before a mapped
// log is searched, so that each falls where it is meant to; a BBS that keeps cutting the log from
// another thread is the last case (its log is large enough to be mapped).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "door/login_second.h"
#include "kit/session/door.h"
#include "logsearch/log_search.h"
#include "logsearch/log_source.h"
#include "logsearch/login_seconds_matcher.h"
#include "state/program_state.h"
#include "support/program_test.h"
#include "support/ra_files.h"
#include "support/temp_dir.h"

namespace {

constexpr std::size_t kLogSize = 8 << 20;

// A log of `size` bytes: the caller's login at 14:05:11 near the start, lines of other callers, and a
// later login of the same caller at 14:05:59 at the end, which the search meets first.
std::string LargeLog(std::size_t size) {
  std::string log = "+ 05 Mar 14:05:11 RIR DE ZEZEZ logged in\r\n";
  const std::string filler = "+ 04 Mar 23:59:58 Somebody Else (010-1111111) logged in, node 2\r\n";
  const std::string last = "+ 05 Mar 14:05:59 RIR DE ZEZEZ logged in\r\n";
  while (log.size() + filler.size() + last.size() <= size) log += filler;
  log += last;
  return log;
}

// The log file, cut to `cutTo` bytes just before the search's read number `cutBefore` (from 1).
class CuttingSource : public logsearch::LogSource {
 public:
  CuttingSource(const std::string& path, int cutBefore, std::size_t cutTo)
      : path_(path), cutBefore_(cutBefore), cutTo_(cutTo) {
    EXPECT_EQ(file_.Open(path), 0);
  }
  std::uint64_t Size() const override { return file_.Size(); }
  long ReadAt(std::uint64_t offset, char* into, std::size_t count, int& error) override {
    if (++reads_ == cutBefore_) {
      std::error_code cutError;
      std::filesystem::resize_file(path_, cutTo_, cutError);
      EXPECT_FALSE(cutError) << cutError.message();
    }
    return file_.ReadAt(offset, into, count, error);
  }
  bool cut() const { return reads_ >= cutBefore_; }

 private:
  logsearch::FileLogSource file_;
  std::string path_;
  int cutBefore_;
  std::size_t cutTo_;
  int reads_ = 0;
};

struct Cut {
  std::size_t cutTo;
  bool found;
  const char* seconds;
};
std::vector<Cut> CutsOf(const std::string& log) {
  return {
      {log.size() - 1, true, "59"},  // the last line lost its line feed
      {3000, true, "11"},            // only the first lines are left
      {40, true, "11"},              // the first line, up to "logged i"
      {20, false, ""},               // "+ 05 Mar 14:05:11 RI"
      {0, false, ""},                // nothing is left
  };
}

TEST(FaultLogTruncated, ALogCutAfterItsEndWasReadEndsWhereItWasCut) {
  // The search has read the log's last block, with the later login in it, when the log is cut.
  test::TempDir dir;
  const std::string log = LargeLog(kLogSize);
  for (const Cut& c : CutsOf(log)) {
    SCOPED_TRACE(c.cutTo);
    const std::string path = dir.Write("RA.LOG", log);
    CuttingSource source(path, 2, c.cutTo);
    const logsearch::LoginSeconds got = logsearch::FindLoginSecondsIn(source, "Rir de Zezez", "14:05");
    EXPECT_TRUE(source.cut());
    EXPECT_EQ(got.error, 0);
    EXPECT_EQ(got.found, c.found);
    EXPECT_EQ(got.seconds, c.seconds);
    EXPECT_EQ(got.hasFirstLine, c.cutTo > 0);
  }
}

TEST(FaultLogTruncated, ACutBeforeAnyReadGivesTheAnswerOfTheLogAsCut) {
  test::TempDir dir;
  const std::string log = LargeLog(kLogSize);
  for (const Cut& c : CutsOf(log)) {
    SCOPED_TRACE(c.cutTo);
    CuttingSource source(dir.Write("RA.LOG", log), 1, c.cutTo);
    const logsearch::LoginSeconds got = logsearch::FindLoginSecondsIn(source, "Rir de Zezez", "14:05");
    EXPECT_EQ(got.found, c.found);
    EXPECT_EQ(got.seconds, c.seconds);
    EXPECT_EQ(got.hasFirstLine, c.cutTo > 0);
  }
}

TEST(FaultLogTruncated, ACutBeforeEveryReadInTurnGivesTheLogsAnswerBeforeOrAfterIt) {
  // In small blocks, so that the search makes many reads: whichever read the cut comes before, the
  // answer is that of the whole log or of the log as cut, the whole log's only when the search had
  // read all it needed before the cut came, and the cut one wherever it came before the search had
  // read the bytes below the later login.
  test::TempDir dir;
  const std::string log = LargeLog(1 << 20);
  constexpr std::size_t kBlock = 64 << 10;  // 16 blocks
  int answersOfTheWhole = 0;
  int answersOfTheCut = 0;
  for (int cutBefore = 1;; ++cutBefore) {
    SCOPED_TRACE(cutBefore);
    CuttingSource source(dir.Write("RA.LOG", log), cutBefore, 3000);
    const logsearch::LoginSeconds got =
        logsearch::FindLoginSecondsIn(source, "Rir de Zezez", "14:05", kBlock);
    EXPECT_EQ(got.error, 0);
    EXPECT_TRUE(got.found);
    EXPECT_TRUE(got.seconds == "11" || got.seconds == "59") << got.seconds;
    if (!source.cut()) {  // the search ended before the cut: it read the whole log
      EXPECT_EQ(got.seconds, "59");
      break;
    }
    ++(got.seconds == "59" ? answersOfTheWhole : answersOfTheCut);
  }
  EXPECT_GE(answersOfTheCut, 16);   // a cut before any of the reads up to the later login's end
  EXPECT_LE(answersOfTheWhole, 1);  // only a cut before the last read, of the first byte
}

TEST(FaultLogTruncated, ACutBelowTheBlocksReadEndsTheLogAndItsLastLineThere) {
  // The only login line stands in the third of 16 blocks and runs on to the log's end; the log is cut
  // right after "14:05:1" just before the search, coming down from the end, reads that block.
  test::TempDir dir;
  constexpr std::size_t kBlock = 64 << 10;
  std::string log;
  while (log.size() < 2 * kBlock + 1000) log += std::string(60, 'x') + "\r\n";
  const std::size_t cutTo = log.size() + 20;
  log += "RIR DE ZEZEZ 14:05:17";
  log.resize(16 * kBlock, 'x');
  const int blocksAbove = 13;
  CuttingSource source(dir.Write("RA.LOG", log), blocksAbove + 1, cutTo);
  const logsearch::LoginSeconds got = logsearch::FindLoginSecondsIn(source, "Rir de Zezez", "14:05", kBlock);
  EXPECT_TRUE(source.cut());
  EXPECT_TRUE(got.found);
  EXPECT_EQ(got.seconds, "1");
}

// A log read in place (mapped) that is cut before the search reads it: the pages that went read as
// zeros instead of ending the door with SIGBUS, and the answer is that of the log as cut.
TEST(FaultLogTruncated, AMappedLogCutUnderTheSearchGivesTheAnswerOfTheLogAsCut) {
  test::TempDir dir;
  const std::string log = LargeLog(kLogSize);
  for (const Cut& c : CutsOf(log)) {
    SCOPED_TRACE(c.cutTo);
    const std::string path = dir.Write("RA.LOG", log);
    logsearch::FileLogSource file;
    ASSERT_EQ(file.Open(path), 0);
    logsearch::MappedLogSource mapped;
    // Mappings are made where the system allows them; elsewhere the log is read.
    ASSERT_EQ(mapped.Map(file.file()), dos::kFilesCanBeMapped);
    if (!dos::kFilesCanBeMapped) return;
    std::error_code cutError;
    std::filesystem::resize_file(path, c.cutTo, cutError);
    ASSERT_FALSE(cutError) << cutError.message();
    const logsearch::LoginSeconds got = logsearch::FindLoginSecondsIn(mapped, "Rir de Zezez", "14:05");
    EXPECT_EQ(mapped.IntactSize(), c.cutTo);
    EXPECT_EQ(got.error, 0);
    EXPECT_EQ(got.found, c.found);
    EXPECT_EQ(got.seconds, c.seconds);
    EXPECT_EQ(got.hasFirstLine, c.cutTo > 0);
  }
}

class FaultLogTruncatedScan : public test::ProgramTest {};

TEST_F(FaultLogTruncatedScan, TheDoorsScanSurvivesABbsThatKeepsCuttingItsLog) {
  // The whole scan of the door, again and again, while another thread cuts the log to nothing and
  // writes it back: every scan ends, finding the later login, the first one, or none. Where each cut
  // falls depends on the machine's load; the cases above place them.
  test::TempDir dir;
  const std::string log = LargeLog(kLogSize / 4);
  const std::string path = dir.Write("RA.LOG", log);
  CallContext.logPath = path;
  DoorLoginTime = "14:05";

  std::atomic<bool> stop{false};
  std::thread bbs([&] {
    while (!stop) {
      std::this_thread::sleep_for(std::chrono::microseconds(700));
      std::error_code error;
      std::filesystem::resize_file(path, 0, error);
      if (error) break;
      std::this_thread::sleep_for(std::chrono::microseconds(100));
      std::fstream again(path,
                         std::ios::binary | std::ios::in | std::ios::out);  // the same file, written again
      if (!again.write(log.data(), static_cast<std::streamsize>(log.size()))) break;
    }
  });
  int scans = 0;
  bool ended = true;
  for (; ended && scans < 1000; ++scans) {
    // The door's scan, and the search on its own.
    CallContext.userName = "Rir de Zezez";
    CallContext.loginSeconds.Clear();
    ended = test::ExitCodeOf(ScanLogForLoginSeconds) == std::nullopt;
    // A log written back only in part holds the first login but not the later one.
    if (!CallContext.loginSeconds.empty()) {
      EXPECT_TRUE(CallContext.loginSeconds == "59" || CallContext.loginSeconds == "11");
    }
    const logsearch::LoginSeconds got = logsearch::FindLoginSeconds(path, "Rir de Zezez", "14:05");
    EXPECT_EQ(got.error, 0);
    if (got.found) {
      EXPECT_TRUE(got.seconds == "59" || got.seconds == "11") << got.seconds;
    }
  }
  stop = true;
  bbs.join();
  EXPECT_TRUE(ended) << "scan " << scans << " ended the program";
}

}  // namespace
