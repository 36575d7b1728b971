// The log scan: the line rule by cases, against a literal reading on random logs, and the file around it.
#include "door/log_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "door/log_byte_search.h"
#include "door/program_state.h"
#include "kit/door/door.h"
#include "support/login_line_rule.h"
#include "support/program_test.h"
#include "support/ra_files.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using test::ExitCodeOf;

// The scan read literally: the log as a DOS text file, line by line from the start, every line cut to
// 75 characters and upper-cased, the name and the time searched for, positions 1 to 20 tried in order,
// a later match replacing an earlier one.
struct ReferenceResult {
  bool found = false;
  std::string seconds;
};

ReferenceResult ReferenceScan(const std::string& log, const std::string& userName,
                              const std::string& loginTime) {
  ReferenceResult result;
  std::size_t pos = 0;
  auto atEof = [&] { return pos >= log.size() || log[pos] == 26; };
  while (!atEof()) {
    std::string line;
    while (pos < log.size() && log[pos] != '\r' && log[pos] != '\n' && log[pos] != 26) {
      if (line.size() < 75) line.push_back(log[pos]);
      ++pos;
    }
    if (pos < log.size() && log[pos] == '\r') {
      ++pos;
      if (pos < log.size() && log[pos] == '\n') ++pos;
    } else if (pos < log.size() && log[pos] == '\n') {
      ++pos;
    }
    if (test::MatchLoginLine(test::UpperAZ(line), test::UpperAZ(userName), loginTime, result.seconds))
      result.found = true;
  }
  return result;
}

struct Found {
  bool found;
  std::string seconds;
};

Found Scan(std::string_view log, std::string_view name, std::string_view time) {
  bool found = true;
  std::string seconds = FindLoginSeconds(log, test::UpperAZ(std::string(name)), time, found);
  return {found, seconds};
}

std::string Spaces(std::size_t n) {
  return std::string(n, ' ');
}

TEST(FindLoginSeconds, EdgeCases) {
  const std::string name = "Rir de Zezez";
  struct Case {
    const char* what;
    std::string log;
    std::string name, time;
    bool found;
    std::string seconds;
  } cases[] = {
      {"time at position 10, name in mixed case",
       "+ 05-Mar " + std::string("14:05:37  rIR DE zEZEZ logged in\r\n"), name, "14:05", true, "37"},
      {"time at position 1", "14:05:37 Rir de Zezez\r\n", name, "14:05", true, "37"},
      {"time at position 20", Spaces(19) + "14:05:37 RIR DE ZEZEZ\r\n", name, "14:05", true, "37"},
      {"time at position 21", Spaces(20) + "14:05:37 RIR DE ZEZEZ\r\n", name, "14:05", false, ""},
      {"name only beyond character 75", "14:05:37" + Spaces(60) + "RIR DE ZEZEZ\r\n", name, "14:05", false,
       ""},
      {"name ending at character 75", "14:05:37" + Spaces(55) + "RIR DE ZEZEZ\r\n", name, "14:05", true,
       "37"},
      {"name ending at character 76", "14:05:37" + Spaces(56) + "RIR DE ZEZEZ\r\n", name, "14:05", false, ""},
      {"no name in the line", "14:05:37 someone else\r\n", name, "14:05", false, ""},
      {"two lines: the later one wins",
       "14:05:11 Rir de Zezez\r\nother\r\n14:05:22 Rir de Zezez\r\n14:06:00 Rir de Zezez\r\n", name, "14:05",
       true, "22"},
      {"character after the minutes not looked at", "14:05.37 Rir de Zezez\r\n", name, "14:05", true, "37"},
      {"one seconds character at the end", "Rir de Zezez 14:05:3", name, "14:05", true, "3"},
      {"time at the very end sets empty seconds", "Rir de Zezez 14:05:11\r\nRir de Zezez 14:05", name,
       "14:05", true, ""},
      {"the last position within a line wins", "14:05:14:05:14:05:44 Rir de Zezez\r\n", name, "14:05", true,
       "44"},
      {"the last position wins for a login time with letters too", "ab:cd:AB:CD:77 Rir de Zezez\r\n", name,
       "AB:CD", true, "77"},
      {"seconds are upper-cased too", "14:05:ab Rir de Zezez\r\n", name, "14:05", true, "AB"},
      {"empty login time", "14:05:37 Rir de Zezez\r\n", name, "", false, ""},
      {"empty name", "14:05:37 Rir de Zezez\r\n", "", "14:05", false, ""},
      {"letter outside a-z must match exactly", "14:05:37 JOS\xC9\r\n", "Jos\xE9", "14:05", false, ""},
      {"letter outside a-z written the same", "14:05:37 JOS\xE9\r\n", "Jos\xE9", "14:05", true, "37"},
      {"text after character 26 is not read",
       "14:05:11 Rir de Zezez\r\n\x1a"
       "14:05:22 Rir de Zezez\r\n",
       name, "14:05", true, "11"},
      {"character 26 inside a line ends the file", "14:05:11 Rir de Zezez\r\n14:05:22 Rir de\x1a Zezez\r\n",
       name, "14:05", true, "11"},
      {"bare LF ends a line", "14:05:11 Rir de Zezez\n14:05:22 xx\n", name, "14:05", true, "11"},
      {"bare CR ends a line", "14:05:11 Rir de Zezez\r14:05:22 xx\r", name, "14:05", true, "11"},
      {"name split over a line end", "14:05:11 Rir de\nZezez\n", name, "14:05", false, ""},
      {"later line has the time only beyond position 20",
       "14:05:11 Rir de Zezez\r\n" + Spaces(25) + "14:05:22 Rir de Zezez\r\n", name, "14:05", true, "11"},
      {"NUL bytes are ordinary characters",
       std::string("\0\0"
                   "14:05:37\0Rir de Zezez\0\r\n",
                   26),
       name, "14:05", true, "37"},
      {"a short login time matches only at the end of the line", "14:5 Rir de Zezez", name, "14:5", false,
       ""},
      {"a short login time at the end of the line", "Rir de Zezez at 14:5", name, "14:5", true, ""},
      {"short login time within positions 1 to 20 at the line end", "Rir de 14:5\r\nZezez", "Rir de", "14:5",
       true, ""},
      {"empty log", "", name, "14:05", false, ""},
  };
  for (const Case& c : cases) {
    const Found got = Scan(c.log, c.name, c.time);
    EXPECT_EQ(got.found, c.found) << c.what;
    EXPECT_EQ(got.seconds, c.seconds) << c.what;
    const ReferenceResult ref = ReferenceScan(c.log, c.name, c.time);
    EXPECT_EQ(ref.found, c.found) << "reference: " << c.what;
    EXPECT_EQ(ref.seconds, c.seconds) << "reference: " << c.what;
  }
}

