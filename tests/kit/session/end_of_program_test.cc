// The end of the program: the BBS log records (format, one write each, never created), the run-time
// error recorded, EXITINFO.BBS written back whole and safely (every failing step leaves the original),
// and an end that is clean whatever went wrong, also when the session never started.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dos/run_time_error.h"
#include "kit/bbsfiles/bbs_log.h"
#include "kit/bbsfiles/exitinfo_writeback.h"
#include "kit/session/kit_internal.h"
#include "kit/session/kit_view.h"
#include "support/file_permissions.h"
#include "support/ra_files.h"
#include "support/sim_door.h"

namespace {

using kit::KitView;
using test::SimDoor;

// Directory iteration has no set order, so the names are sorted; the tests can then compare the
// whole list and notice a file too many as well as one missing.
std::vector<std::string> DirectoryEntries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A file with a byte pattern in every position, so that any byte lost or moved shows.
test::Bytes PatternedExitInfo(std::size_t size, std::uint16_t timeLimit) {
  test::Bytes bytes(size);
  // Byte 0 is 3, byte 1 is 10, byte 2 is 17. Since 7 is odd, the pattern runs through all 256
  // values before it repeats.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((i * 7 + 3) & 0xFF);
  // The time limit is the word at bytes 1293 and 1294, so a file needs at least 1295 bytes to hold
  // it; a shorter one keeps the pattern to its end.
  if (size >= 1295) test::PutWord(bytes, 1293, timeLimit);
  return bytes;
}

TEST(BbsLogTest, RecordIsOneRemoteAccessStyleLine) {
  dos::DateTime when;
  when.year = 1998;
  when.month = 3;
  when.day = 5;
  when.hour = 14;
  when.minute = 5;
  when.second = 7;
  EXPECT_EQ(
      kit::BbsLogRecord(kit::kLogError, when, "BKZM", "Runtime error 2 at X within door, back to the BBS."),
      "! 05 Mar 14:05:07 BKZM Runtime error 2 at X within door, back to the BBS.\r\n");
  // Minute and second stay 5 and 7 from above. Hour 0 must print as 00, and the CR and the LF in
  // the text each become a space, so that one record can never turn into two lines.
  when.month = 12;
  when.day = 28;
  when.hour = 0;
  EXPECT_EQ(kit::BbsLogRecord(kit::kLogInfo, when, "BKZM", "two\r\nlines"),
            "+ 28 Dec 00:05:07 BKZM two  lines\r\n");
}

TEST(BbsLogTest, RecordsOfSeveralWritersAtOnceNeverInterleave) {
  test::TempDir dir;
  // The log has to exist before the writers start, because appending does not create it.
  const std::string log = dir.Write("RA.LOG", "");
  constexpr int kWriters = 6;
  constexpr int kRecords = 400;
  const std::string padding(150, '.');  // long records make a split write likely to show
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    // The writer's number is captured by value since the loop variable moves on while the thread
    // runs; the rest can be captured by reference because the threads are joined before those
    // variables go away.
    writers.emplace_back([&, w] {
      for (int r = 0; r < kRecords; ++r) {
        kit::AppendLogRecord(
            log, "writer " + std::to_string(w) + " record " + std::to_string(r) + padding + "\r\n");
      }
    });
  }
  for (std::thread& t : writers) t.join();
  std::istringstream lines(test::ReadFile(log));
  // std::getline takes off the LF but leaves the CR, so the pattern must end in one.
  const std::regex whole("writer [0-9] record [0-9]+\\.{150}\r");
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count)
    ASSERT_TRUE(std::regex_match(line, whole)) << line;
  // The loop above shows that each line is whole; only the count, 6 * 400 = 2400, shows that no
  // record was lost.
  EXPECT_EQ(count, kWriters * kRecords);
}

TEST(BbsLogTest, ALogThatIsNotThereIsNotCreated) {
  test::TempDir dir;
  EXPECT_FALSE(kit::AppendLogRecord(dir.File("RA.LOG"), "x\r\n"));
  EXPECT_FALSE(std::filesystem::exists(dir.File("RA.LOG")));
  EXPECT_FALSE(kit::AppendLogRecord(dir.File("no/such/dir/RA.LOG"), "x\r\n"));
  EXPECT_FALSE(kit::AppendLogRecord("", "x\r\n"));
}

