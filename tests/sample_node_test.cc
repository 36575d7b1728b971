// bkzoemer-node run as a sysop runs it: the files it writes hold, at their RemoteAccess offsets, the
// caller that was asked for, logged in at the machine's local time (moved with faketime); and the door,
// run on such a node as a remote ANSI caller in a pty, shows that caller and the login second.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "door/log_scan.h"
#include "support/temp_dir.h"
#include "support/tool_process.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

constexpr char kFaketime[] = "/usr/bin/faketime";

std::string PascalAt(const std::string& record, std::size_t offset) {
  return record.substr(offset + 1, static_cast<unsigned char>(record.at(offset)));
}
unsigned WordAt(const std::string& record, std::size_t offset) {
  return static_cast<unsigned char>(record.at(offset)) | static_cast<unsigned char>(record.at(offset + 1))
                                                             << 8;
}
std::int32_t Int32At(const std::string& record, std::size_t offset) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(record.at(offset + i));
  return static_cast<std::int32_t>(value);
}

std::vector<std::string> DosLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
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

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Runs bkzoemer-node with the machine's clock set to `fakeNow` (local time, "1998-03-05 14:05:37").
test::ProcessResult RunNodeAt(const std::string& fakeNow, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {kFaketime, "-f", fakeNow, test::BuildFile("bkzoemer-node")});
  test::ProcessOptions options;
  // libfaketime is preloaded; a sanitizer build must not insist on coming first.
  options.environment = {"TZ=UTC", "ASAN_OPTIONS=verify_asan_link_order=0"};
  return test::RunProcess(arguments, options);
}

bool HaveFaketime() {
  return access(kFaketime, X_OK) == 0;
}

struct ExitInfoFields {
  std::string name, location, phone;
  unsigned lineSpeed, attribute, attribute2, doesAvatar, security;
  std::int32_t timesCalled;
  std::string loginTime, loginDate;
  unsigned minutes;
};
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
  const NodeCase cases[] = {
      {"remote AVATAR caller, logged in two minutes ago",
       "1998-03-05 14:05:37",
       {"--remote", "--avatar", "--name", "Jan de Vries", "--location", "Utrecht", "--phone", "030-2345678",
        "--times-called", "12", "--minutes", "33", "--security", "50", "--login-ago", "125"},
       {"Jan de Vries", "Utrecht", "030-2345678", 38400, 0x06, 0x02, 1, 50, 12, "14:03", "03-05-98", 33},
       {"COM1", "38400 BAUD,N,8,1", "1", "Jan", "de Vries"},
       "05 Mar 14:03:32"},
      {"local plain caller who logged in before midnight",
       "1998-03-06 00:01:00",
       {"--local", "--plain", "--login-ago", "120"},
       {"Rir de Zezez", "Amsterdam", "020-1234567", 0, 0x06, 0x00, 0, 20, 7, "23:59", "03-05-98", 60},
       {"COM0", "0 BAUD,N,8,1", "0", "Rir", "de Zezez"},
       "05 Mar 23:59:00"},
      {"remote ANSI caller with the default options",
       "1998-12-28 09:10:11",
       {"--remote", "--name=Piet"},
       {"Piet", "Amsterdam", "020-1234567", 38400, 0x0E, 0x00, 0, 20, 7, "09:10", "12-28-98", 60},
       {"COM1", "38400 BAUD,N,8,1", "1", "Piet", ""},
       "28 Dec 09:10:11"},
  };
  for (const NodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ExitInfoFields& e = c.exitInfo;
    const DorinfoFields& d = c.dorinfo;
    test::TempDir dir;
    const std::string node = dir.File("node");
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.begin(), node);
    const test::ProcessResult run = RunNodeAt(c.fakeNow, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("cd " + node + " && RA=" + node + " "));

    const std::string exitInfo = test::ReadFile(node + "/EXITINFO.BBS");
    ASSERT_EQ(exitInfo.size(), 2363u);
    EXPECT_EQ(WordAt(exitInfo, 0), e.lineSpeed);
    EXPECT_EQ(PascalAt(exitInfo, 241), e.name);
    EXPECT_EQ(PascalAt(exitInfo, 277), e.location);
    EXPECT_EQ(PascalAt(exitInfo, 628), e.phone);
    EXPECT_EQ(static_cast<unsigned char>(exitInfo[675]), e.attribute);
    EXPECT_EQ(static_cast<unsigned char>(exitInfo[676]), e.attribute2);
    EXPECT_EQ(static_cast<unsigned char>(exitInfo[2275]), e.doesAvatar);
    EXPECT_EQ(WordAt(exitInfo, 691), e.security);
    EXPECT_EQ(Int32At(exitInfo, 697), e.timesCalled);
    EXPECT_EQ(PascalAt(exitInfo, 1278), e.loginTime);
    EXPECT_EQ(PascalAt(exitInfo, 1284), e.loginDate);
    EXPECT_EQ(WordAt(exitInfo, 1293), e.minutes);

    const std::string config = test::ReadFile(node + "/CONFIG.RA");
    ASSERT_EQ(config.size(), 6331u);
    EXPECT_EQ(WordAt(config, 0), 0x0262u);
    EXPECT_EQ(PascalAt(config, 1258), "De Zoemer BBS");
    EXPECT_EQ(PascalAt(config, 1410), node + "/RA.LOG");

    const std::vector<std::string> dorinfo = DosLines(test::ReadFile(node + "/DORINFO1.DEF"));
    ASSERT_EQ(dorinfo.size(), 13u);
    EXPECT_EQ(dorinfo[0], "De Zoemer BBS");
    EXPECT_EQ(dorinfo[3], d.comPort);
    EXPECT_EQ(dorinfo[4], d.baud);
    EXPECT_EQ(dorinfo[6], d.firstName);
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
    EXPECT_EQ(lines.back(),
              "+ " + c.logStamp + " RA   " + e.name + " (" + e.location + ") logged in, node 1");
    for (const std::string& line : lines) EXPECT_THAT(line, Not(HasSubstr("\n")));
    bool found = false;
    EXPECT_EQ(FindLoginSeconds(log, Upper(e.name), e.loginTime, found), c.logStamp.substr(13, 2));
    EXPECT_TRUE(found);
  }
}