TEST(FindLoginSeconds, HandlesAnyLineLengthAndAnyBytes) {
  std::string huge(3 << 20, 'x');  // one line of 3 MiB, then the login line
  huge += "\r\n14:05:37 Rir de Zezez";
  EXPECT_EQ(Scan(huge, "Rir de Zezez", "14:05").seconds, "37");
  std::string tail = "14:05:37 Rir de Zezez" + std::string(3 << 20, '\0');  // the login line goes on and on
  EXPECT_EQ(Scan(tail, "Rir de Zezez", "14:05").seconds, "37");
  std::string bytes;
  for (int i = 0; i < 4096; ++i) bytes.push_back(static_cast<char>(i * 37 % 256));
  EXPECT_EQ(Scan(bytes, "Rir", "14:05").found, ReferenceScan(bytes, "Rir", "14:05").found);
}

// Random logs built from pieces that make matches likely: names in any case, times at varied positions,
// line ends of every kind, character 26, NUL and high bytes, long lines.
class LogGenerator {
 public:
  explicit LogGenerator(unsigned seed) : random_(seed) {}

  std::string Log() {
    std::string log;
    const int lines = Pick(0, 30);
    for (int i = 0; i < lines; ++i) log += Line() + LineEnd();
    if (Pick(0, 3) == 0) log += Line();  // no line end after the last line
    return log;
  }
  std::string Name() {
    static const char* names[] = {"Rir de Zezez", "rir", "A", "jan", "Jos\xE9", "x y", "14:05", ""};
    return names[Pick(0, 7)];
  }
  std::string Time() {
    static const char* times[] = {"14:05", "14:05", "14:05", "14:5", "4:05",
                                  "",      "ab:cd", "AB:CD", "1",    "14:05:"};
    return times[Pick(0, 9)];
  }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  std::string Line() {
    std::string line;
    const int pieces = Pick(0, 8);
    for (int i = 0; i < pieces; ++i) line += Piece();
    return line;
  }
  // clang-format off
  std::string Piece() {
    switch (Pick(0, 13)) {
      case 0: return Spaces(Pick(0, 25));
      case 1: return "14:05:" + std::to_string(Pick(0, 99));
      case 2: return "14:05";
      case 3: return "14:5";
      case 4: return "rIr De ZeZeZ";
      case 5: return "RIR";
      case 6: return "jos\xE9";
      case 7: return std::string(Pick(0, 80), 'x');
      case 8: return std::string(1, '\0');
      case 9: return std::string(1, static_cast<char>(Pick(0, 255)));
      case 10: return "ab:cd:ef";
      case 11: return "aB:cD:Ab:Cd:12";
      case 12: return "14:05:14:05:" + std::to_string(Pick(0, 99));
      default: return "+ 05-Mar 14:05:";
    }
  }
  // clang-format on
  std::string LineEnd() {
    switch (Pick(0, 9)) {
      case 0:
        return "\n";
      case 1:
        return "\r";
      case 2:
        return "\n\r";
      case 3:
        return "\r\r\n";
      case 4:
        return Pick(0, 3) == 0 ? "\x1a" : "\r\n";
      default:
        return "\r\n";
    }
  }

