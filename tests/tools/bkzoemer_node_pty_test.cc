// bkzoemer-node run as a sysop runs it: the files it writes hold, at their RemoteAccess offsets, the
// caller that was asked for, logged in at the machine's local time (moved with faketime); and the door,
// run on such a node as a remote ANSI caller in a pty, shows that caller and the login second.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "logsearch/log_search.h"
#include "support/pty_runner.h"
#include "support/target_emulator.h"
#include "support/temp_dir.h"
#include "support/terminal_decoder.h"
#include "support/tool_process.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Runs bkzoemer-node under a shifted clock and reads the files it wrote back as raw bytes and
// lines, through small readers for length-prefixed strings, little-endian numbers and CR LF text.
// A table of callers gives the options and the values expected in EXITINFO.BBS, DORINFO1.DEF and
// RA.LOG, which must agree with each other. The last test hands such a node to the real door in a
// pty and looks for the caller on its screen. Tests that need the shifted clock are skipped where
// this program is missing.
constexpr char kFaketime[] = "/usr/bin/faketime";

// The byte at the offset is the length and the text follows it: a 4 at offset 241 gives the four
// characters from 242 on. The cast keeps lengths above 127 from turning negative.
std::string PascalAt(const std::string& record, std::size_t offset) {
  return record.substr(offset + 1, static_cast<unsigned char>(record.at(offset)));
}
// Low byte first: the bytes 00 96 (hex) give 0x9600, which is 38400.
unsigned WordAt(const std::string& record, std::size_t offset) {
  return static_cast<unsigned char>(record.at(offset)) | static_cast<unsigned char>(record.at(offset + 1))
                                                             << 8;
}
std::int32_t Int32At(const std::string& record, std::size_t offset) {
  std::uint32_t value = 0;
  // Starts at the highest byte, the last one in the file, and shifts it up: 0C 00 00 00 stays 0
  // for three steps and ends as 12. The work is done unsigned, so that a set top bit causes no
  // trouble while shifting.
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(record.at(offset + i));
  return static_cast<std::int32_t>(value);
}

// Splits at CR LF only. A lone LF stays inside its line, and an unfinished last line gets a mark,
// so "a\r\nb" gives "a" and "b<no CR LF>"; comparing lines thus checks the line ends as well.
std::vector<std::string> DosLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A text that ends in CR LF leaves the loop here, without an extra empty line.
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start) + "<no CR LF>");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Runs bkzoemer-node with the machine's clock set to `fakeNow` (local time, "1998-03-05 14:05:37").
test::ProcessResult RunNodeAt(const std::string& fakeNow, std::vector<std::string> arguments) {
  // The tool's path goes in front of its arguments first; only then is the whole command put under
  // faketime.
  arguments.insert(arguments.begin(), test::BuildFile("bkzoemer-node"));
  arguments = test::Under({kFaketime, "-f", fakeNow}, arguments);
  test::ProcessOptions options;
  // libfaketime is preloaded; a sanitizer build must not insist on coming first.
  options.environment = {"TZ=UTC", "ASAN_OPTIONS=verify_asan_link_order=0"};
  return test::RunProcess(arguments, options);
}

bool HaveFaketime() {
  return access(kFaketime, X_OK) == 0;
}

// The order of the fields matters: the last case fills them by position, and the named
// initialisers of the others must follow it too.
struct ExitInfoFields {
  std::string name, location, phone;
  unsigned lineSpeed, attribute, attribute2, doesAvatar, security;
  std::int32_t timesCalled;
  std::string loginTime, loginDate;
  unsigned minutes;
};
// All text, as these are lines of DORINFO1.DEF and are compared literally, speed and graphics
// included.
struct DorinfoFields {
  std::string comPort, baud, graphics, firstName, lastName;
};
struct NodeCase {
  const char* what;
  std::string fakeNow;
  std::vector<std::string> options;
  ExitInfoFields exitInfo;
  DorinfoFields dorinfo;
  std::string logStamp;  // "05 Mar 14:03:32"
};