TEST(EndOfProgramTest, RunTimeErrorIsLoggedAndWrittenToStandardError) {
  SimDoor s;
  ASSERT_EQ(s.WriteAndStart(), std::nullopt);
  // The -1 stands for a call that returned without ending the program, which the next check then
  // reports.
  const int code =
      test::ExitCodeOf([] { dos::FileRunTimeError(103, "Eof", "/srv/bbs/config.ra"); }).value_or(-1);
  EXPECT_EQ(code, 103);
  // The capture starts after the error was raised, so the text checked below is what EndOfProgram
  // itself writes.
  testing::internal::CaptureStderr();
  EXPECT_EQ(kit::EndOfProgram(code), 103);
  const std::string message = "Runtime error 103 at Eof(/srv/bbs/config.ra) within door, back to the BBS.";
  // The whole text for the sysop's logs; standard error, which a BBS may show the caller, names the
  // file alone.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "bkzoemer: Runtime error 103 at Eof(config.ra) within door, back to the BBS.\n");
  EXPECT_EQ(s.platform->systemLog(), std::vector<std::string>{message});
  EXPECT_EQ(s.platform->systemLogIdentity(), "bkzoemer");
  EXPECT_EQ(s.Log(), "! 05 Mar 14:05:37 BKZM " + message + "\r\n");
  // The caller is shown the number without the place, whose host path may be of any length.
  EXPECT_EQ(kit::KitView().notice, "Runtime error 103, back to the BBS.");
  EXPECT_TRUE(s.platform->restored());
  // Once only: a second call adds nothing.
  EXPECT_EQ(kit::EndOfProgram(code), 103);
  EXPECT_EQ(s.Log(), "! 05 Mar 14:05:37 BKZM " + message + "\r\n");
}

TEST(EndOfProgramTest, AnOrdinaryEndLogsNothing) {
  SimDoor s;
  ASSERT_EQ(s.WriteAndStart(), std::nullopt);
  testing::internal::CaptureStderr();
  // The code is not zero, yet no run-time error was recorded: the logging goes by the recorded
  // error and not by the exit code.
  EXPECT_EQ(kit::EndOfProgram(4), 4);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(s.Log(), "");
  EXPECT_TRUE(s.platform->restored());
}

TEST(EndOfProgramTest, ExitInfoGoesBackWholeWithTheSysopsMinutes) {
  struct Case {
    std::size_t size;
    int sysopSteps;  // +1 is Alt-U, -1 Alt-D
    std::uint16_t timeLimitBack;
  };
  // Each step is five minutes on the 60 in the file: two up give 70, one down gives 55. The
  // 5000-byte file shows that bytes after the usual length come back too.
  const Case cases[] = {
      {2363, 0, 60}, {2363, 2, 70}, {2363, -1, 55},
      {5000, 1, 65}, {1294, 3, 0},  // too short to hold the whole word: nothing is the kit's
      {100, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " bytes, " << c.sysopSteps);
    SimDoor s;
    const test::Bytes original = PatternedExitInfo(c.size, 60);
    s.PutFile("EXITINFO.BBS", original);
    s.WriteFiles();
    const std::string path = s.ExitInfoPath();
    const unsigned kept = test::MarkPermissions(path, 0640);
    ASSERT_EQ(s.Start(), std::nullopt);
    // The size of the step count says how often the key is pressed, its sign which key.
    for (int i = 0; i < std::abs(c.sysopSteps); ++i) {
      kit::HandleSysopKey(kit::ExtendedKey(c.sysopSteps > 0 ? kit::kScanAltU : kit::kScanAltD));
    }
    EXPECT_EQ(kit::EndOfProgram(0), 0);
    const std::string back = test::ReadFile(path);
    ASSERT_EQ(back.size(), c.size);
    for (std::size_t i = 0; i < c.size; ++i) {
      // The two bytes of the time limit may change and are compared as a word below; in a file too
      // short for the word, every byte must match.
      if (c.size >= 1295 && (i == 1293 || i == 1294)) continue;
      ASSERT_EQ(static_cast<std::uint8_t>(back[i]), original[i]) << "byte " << i;
    }
    if (c.size >= 1295) {
      // The word is stored low byte first, so 70 comes back as the bytes 70 and 0.
      EXPECT_EQ(static_cast<std::uint8_t>(back[1293]) | (static_cast<std::uint8_t>(back[1294]) << 8),
                c.timeLimitBack);
    }
    EXPECT_EQ(test::PermissionsOf(path), kept);
    EXPECT_EQ(DirectoryEntries(s.Node()),
              (std::vector<std::string>{"CONFIG.RA", "DORINFO1.DEF", "EXITINFO.BBS"}));
  }
}