  std::mt19937 random_;
};

TEST(FindLoginSeconds, AgreesWithTheLiteralReadingOnRandomLogs) {
  LogGenerator generator(20260105);
  int matched = 0;
  for (int i = 0; i < 30000; ++i) {
    const std::string log = generator.Log();
    const std::string name = generator.Name();
    const std::string time = generator.Time();
    const ReferenceResult expected = ReferenceScan(log, name, time);
    const Found got = Scan(log, name, time);
    ASSERT_EQ(got.found, expected.found)
        << testing::PrintToString(log) << " name " << name << " time " << time;
    ASSERT_EQ(got.seconds, expected.seconds)
        << testing::PrintToString(log) << " name " << name << " time " << time;
    matched += expected.found;
  }
  // The generator must produce matches often enough for the comparison to mean something.
  EXPECT_GT(matched, 3000);
}

TEST(LineEndsBackward, HandsOutEveryCrAndLfFromTheLast) {
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes(std::uniform_int_distribution<int>(0, 300)(random), 'x');
    const int density = std::uniform_int_distribution<int>(1, 80)(random);
    for (char& c : bytes) {
      const int pick = std::uniform_int_distribution<int>(0, density)(random);
      c = pick == 0 ? '\r' : pick == 1 ? '\n' : static_cast<char>(pick == 2 ? 0 : 'a' + pick % 26);
    }
    std::vector<std::size_t> expected;
    for (std::size_t i = bytes.size(); i-- > 0;) {
      if (bytes[i] == '\r' || bytes[i] == '\n') expected.push_back(i);
    }
    logscan::LineEndsBackward ends(bytes.data(), bytes.size());
    std::vector<std::size_t> got;
    for (std::size_t limit = bytes.size();;) {
      const std::size_t at = ends.LastBefore(limit);
      if (at == logscan::kNone) break;
      got.push_back(at);
      limit = at;
    }
    ASSERT_EQ(got, expected) << testing::PrintToString(bytes);
  }
}