TEST(SampleNode, TheFilesHoldTheCallerThatWasAskedFor) {
  if (!HaveFaketime()) GTEST_SKIP() << "faketime is not installed";
  // The first row asks for values unlike the defaults, which the other rows show: 12 calls against
  // 7, 33 minutes against 60, security 50 against 20. Its login is 14:05:37 less 125 seconds, so
  // 14:03:32. In the second, 00:01:00 less 120 seconds is 23:59:00 on the day before, so the date
  // must move as well. The attribute is 0x0E for the ANSI callers and 0x06 for the others; AVATAR
  // shows in the two fields after it.
  const NodeCase cases[] = {
      {"remote AVATAR caller, logged in two minutes ago",
       "1998-03-05 14:05:37",
       {"--remote", "--avatar", "--name", "Jan de Vries", "--location", "Utrecht", "--phone", "030-2345678",
        "--times-called", "12", "--minutes", "33", "--security", "50", "--login-ago", "125"},
       {.name = "Jan de Vries",
        .location = "Utrecht",
        .phone = "030-2345678",
        .lineSpeed = 38400,
        .attribute = 0x06,
        .attribute2 = 0x02,
        .doesAvatar = 1,
        .security = 50,
        .timesCalled = 12,
        .loginTime = "14:03",
        .loginDate = "03-05-98",
        .minutes = 33},
       {.comPort = "COM1",
        .baud = "38400 BAUD,N,8,1",
        .graphics = "1",
        .firstName = "Jan",
        .lastName = "de Vries"},
       "05 Mar 14:03:32"},
      {"local plain caller who logged in before midnight",
       "1998-03-06 00:01:00",
       {"--local", "--plain", "--login-ago", "120"},
       {.name = "Rir de Zezez",
        .location = "Amsterdam",
        .phone = "020-1234567",
        .lineSpeed = 0,
        .attribute = 0x06,
        .attribute2 = 0x00,
        .doesAvatar = 0,
        .security = 20,
        .timesCalled = 7,
        .loginTime = "23:59",
        .loginDate = "03-05-98",
        .minutes = 60},
       {.comPort = "COM0",
        .baud = "0 BAUD,N,8,1",
        .graphics = "0",
        .firstName = "Rir",
        .lastName = "de Zezez"},
       "05 Mar 23:59:00"},
      {"remote ANSI caller with the default options",
       "1998-12-28 09:10:11",
       {"--remote", "--name=Piet"},
       {.name = "Piet",
        .location = "Amsterdam",
        .phone = "020-1234567",
        .lineSpeed = 38400,
        .attribute = 0x0E,
        .attribute2 = 0x00,
        .doesAvatar = 0,
        .security = 20,
        .timesCalled = 7,
        .loginTime = "09:10",
        .loginDate = "12-28-98",
        .minutes = 60},
       {.comPort = "COM1", .baud = "38400 BAUD,N,8,1", .graphics = "1", .firstName = "Piet", .lastName = ""},
       "28 Dec 09:10:11"},
      {"remote ANSI caller on a clock past 2038 (a 32-bit time_t ends in January 2038)",
       "2040-02-29 12:00:00",
       {"--remote", "--login-ago", "60"},
       {"Rir de Zezez", "Amsterdam", "020-1234567", 38400, 0x0E, 0x00, 0, 20, 7, "11:59", "02-29-40", 60},
       {"COM1", "38400 BAUD,N,8,1", "1", "Rir", "de Zezez"},
       "29 Feb 11:59:00"},
  };
  for (const NodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ExitInfoFields& e = c.exitInfo;
    const DorinfoFields& d = c.dorinfo;
    test::TempDir dir;
    const std::string node = dir.File("node");
    std::vector<std::string> arguments = c.options;
    // The node directory comes first, before the options of the case.
    arguments.insert(arguments.begin(), node);
    const test::ProcessResult run = RunNodeAt(c.fakeNow, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("cd " + node + " && RA=" + node + " "));

    const std::string exitInfo = test::ReadFile(node + "/EXITINFO.BBS");
    // Stops here on a wrong size, since the plain indexes below do not check their range.
    ASSERT_EQ(exitInfo.size(), 2363u);
    EXPECT_EQ(WordAt(exitInfo, 0), e.lineSpeed);
    EXPECT_EQ(PascalAt(exitInfo, 241), e.name);
    EXPECT_EQ(PascalAt(exitInfo, 277), e.location);
    EXPECT_EQ(PascalAt(exitInfo, 628), e.phone);
    // Through unsigned char, so that a byte of 0x80 or more would not turn into a negative number
    // before the comparison.
    EXPECT_EQ(static_cast<unsigned char>(exitInfo[675]), e.attribute);
    EXPECT_EQ(static_cast<unsigned char>(exitInfo[676]), e.attribute2);
    EXPECT_EQ(static_cast<unsigned char>(exitInfo[2275]), e.doesAvatar);
    EXPECT_EQ(WordAt(exitInfo, 691), e.security);
    EXPECT_EQ(Int32At(exitInfo, 697), e.timesCalled);
    // Hours and minutes only: one length byte and five characters, which end where the date begins
    // at 1284. The login second is therefore looked for in the log further on.
    EXPECT_EQ(PascalAt(exitInfo, 1278), e.loginTime);
    EXPECT_EQ(PascalAt(exitInfo, 1284), e.loginDate);
    EXPECT_EQ(WordAt(exitInfo, 1293), e.minutes);

    const std::string config = test::ReadFile(node + "/CONFIG.RA");
    ASSERT_EQ(config.size(), 6331u);
    EXPECT_EQ(WordAt(config, 0), 0x0262u);
    EXPECT_EQ(PascalAt(config, 1258), "De Zoemer BBS");
    EXPECT_EQ(PascalAt(config, 1410), node + "/RA.LOG");

    const std::vector<std::string> dorinfo = DosLines(test::ReadFile(node + "/DORINFO1.DEF"));
    // Also guards the lookups by line number that follow.
    ASSERT_EQ(dorinfo.size(), 13u);
    EXPECT_EQ(dorinfo[0], "De Zoemer BBS");
    EXPECT_EQ(dorinfo[3], d.comPort);
    EXPECT_EQ(dorinfo[4], d.baud);
    EXPECT_EQ(dorinfo[6], d.firstName);
    // The first word is the first name and all the rest the last name: "de Vries" stays together,
    // and a caller named only Piet has an empty line here.
    EXPECT_EQ(dorinfo[7], d.lastName);
    EXPECT_EQ(dorinfo[8], e.location);
    EXPECT_EQ(dorinfo[9], d.graphics);
    EXPECT_EQ(dorinfo[10], std::to_string(e.security));
    EXPECT_EQ(dorinfo[11], std::to_string(e.minutes));
    EXPECT_EQ(dorinfo[12], "-1");

    // The log: CR LF lines, the last the caller's login with the time at position 10, and the door's
    // own scan finds the login second in it.
    const std::string log = test::ReadFile(node + "/RA.LOG");
    const std::vector<std::string> lines = DosLines(log);
    ASSERT_GE(lines.size(), 3u);
    // An exact match also shows that the log ends in CR LF, or DosLines would have added its mark.
    EXPECT_EQ(lines.back(),
              "+ " + c.logStamp + " RA   " + e.name + " (" + e.location + ") logged in, node 1");
    for (const std::string& line : lines) EXPECT_THAT(line, Not(HasSubstr("\n")));
    // The search gets the name and the minute just checked in EXITINFO.BBS, so this also shows
    // that the two files fit together.
    const logsearch::LoginSeconds found = logsearch::FindLoginSeconds(node + "/RA.LOG", e.name, e.loginTime);
    EXPECT_TRUE(found.found);
    // In "05 Mar 14:03:32" the seconds start at index 13, which gives "32".
    EXPECT_EQ(found.seconds, c.logStamp.substr(13, 2));
  }
}

