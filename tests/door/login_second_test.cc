// The login second of a session from drop files, from the BBS log the command line names: by the
// login-second rule where a DOOR.SYS gives the minute, the whole time from the last line with the
// caller's name and a time stamp where no file gives it (Envy). The log is read and never written; one
// that cannot be read leaves the session as it would be without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "logsearch/log_search.h"
#include "support/sim_door.h"
#include "support/temp_dir.h"

namespace {

TEST(FindLoginClock, TheLastLineWithTheNameAndATimeStampInItsFirstTwentyCharacters) {
  struct Case {
    const char* what;
    std::string log;
    bool found;
    std::string time, seconds;
  };
  const std::string envy =
      "2024-05-01 14:00:02 [811]  INFO: Jan Modaal logged in!\n"
      "2024-05-01 14:03:32 [812]  INFO: Rir de Zezez logged in!\n"
      "2024-05-01 14:04:10 [811]  INFO: Jan Modaal logged off\n";
  const Case cases[] = {
      {"Envy's log, other callers after", envy, true, "14:03", "32"},
      {"CR LF lines, any case", "+ 05 Mar 09:00:12 rir DE zezez\r\n", true, "09:00", "12"},
      {"the later of two lines", "09:00:12 Rir de Zezez\r\n10:11:12 Rir de Zezez\r\n", true, "10:11", "12"},
      {"the last stamp of a line", "09:00:12 10:11:13 Rir de Zezez\n", true, "10:11", "13"},
      {"a stamp from position 21 on", std::string(20, ' ') + "09:00:12 Rir de Zezez\n", false, "", ""},
      {"the name beyond character 75", "09:00:12" + std::string(70, ' ') + "Rir de Zezez\n", false, "", ""},
      {"no time of day", "29:00:12 Rir de Zezez\n09:61:00 Rir de Zezez\n", false, "", ""},
      {"after the end-of-file mark",
       "\x1a"
       "09:00:12 Rir de Zezez\n",
       false, "", ""},
      {"empty", "", false, "", ""},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const logsearch::LoginClock scan = logsearch::FindLoginClock(dir.Write("bbs.log", c.log), "Rir de Zezez");
    EXPECT_EQ(scan.error, 0);
    EXPECT_EQ(scan.found, c.found);
    EXPECT_EQ(scan.time, c.time);
    EXPECT_EQ(scan.seconds, c.seconds);
  }
  EXPECT_FALSE(logsearch::FindLoginClock(dir.Write("bbs.log", envy), "").found);
  EXPECT_EQ(logsearch::FindLoginClock(dir.File("missing.log"), "Rir de Zezez").error, 2);
}

class DropSessionLog : public testing::Test {
 protected:
  void SetUp() override {
    run_.config.reset();
    run_.exitInfo.reset();
    run_.dorinfo.reset();
    run_.script = [](kit::SimPlatform& p) { p.CallerSendsAt(p.AtSeconds(1.5), "q"); };
    run_.options.logPath = logPath_;
  }
  void TearDown() override { run_.Reset(); }

  // The start time the bill shows after a session with `doorSys` and the BBS's log `log`.
  std::string StartShown(const std::string& doorSys, const std::string& log) {
    run_.files = {{"DOOR.SYS", doorSys}};
    run_.WriteFiles();
    run_.dir().Write("bbs.log", log);
    std::filesystem::permissions(logPath_, std::filesystem::perms::owner_read |
                                               std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
    EXPECT_EQ(run_.Run(), 4);
    EXPECT_EQ(test::ReadFile(logPath_), log);  // read only
    const std::string text = test::ScreenText(20, 15, 9);
    const std::string start = text.substr(0, text.find_last_not_of(" \xDB") + 1);
    run_.Reset();
    // Writable again first: Windows removes no read-only file.
    std::filesystem::permissions(logPath_, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    std::filesystem::remove(logPath_);
    return start;
  }

  test::SimDoor run_{test::TempDir::Place::kMemory};
  std::string logPath_ = run_.dir().File("bbs.log");
};

std::string DoorSysWithLogin(const std::string& login) {
  std::string text;
  for (int n = 1; n <= 52; ++n)
    text += (n == 10 ? "Rir de Zezez" : n == 44 ? login : n == 45 ? "00:00" : "") + "\r\n";
  return text;
}

TEST_F(DropSessionLog, TheLogGivesTheSecondOfTheMinuteOrTheWholeLogin) {
  const std::string log =
      "+ 05 Mar 13:58:02 Jan Modaal logged in\r\n+ 05 Mar 14:03:32 Rir de Zezez logged in\r\n";
  EXPECT_EQ(StartShown(DoorSysWithLogin("14:03"), log), "14:03:32");            // the minute from DOOR.SYS
  EXPECT_EQ(StartShown(DoorSysWithLogin("14:02"), log), "14:02:");              // no line of that minute
  EXPECT_EQ(StartShown(DoorSysWithLogin("00:00"), log), "14:03:32");            // no login in the files
  EXPECT_EQ(StartShown(DoorSysWithLogin("00:00"), "nothing\r\n"), "14:05:37");  // the door's start

  run_.options.logPath = run_.dir().File("missing.log");  // a log that is not there is no failure
  run_.files = {{"DOOR.SYS", DoorSysWithLogin("14:03")}};
  run_.WriteFiles();
  EXPECT_EQ(run_.Run(), 4);
  EXPECT_EQ(test::ScreenText(20, 15, 6), "14:03:");
}

}  // namespace