TEST(SampleNode, ALogPathTooLongForConfigRaIsGivenRelativeToTheNode) {
  if (!HaveFaketime()) GTEST_SKIP() << "faketime is not installed";
  test::TempDir dir;
  const std::string node = dir.File(std::string(60, 'n'));
  const test::ProcessResult run = RunNodeAt("1998-03-05 14:05:37", {node});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("longer than the 60 characters CONFIG.RA holds"));
  EXPECT_EQ(PascalAt(test::ReadFile(node + "/CONFIG.RA"), 1410), "RA.LOG");
}

TEST(SampleNode, HelpAnswersAndUsageErrorsExitWithTwo) {
  const test::ProcessResult help = test::RunProcess({test::BuildFile("bkzoemer-node"), "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_THAT(help.out, StartsWith("Usage: bkzoemer-node DIR"));

  test::TempDir dir;
  const std::vector<std::vector<std::string>> asks = {
      {},
      {dir.File("a"), dir.File("b")},
      {dir.File("a"), "--colour"},
      {dir.File("a"), "--name", std::string(36, 'x')},
      {dir.File("a"), "--login-ago", "-5"},
      {dir.File("a"), "--minutes", "many"},
      {dir.File("a"), "--name"},
  };
  for (const auto& ask : asks) {
    SCOPED_TRACE(testing::PrintToString(ask));
    std::vector<std::string> arguments = ask;
    arguments.insert(arguments.begin(), test::BuildFile("bkzoemer-node"));
    const test::ProcessResult run = test::RunProcess(arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.err, HasSubstr("Try 'bkzoemer-node --help'"));
  }
  EXPECT_EQ(test::DirectoryEntries(dir.path()), std::vector<std::string>{});
}

// Enough of an ANSI terminal (ECMA-48 cursor moves and erases; colours ignored) to read the bill.
class AnsiScreen {
 public:
  AnsiScreen() {
    for (auto& row : cells_) row.fill(' ');
  }
  void Feed(const std::string& bytes) {
    for (unsigned char c : bytes) Put(c);
  }
  std::string Text() const {
    std::string text;
    for (const auto& row : cells_) text += std::string(row.begin(), row.end()) + "\n";
    return text;
  }

 private:
  static constexpr int kRows = 25, kColumns = 80;

  void Put(unsigned char c) {
    if (state_ == kEscape) {
      state_ = c == '[' ? kSequence : kText;
      parameters_.clear();
      return;
    }
    if (state_ == kSequence) {
      if ((c >= '0' && c <= '9') || c == ';' || c == '?') {
        parameters_ += static_cast<char>(c);
      } else {
        Sequence(c);
        state_ = kText;
      }
      return;
    }
    if (c == 27) {
      state_ = kEscape;
    } else if (c == '\r') {
      column_ = 0;
    } else if (c == '\n') {
      LineFeed();
    } else if (c == '\b') {
      if (column_ > 0) --column_;
    } else if (c >= 0x20 && !(c >= 0x80 && c < 0xC0)) {  // a UTF-8 continuation byte takes no cell
      if (column_ >= kColumns) {
        column_ = 0;
        LineFeed();
      }
      cells_[row_][column_++] = c < 0x80 ? static_cast<char>(c) : '?';
    }
  }
  void LineFeed() {
    if (row_ < kRows - 1) {
      ++row_;
      return;
    }
    for (int r = 0; r + 1 < kRows; ++r) cells_[r] = cells_[r + 1];
    cells_[kRows - 1].fill(' ');
  }
  int Parameter(std::size_t index, int otherwise) const {
    std::vector<int> values;
    std::size_t start = 0;
    while (start <= parameters_.size()) {
      std::size_t end = parameters_.find(';', start);
      if (end == std::string::npos) end = parameters_.size();
      const std::string part = parameters_.substr(start, end - start);
      values.push_back(part.empty() || part[0] == '?' ? -1 : std::atoi(part.c_str()));
      start = end + 1;
    }
    return index < values.size() && values[index] > 0 ? values[index] : otherwise;
  }
  void Sequence(unsigned char final) {
    switch (final) {
      case 'H':
      case 'f':
        row_ = std::min(Parameter(0, 1), kRows) - 1;
        column_ = std::min(Parameter(1, 1), kColumns) - 1;
        break;
      case 'A':
        row_ = std::max(row_ - Parameter(0, 1), 0);
        break;
      case 'B':
        row_ = std::min(row_ + Parameter(0, 1), kRows - 1);
        break;
      case 'C':
        column_ = std::min(column_ + Parameter(0, 1), kColumns - 1);
        break;
      case 'D':
        column_ = std::max(column_ - Parameter(0, 1), 0);
        break;
      case 'J':
        for (auto& row : cells_) row.fill(' ');
        break;
      case 'K':
        for (int c = std::min(column_, kColumns); c < kColumns; ++c) cells_[row_][c] = ' ';
        break;
      case 's':
        savedRow_ = row_;
        savedColumn_ = column_;
        break;
      case 'u':
        row_ = savedRow_;
        column_ = savedColumn_;
        break;
      default:
        break;  // colours and modes
    }
  }

  enum State { kText, kEscape, kSequence };
  std::array<std::array<char, kColumns>, kRows> cells_{};
  int row_ = 0, column_ = 0, savedRow_ = 0, savedColumn_ = 0;
  State state_ = kText;
  std::string parameters_;
};

// Reads what the door sends for `millis` milliseconds (or until it closes the line).
void ReadFor(int master, int millis, std::string& into) {
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long spent = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
    if (spent >= millis) return;
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(millis - spent)) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) return;  // EIO once the door has gone
    into.append(buffer, static_cast<std::size_t>(n));
  }
}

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
  std::vector<std::string> arguments = {kFaketime,
                                        "-f",
                                        LocalClockText(login, "%Y-%m-%d %H:%M:%S"),
                                        test::BuildFile("bkzoemer-node"),
                                        node,
                                        "--remote",
                                        "--ansi",
                                        "--name",
                                        "Rir de Zezez"};
  test::ProcessOptions options;
  options.environment = {"ASAN_OPTIONS=verify_asan_link_order=0"};
  const test::ProcessResult made = test::RunProcess(arguments, options);
  ASSERT_EQ(made.exitCode, 0) << made.err;

  int master = -1;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (chdir(node.c_str()) != 0) _exit(126);
    setenv("RA", node.c_str(), 1);
    setenv("TERM", "ansi", 1);
    const std::string door = test::BuildFile("bkzoemer");
    execl(door.c_str(), door.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string shown;
  ReadFor(master, 1500, shown);
  AnsiScreen screen;
  screen.Feed(shown);
  const std::string text = screen.Text();
  EXPECT_THAT(text, HasSubstr("Rir de Zezez"));
  EXPECT_THAT(text, HasSubstr(LocalClockText(login, "%H:%M:%S")));

  ASSERT_EQ(write(master, "Q", 1), 1);
  std::string rest;
  ReadFor(master, 3000, rest);
  int status = 0;
  pid_t ended = 0;
  for (int i = 0; i < 50 && ended == 0; ++i) {
    ended = waitpid(pid, &status, WNOHANG);
    if (ended == 0) usleep(20000);
  }
  if (ended == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ADD_FAILURE() << "the door did not end after Q";
  }
  close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 4) << "status " << status << "; the screen was:\n"
                                                             << text;
}

}  // namespace