// The directory's name alone is 60 characters, so the full log path is too long wherever the
// temporary directory lies. The tool must warn, still succeed, and store the short name.
TEST(SampleNode, ALogPathTooLongForConfigRaIsGivenRelativeToTheNode) {
  if (!HaveFaketime()) GTEST_SKIP() << "faketime is not installed";
  test::TempDir dir;
  const std::string node = dir.File(std::string(60, 'n'));
  const test::ProcessResult run = RunNodeAt("1998-03-05 14:05:37", {node});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("longer than the 60 characters CONFIG.RA holds"));
  EXPECT_EQ(PascalAt(test::ReadFile(node + "/CONFIG.RA"), 1410), "RA.LOG");
}

// Gives the time in this process's own zone. The buffer holds 63 characters and the end mark; the
// longest format used here makes 19.
std::string LocalClockText(std::time_t t, const char* format) {
  std::tm local{};
  localtime_r(&t, &local);
  char text[64];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

TEST(SampleNode, TheDoorRunsOnAGeneratedNodeAndShowsTheCallerAndTheLoginSecond) {
  if (!HaveFaketime()) GTEST_SKIP() << "faketime is not installed";
  // The caller logged in three hours and a few seconds before the real time, so that the login time on
  // the bill cannot be mistaken for the time of day.
  const std::time_t login = std::time(nullptr) - 3 * 3600 - 17;
  test::TempDir dir;
  const std::string node = dir.File("node");
  // Only the tool that writes the node gets the shifted clock. The door started below does not, so
  // its time of day and the login time differ.
  const std::vector<std::string> arguments =
      test::Under({kFaketime, "-f", LocalClockText(login, "%Y-%m-%d %H:%M:%S")},
                  {test::BuildFile("bkzoemer-node"), node, "--remote", "--ansi", "--name", "Rir de Zezez"});
  test::ProcessOptions options;
  options.environment = {"ASAN_OPTIONS=verify_asan_link_order=0"};
  const test::ProcessResult made = test::RunProcess(arguments, options);
  ASSERT_EQ(made.exitCode, 0) << made.err;

  test::PtyProgram program = test::DoorInNode(test::BuildFile("bkzoemer"), node);
  program.setEnv.emplace_back("TERM", "ansi");
  test::PtyRunner door(program);
  ASSERT_TRUE(door.started());
  door.ReadUntil("", 1500);
  // The bytes are played onto a screen before the search, because colour and cursor codes may
  // stand between the letters of a name.
  test::TerminalDecoder screen(kit::TerminalType::kAnsi, kit::Charset::kCp437);
  screen.Feed(door.output());
  const std::string text = screen.ScreenText();
  EXPECT_THAT(text, HasSubstr("Rir de Zezez"));
  // With a real time of 15:00:20 the login is 12:00:03. EXITINFO.BBS holds just the 12:00, so the
  // seconds on the screen must come from elsewhere in the node.
  EXPECT_THAT(text, HasSubstr(LocalClockText(login, "%H:%M:%S")));

  door.Send("Q");
  // Leaving with Q is expected to give exit code 4, not 0. The screen text in the message was
  // taken before the key was sent.
  EXPECT_EQ(door.WaitExit(4000), 4) << "the screen was:\n" << text;
}

}  // namespace