TEST(LastTimeAt, FindsTheLastPositionWhetherOrNotTheFastPathMayRead) {
  std::mt19937 random(11);
  const unsigned char time[] = {'1', '4', ':', '0', '5'};
  for (int round = 0; round < 20000; ++round) {
    std::string line(std::uniform_int_distribution<int>(0, 40)(random), ' ');
    for (char& c : line) c = "14:05 "[std::uniform_int_distribution<int>(0, 5)(random)];
    if (line.size() > 10 && round % 3 == 0)
      line.replace(std::uniform_int_distribution<std::size_t>(0, line.size() - 5)(random), 5, "14:05");
    const std::size_t positions = line.size() < 5 ? 0 : std::min<std::size_t>(20, line.size() - 4);
    int expected = -1;
    for (std::size_t q = 0; q < positions; ++q) {
      if (line.compare(q, 5, "14:05") == 0) expected = static_cast<int>(q);
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
    ASSERT_EQ(logscan::LastTimeAt(bytes, positions, line.size(), time), expected) << line;
    std::string padded = line + std::string(40, '1');  // room for the fast path to read
    ASSERT_EQ(logscan::LastTimeAt(reinterpret_cast<const unsigned char*>(padded.data()), positions,
                                  padded.size(), time),
              expected)
        << line;
  }
}

TEST(LastPatternBefore, FindsTheLastOccurrenceEndingAtOrBeforeTheLimit) {
  std::mt19937 random(13);
  const unsigned char pattern[] = {'1', '4', ':', '0', '5'};
  auto pick = [&](std::size_t low, std::size_t high) {
    return std::uniform_int_distribution<std::size_t>(low, high)(random);
  };
  for (int round = 0; round < 20000; ++round) {
    std::string bytes(pick(0, 120), ' ');
    for (char& c : bytes) c = "14:05\r"[pick(0, 5)];
    for (std::size_t n = pick(0, 3); n > 0 && bytes.size() >= 5; --n)
      bytes.replace(pick(0, bytes.size() - 5), 5, "14:05");
    const std::size_t limit = pick(0, bytes.size());
    std::size_t expected = logscan::kNone;
    for (std::size_t h = 0; h + 5 <= limit; ++h) {
      if (bytes.compare(h, 5, "14:05") == 0) expected = h;
    }
    // Exactly the bytes below the limit, so that a read beyond it shows under AddressSanitizer.
    const std::vector<char> readable(bytes.begin(), bytes.begin() + static_cast<long>(limit));
    ASSERT_EQ(logscan::LastPatternBefore(readable.data(), limit, pattern), expected)
        << testing::PrintToString(bytes) << " limit " << limit;
  }
}

class ScanLogTest : public test::ProgramTest {
 protected:
  // Puts a log path into the CONFIG.RA record as the BBS stores it.
  void SetLogPath(std::string_view path) {
    test::ConfigRa config;
    config.logPath = std::string(path);
    const test::Bytes record = config.Build();
    std::copy(record.begin(), record.end(), CallContext.configRecord.begin());
  }
  void Caller(std::string_view name, std::string_view loginTime) {
    CallContext.userName = name;
    DoorLoginTime = loginTime;
  }

  test::TempDir dir_;
};

TEST_F(ScanLogTest, SetsTheSecondsFromTheLogAndUpperCasesTheUserName) {
  SetLogPath(
      dir_.Write("RA.LOG", "\r\n+ 05-Mar 14:05:37  Rir de Zezez (Amsterdam)\r\n+ 05-Mar 14:09:01  Exit\r\n"));
  Caller("Rir de Zezez", "14:05");
  ASSERT_EQ(ExitCodeOf(ScanLogForLoginSeconds), std::nullopt);
  EXPECT_EQ(CallContext.loginSeconds.view(), "37");
  EXPECT_EQ(CallContext.userName.view(), "RIR DE ZEZEZ");
}

TEST_F(ScanLogTest, NoMatchingLineLeavesTheSecondsEmpty) {
  SetLogPath(dir_.Write("RA.LOG", "+ 05-Mar 14:05:37  Someone Else\r\n"));
  Caller("Rir de Zezez", "14:05");
  ScanLogForLoginSeconds();
  EXPECT_TRUE(CallContext.loginSeconds.empty());
}

TEST_F(ScanLogTest, FindsTheLogCaseFreeThroughADosPath) {
  dir_.Write("LOGS/RA.LOG", "14:05:09 Rir de Zezez\r\n");
  test::ScopedEnv drive("BKZOEMER_DRIVE_C", dir_.path());
  SetLogPath("C:\\logs\\ra.log");
  Caller("Rir de Zezez", "14:05");
  ScanLogForLoginSeconds();
  EXPECT_EQ(CallContext.loginSeconds.view(), "09");
}

TEST_F(ScanLogTest, AFailedOpenEndsTheProgramWithItsErrorNumber) {
  Caller("Rir de Zezez", "14:05");
  SetLogPath(dir_.File("missing.log"));
  EXPECT_EQ(ExitCodeOf(ScanLogForLoginSeconds), 2);
  EXPECT_EQ(dos::LastRunTimeError().number, 2);
  SetLogPath(dir_.File("nodir/ra.log"));
  EXPECT_EQ(ExitCodeOf(ScanLogForLoginSeconds), 3);
  SetLogPath(dir_.MakeDir("adir"));
  EXPECT_EQ(ExitCodeOf(ScanLogForLoginSeconds), 5);
}

TEST_F(ScanLogTest, ALengthByteLargerThanTheSlotIsCutToSixtyCharacters) {
  // A path of exactly 60 characters, followed in the record by bytes that are not part of it.
  std::string path = dir_.path() + "/";
  ASSERT_LE(path.size() + 4, 60u) << "the temporary directory's path is too long for the slot";
  path += std::string(60 - path.size() - 4, 'L') + ".LOG";
  ASSERT_EQ(path.size(), 60u);
  dir_.Write(path.substr(dir_.path().size() + 1), "14:05:42 Rir de Zezez\r\n");
  test::Bytes record = test::ConfigRa{}.Build();
  test::PutPascalWithLength(record, 1410, 255, path + "XXXXXXXX");
  std::copy(record.begin(), record.end(), CallContext.configRecord.begin());
  Caller("Rir de Zezez", "14:05");
  ASSERT_EQ(ExitCodeOf(ScanLogForLoginSeconds), std::nullopt);
  EXPECT_EQ(CallContext.loginSeconds.view(), "42");
}

TEST_F(ScanLogTest, AnEmptyLogReadsNoLine) {
  SetLogPath(dir_.Write("RA.LOG",
                        "\x1a"
                        "14:05:42 Rir de Zezez\r\n"));
  Caller("Rir de Zezez", "14:05");
  ScanLogForLoginSeconds();
  EXPECT_TRUE(CallContext.loginSeconds.empty());
  EXPECT_EQ(CallContext.userName.view(), "Rir de Zezez");
}

}  // namespace