TEST(ExitInfoWriteBackTest, EveryFailingStepLeavesTheOriginalAndNoTemporaryFile) {
  test::TempDir dir;
  const test::Bytes original = PatternedExitInfo(2363, 60);
  const std::string path = dir.Write("EXITINFO.BBS", original);
  const unsigned kept = test::MarkPermissions(path, 0604);
  const test::Bytes replacement = kit::ExitInfoForBbs(original, 5);
  int failures = 0;
  // Each round lets one more step succeed before the fault, until a round has no step left to
  // fail. The rounds can share one directory because a failed round must leave the original in
  // place for the next.
  for (int failAt = 0;; ++failAt) {
    SCOPED_TRACE(failAt);
    // The countdown is made anew each round, as a used one would no longer stand at failAt.
    kit::IoFaultCountdown faults{failAt};
    std::string error;
    const bool ok = kit::ReplaceFileAtomically(path, replacement, error, &faults);
    EXPECT_EQ(DirectoryEntries(dir.path()), std::vector<std::string>{"EXITINFO.BBS"});
    if (ok) {
      EXPECT_EQ(test::ReadFile(path), std::string(replacement.begin(), replacement.end()));
      EXPECT_EQ(test::PermissionsOf(path), kept);
      break;
    }
    ++failures;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(test::ReadFile(path), std::string(original.begin(), original.end()));
    // Stops the loop if the replacement never succeeds, which would otherwise run forever.
    ASSERT_LT(failAt, 20);
  }
  // Rounds 0 to 6 fail and round 7 succeeds. A step added to or taken from the replacement changes
  // this number.
  EXPECT_EQ(failures, 7);  // stat, create, permissions, write, flush, close, rename
}

TEST(ExitInfoWriteBackTest, TemporaryFilesOfAKilledWriteBackAreRemoved) {
  test::TempDir dir;
  const test::Bytes original = PatternedExitInfo(2363, 60);
  const std::string path = dir.Write("EXITINFO.BBS", original);
  dir.Write("EXITINFO.BBS.bkzm-a1B2c3", "half");  // left by a door killed before its rename
  dir.Write("EXITINFO.BBS.bkzm-keep", "other");   // not one of ours: another length
  dir.Write("DORINFO1.DEF.bkzm-a1B2c3", "other");
  std::string error;
  // The next replacement does the clearing up. It removes only names made of the target's own
  // name, the marker and six characters: "keep" has four, and the DORINFO1.DEF file belongs to
  // another target.
  ASSERT_TRUE(kit::ReplaceFileAtomically(path, kit::ExitInfoForBbs(original, 0), error)) << error;
  EXPECT_EQ(DirectoryEntries(dir.path()),
            (std::vector<std::string>{"DORINFO1.DEF.bkzm-a1B2c3", "EXITINFO.BBS", "EXITINFO.BBS.bkzm-keep"}));
}

TEST(EndOfProgramTest, AnUnwritableLogStillEndsCleanly) {
  SimDoor s;
  // The path must be set before WriteAndStart, which writes the configuration the session reads.
  s.config->logPath = s.dir().File("no/such/dir/RA.LOG");
  ASSERT_EQ(s.WriteAndStart(), std::nullopt);
  kit::HandleSysopKey(kit::ExtendedKey(kit::kScanAltU));
  const int code = test::ExitCodeOf([] { dos::RunTimeError(2, "Reset(bkzoemer.ctl)"); }).value_or(-1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(kit::EndOfProgram(code), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Runtime error 2 at"), std::string::npos);
  EXPECT_TRUE(s.platform->restored());
  // Alt-U added five minutes. Byte 1293 is the low byte of the time limit, enough to check a value
  // below 256.
  const std::string back = test::ReadFile(s.NodeFile("EXITINFO.BBS"));
  EXPECT_EQ(static_cast<std::uint8_t>(back[1293]), 65);  // written back all the same
  EXPECT_FALSE(std::filesystem::exists(s.dir().File("no")));
}

TEST(EndOfProgramTest, SafeWhenTheSessionNeverStarted) {
  SimDoor s;  // no files at all: DoorStart fails at once
  testing::internal::CaptureStderr();
  const int code = s.Start().value_or(-1);
  // Ends the capture and drops the text of the failed start; googletest allows only one capture of
  // standard error at a time.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_EQ(kit::EndOfProgram(code), 1);
  EXPECT_TRUE(s.platform->restored());
  EXPECT_TRUE(DirectoryEntries(s.Node()).empty());  // no EXITINFO.BBS made up

  kit::ResetKit();  // and with no platform at all
  EXPECT_EQ(kit::EndOfProgram(0), 0);
}

TEST(EndOfProgramTest, EndSessionShowsTheMessageLogsItAndHangsUpWhenAsked) {
  for (bool drop : {false, true}) {
    SCOPED_TRACE(drop);
    SimDoor s;
    ASSERT_EQ(s.WriteAndStart(), std::nullopt);
    // EndSession logs the message itself, as EndOfProgram is not called here. The record is marked
    // + as information, where a run-time error gets an exclamation mark.
    EXPECT_EQ(test::ExitCodeOf([&] { kit::EndSession("Carrier lost.", 0, drop); }), 0);
    EXPECT_EQ(KitView().notice, "Carrier lost.");
    EXPECT_EQ(s.platform->hungUp(), drop);
    EXPECT_EQ(s.Log(), "+ 05 Mar 14:05:37 BKZM Carrier lost.\r\n");
  }
}

}  // namespace
