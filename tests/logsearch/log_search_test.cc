// The search for the login seconds: the line rule by cases, the candidate search against its contract,
// the search against a literal reading on random logs and on logs in other BBSes' shapes, each read in
// blocks of many sizes so that the blocks' edges fall everywhere, and the door's scan of the file that
// CONFIG.RA names.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "door/call_context.h"
#include "door/login_second.h"
#include "kit/session/door.h"
#include "logsearch/candidate_search.h"
#include "logsearch/log_source.h"
#include "logsearch/login_seconds_matcher.h"
#include "state/program_state.h"
#include "support/drive_c.h"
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
  const std::string upperName = test::UpperAZ(userName);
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
    if (test::MatchLoginLine(test::UpperAZ(line), upperName, loginTime, result.seconds)) result.found = true;
  }
  return result;
}

struct Found {
  bool found;
  std::string seconds;
};

// The search of `log` in memory, `blockSize` bytes at a time, read into the search's buffer and read in
// place (as a mapped log is): both must give the same answer, and tell a first line as the log has one
// (not empty, no character 26 first).
Found Scan(std::string_view log, std::string_view name, std::string_view time,
           std::size_t blockSize = logsearch::kSearchBlock) {
  using Reading = logsearch::MemoryLogSource::Reading;
  std::optional<Found> found;
  for (Reading reading : {Reading::kCopied, Reading::kInPlace}) {
    logsearch::MemoryLogSource source(log, reading);
    const logsearch::LoginSeconds got = logsearch::FindLoginSecondsIn(source, name, time, blockSize);
    EXPECT_EQ(got.error, 0);
    EXPECT_EQ(got.hasFirstLine, !log.empty() && log[0] != 26) << testing::PrintToString(log);
    if (found) {
      EXPECT_EQ(got.found, found->found) << "read in place";
      EXPECT_EQ(got.seconds, found->seconds) << "read in place";
    } else {
      found = Found{got.found, got.seconds};
    }
  }
  return *found;
}

// Blocks smaller than a line, of a line's length and around it, of the vector search's 64 bytes, and the
// door's own.
constexpr std::size_t kBlockSizes[] = {1, 2, 5, 63, 64, 75, 76, 77, 100, 1000, logsearch::kSearchBlock};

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
      {"a later line, of 75 characters to the name's end, from a block's start (of 7 bytes, say)",
       "other\r\n" + Spaces(19) + "14:05:37" + Spaces(36) + "RIR DE ZEZEZ" + "\r\n", name, "14:05", true,
       "37"},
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
      {"character 26 past the 75th character leaves the line whole",
       "14:05:37 Rir de Zezez" + Spaces(60) + "\x1a" + "\r\n14:05:44 Rir de Zezez\r\n", name, "14:05", true,
       "37"},
      {"character 26 cuts the login line short before its second seconds character",
       "14:05:11 Rir de Zezez\r\nRir de Zezez 14:05:3\x1a"
       "9\r\n",
       name, "14:05", true, "3"},
      {"character 26 before the login line's name leaves the line before it",
       "14:05:11 Rir de Zezez\r\n14:05:22 \x1aRir de Zezez\r\n", name, "14:05", true, "11"},
      {"a login time that holds a line end matches nowhere", "14\n05:37 Rir de Zezez\r\n", name, "14\n05",
       false, ""},
      {"a name that holds character 26 matches nowhere", "14:05:37 Rir\x1a\r\n", "Rir\x1a", "14:05", false,
       ""},
      {"a name of 75 characters fills the line", "14:05:37" + std::string(67, 'Q') + "\r\n",
       std::string(75, 'q'), "14:05", false, ""},
      {"the name may start before the login time",
       "Rir de Zezez 14:05:37\r\n" + std::string(5000, 'x') + "\r\n", name, "14:05", true, "37"},
      {"every line at the login minute, the caller's only in the first",
       "2024-03-05 14:05:01 [77]  INFO: Rir de Zezez logged in!\n" +
           [] {
             std::string lines;
             for (int i = 0; i < 3000; ++i)
               lines += "2024-03-05 14:05:02 [77]  INFO: Rik de Zwez logged in!\n";
             return lines;
           }(),
       name, "14:05", true, "01"},
  };
  for (const Case& c : cases) {
    for (const std::size_t blockSize : kBlockSizes) {
      const Found got = Scan(c.log, c.name, c.time, blockSize);
      EXPECT_EQ(got.found, c.found) << c.what << ", blocks of " << blockSize;
      EXPECT_EQ(got.seconds, c.seconds) << c.what << ", blocks of " << blockSize;
    }
    const ReferenceResult ref = ReferenceScan(c.log, c.name, c.time);
    EXPECT_EQ(ref.found, c.found) << "reference: " << c.what;
    EXPECT_EQ(ref.seconds, c.seconds) << "reference: " << c.what;
  }
}

TEST(FindLoginSeconds, HandlesAnyLineLengthAndAnyBytes) {
  std::string huge(3 << 20, 'x');  // one line of 3 MiB, then the login line
  huge += "\r\n14:05:37 Rir de Zezez";
  std::string tail = "14:05:37 Rir de Zezez" + std::string(3 << 20, '\0');  // the login line goes on and on
  for (const std::size_t blockSize : {std::size_t{77}, std::size_t{4096}, logsearch::kSearchBlock}) {
    EXPECT_EQ(Scan(huge, "Rir de Zezez", "14:05", blockSize).seconds, "37") << blockSize;
    EXPECT_EQ(Scan(tail, "Rir de Zezez", "14:05", blockSize).seconds, "37") << blockSize;
  }
  std::string bytes;
  for (int i = 0; i < 4096; ++i) bytes.push_back(static_cast<char>(i * 37 % 256));
  EXPECT_EQ(Scan(bytes, "Rir", "14:05").found, ReferenceScan(bytes, "Rir", "14:05").found);
}

std::vector<logsearch::VectorUnit> MachineVectorUnits() {
  std::vector<logsearch::VectorUnit> units;
  for (const logsearch::VectorUnit unit : logsearch::kEveryVectorUnit) {
    if (logsearch::HasVectorUnit(unit)) units.push_back(unit);
  }
  return units;
}

// The candidate search against its contract on every vector unit the machine has, for `bytes` from
// `limit` down: lowering the limit to each answer in turn hands out time hits in falling order, every
// time hit that has the name close enough to share a line with it among them, and each unit the same
// places. The bytes end exactly where the buffer ends, so that a read beyond them shows under
// AddressSanitizer. Adds the places handed out to `handedOut`.
testing::AssertionResult HandsOutTheCandidates(const std::string& bytes, std::size_t limit,
                                               std::string_view time, const std::string& name,
                                               std::size_t& handedOut) {
  const std::size_t size = bytes.size();
  const std::size_t n = name.size();
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  auto timeHit = [&](std::size_t h) {
    return h + 5 <= size && b[h] == static_cast<unsigned char>(time[0]) &&
           b[h + 4] == static_cast<unsigned char>(time[4]);
  };
  auto nameAt = [&](std::size_t g) {  // as test::UpperAZ, without a copy: it is asked often
    if (g + n > size) return false;
    for (std::size_t i = 0; i < n; ++i) {
      const char c = bytes[g + i];
      if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c) != name[i]) return false;
    }
    return true;
  };
  auto shown = [&] {
    return testing::PrintToString(bytes) + " name " + name + " limit " + std::to_string(limit);
  };
  std::vector<std::size_t> required;
  for (std::size_t h = std::min(limit, size); h-- > 0;) {
    if (!timeHit(h)) continue;
    for (std::size_t g = h < 19 ? 0 : h - 19; g <= h + 75 - n; ++g) {
      if (nameAt(g)) {
        required.push_back(h);
        break;
      }
    }
  }
  const std::vector<char> exact(bytes.begin(), bytes.end());
  std::optional<std::vector<std::size_t>> first;
  for (const logsearch::VectorUnit unit : MachineVectorUnits()) {
    const logsearch::CandidateFilter filter = logsearch::MakeCandidateFilter(time, name, unit);
    const std::string unitName = "unit " + std::to_string(static_cast<int>(unit));
    std::vector<std::size_t> got;
    for (std::size_t below = limit;;) {
      const std::size_t h = logsearch::LastCandidateBefore(exact.data(), size, below, filter);
      if (h == logsearch::kNone) break;
      if (h >= below || !timeHit(h))
        return testing::AssertionFailure() << unitName << " handed out " << h << " in " << shown();
      got.push_back(h);
      below = h;
    }
    for (const std::size_t h : required) {
      if (std::find(got.begin(), got.end(), h) == got.end())
        return testing::AssertionFailure() << unitName << " missed " << h << " in " << shown();
    }
    if (!first) first = got;
    if (got != *first)
      return testing::AssertionFailure() << unitName << " differs from the first unit in " << shown();
    handedOut += got.size();
  }
  return testing::AssertionSuccess();
}

TEST(LastCandidateBefore, HandsOutEveryTimeHitThatHasTheNameNearOnEveryVectorUnit) {
  std::mt19937 random(17);
  auto pick = [&](std::size_t low, std::size_t high) {
    return std::uniform_int_distribution<std::size_t>(low, high)(random);
  };
  const std::string names[] = {"RIR DE ZEZEZ",      "A", "JOS\xC9", "14", "R2 D2", std::string(35, 'W'),
                               std::string(75, 'Q')};
  std::size_t handedOut = 0;
  for (int round = 0; round < 3000; ++round) {
    const std::string& name = names[pick(0, std::size(names) - 1)];
    const std::size_t n = name.size();
    std::string bytes;
    const std::size_t size = pick(0, 700);
    while (bytes.size() < size) {
      switch (pick(0, 6)) {
        case 0:
          bytes += "14:05";
          break;
        case 1:  // the name in any case, or with one character changed
          for (const char c : name)
            bytes += c >= 'A' && c <= 'Z' && pick(0, 1) ? static_cast<char>(c + 32) : c;
          if (pick(0, 2) == 0) bytes[bytes.size() - 1 - pick(0, n - 1)] = 'q';
          break;
        case 2:
          bytes += std::string(pick(0, 40), ' ');
          break;
        default: {
          static const std::string singles = std::string("14:\r\n5xjJ\xC9\xE9") + "aAwWqQ" + '\0';
          bytes += singles[pick(0, singles.size() - 1)];
        }
      }
    }
    bytes.resize(size);
    ASSERT_TRUE(HandsOutTheCandidates(bytes, pick(0, size + 8), "14:05", name, handedOut));
  }
  EXPECT_GT(handedOut, 10000u);  // the buffers hold places to hand out
}

// Blocks where time hits and name hints stand close together or at every place, so that each unit's
// bits for a block come in every pattern, all 64 set among them: the bytes only '1' and '.', the time's
// first and fifth bytes and the name's letters all '1'.
TEST(LastCandidateBefore, HandsOutTheSamePlacesWhereEveryByteIsAHit) {
  std::mt19937 random(29);
  auto pick = [&](std::size_t low, std::size_t high) {
    return std::uniform_int_distribution<std::size_t>(low, high)(random);
  };
  const std::string names[] = {"1", "11", "1.1", std::string(75, '1')};
  std::size_t handedOut = 0;
  for (int round = 0; round < 600; ++round) {
    const std::string& name = names[pick(0, std::size(names) - 1)];
    const std::size_t dots = pick(0, 3);  // in eight: none, where every byte is a hit, up to three
    std::string bytes(pick(0, 300), '1');
    for (char& c : bytes) c = pick(0, 7) < dots ? '.' : '1';
    ASSERT_TRUE(HandsOutTheCandidates(bytes, pick(0, bytes.size() + 8), "1...1", name, handedOut));
  }
  EXPECT_GT(handedOut, 20000u);
}

// Each processor's own units are built and there: SSE2 on every x86-64, NEON on every AArch64; so the
// tests above compare them with the plain loops.
TEST(VectorUnits, TheProcessorsOwnUnitsAreThere) {
  const std::vector<logsearch::VectorUnit> units = MachineVectorUnits();
  ASSERT_FALSE(units.empty());
  EXPECT_EQ(units.front(), logsearch::VectorUnit::kPlain);
  EXPECT_EQ(units.back(), logsearch::FastestVectorUnit());
#if defined(__x86_64__)
  EXPECT_NE(std::find(units.begin(), units.end(), logsearch::VectorUnit::kSse2), units.end());
  EXPECT_FALSE(logsearch::HasVectorUnit(logsearch::VectorUnit::kNeon));
#elif defined(__aarch64__)
  EXPECT_EQ(units, (std::vector{logsearch::VectorUnit::kPlain, logsearch::VectorUnit::kNeon}));
#else
  EXPECT_EQ(units, std::vector{logsearch::VectorUnit::kPlain});
#endif
}

// The name as far from the time as one line allows, the latest (ending at character 75 of a line that
// starts with the time) and the earliest (19 bytes before the time), at every place relative to the
// 64-byte blocks and the end of the bytes, from every limit above the time.
TEST(LastCandidateBefore, FindsTheNameAsFarFromTheTimeAsALineAllows) {
  const std::string name = "RIR DE ZEZEZ";
  for (const logsearch::VectorUnit unit : logsearch::kEveryVectorUnit) {
    if (!logsearch::HasVectorUnit(unit)) continue;
    const logsearch::CandidateFilter filter = logsearch::MakeCandidateFilter("14:05", name, unit);
    for (const bool latest : {true, false}) {
      for (std::size_t h = 19; h < 19 + 2 * 64; ++h) {
        for (const std::size_t after : {0, 1, 63, 140}) {
          std::string bytes(h + 75 + after, ' ');
          bytes.replace(h, 5, "14:05");
          bytes.replace(latest ? h + 75 - name.size() : h - 19, name.size(), name);
          const std::vector<char> exact(bytes.begin(), bytes.end());
          for (std::size_t limit = h + 1; limit <= bytes.size(); ++limit) {
            std::size_t got = limit;
            do {
              got = logsearch::LastCandidateBefore(exact.data(), exact.size(), got, filter);
            } while (got != logsearch::kNone && got > h);
            ASSERT_EQ(got, h) << "unit " << static_cast<int>(unit) << (latest ? " latest" : " earliest")
                              << " name, time at " << h << ", " << exact.size() << " bytes, limit " << limit;
          }
        }
      }
    }
  }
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
    for (const std::size_t blockSize : {logsearch::kSearchBlock, kBlockSizes[i % std::size(kBlockSizes)]}) {
      const Found got = Scan(log, name, time, blockSize);
      ASSERT_EQ(got.found, expected.found) << testing::PrintToString(log) << " name " << name << " time "
                                           << time << ", blocks of " << blockSize;
      ASSERT_EQ(got.seconds, expected.seconds) << testing::PrintToString(log) << " name " << name << " time "
                                               << time << ", blocks of " << blockSize;
    }
    matched += expected.found;
  }
  // The generator must produce matches often enough for the comparison to mean something.
  EXPECT_GT(matched, 3000);
}

// Logs in the shapes other BBSes write, up to 200 lines: RemoteAccess ("+ 05 Mar 14:05:37 RA
// NAME ..."), Envy ("2024-03-05 14:05:37 [pid]  INFO: NAME logged in!") and WWIV ("NAME #n 14:05:37
// 03/05/2024"), most lines stamped in the login minute. The names are the caller's in any case, others
// with the caller's first and last letters, or others again; some stand past character 75 or are cut by
// a line end; line ends are mixed, a few lines are long, character 26 turns up now and then.
class ShapedLogGenerator {
 public:
  explicit ShapedLogGenerator(unsigned seed) : random_(seed) {}

  struct Case {
    std::string log, name, time;
  };
  Case Next() {
    static const char* callers[] = {
        "Rir de Zezez", "Piet Puk", "Jos\xE9 M\xFCller", "A", "R2 D2", "Anne-Marie van den Berg-Oosterhout"};
    Case c;
    c.name = callers[Pick(0, 5)];
    c.time = Pick(0, 9) == 0 ? "14:5" : "14:05";
    const int shape = Pick(0, 2);
    const int lines = Pick(0, 200);
    const int callerOdds = Pick(0, 2) == 0 ? 2 : 200;  // some logs name the caller often
    std::string& log = c.log;
    for (int i = 0; i < lines; ++i) {
      const std::size_t start = log.size();
      if (shape == 0) {
        log += "+ 05 Mar ";
        AddStamp(log);
        log += " RA   ";
        AddWho(log, c.name, callerOdds);
        log += " (Amsterdam) logged in";
      } else if (shape == 1) {
        log += "2024-03-05 ";
        AddStamp(log);
        log += " [4711]  INFO: ";
        AddWho(log, c.name, callerOdds);
        log += " logged in!";
      } else {
        AddWho(log, c.name, callerOdds);
        log += " #";
        log += static_cast<char>('0' + Pick(1, 9));
        log += ' ';
        AddStamp(log);
        log += " 03/05/2024";
      }
      if (Pick(0, 40) == 0) log.resize(start + (log.size() - start) / 2);
      if (Pick(0, 40) == 0) log.append(static_cast<std::size_t>(Pick(0, 300)), 'x');
      if (Pick(0, 400) == 0)
        log.insert(start + static_cast<std::size_t>(Pick(0, static_cast<int>(log.size() - start))), "\x1a");
      log += LineEnd();
    }
    return c;
  }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // The caller's name in any case, one with its first and last letters but another inside (or a letter
  // outside a to z in its other case), or another name; sometimes pushed past character 75, sometimes
  // cut by a line end.
  void AddWho(std::string& log, const std::string& caller, int callerOdds) {
    if (Pick(0, 20) == 0) log.append(static_cast<std::size_t>(Pick(50, 80)), ' ');
    const std::size_t start = log.size();
    const int kind = Pick(0, callerOdds) == 0 ? 0 : Pick(0, 2) == 0 ? 1 : 2;
    if (kind == 2) {
      log += "Kees Bakker";
    } else {
      for (const char c : caller) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        log += letter && Pick(0, 1) == 0 ? static_cast<char>(c ^ 0x20) : c;
      }
      if (kind == 1 && caller.size() < 3) {
        log += 'x';
      } else if (kind == 1) {
        if (const std::size_t e = log.find('\xE9', start); e != std::string::npos && Pick(0, 1) == 0) {
          log[e] = '\xC9';
        } else {
          log[start + static_cast<std::size_t>(Pick(1, static_cast<int>(caller.size()) - 2))] = '_';
        }
      }
    }
    if (Pick(0, 30) == 0 && log.size() - start > 1)
      log.insert(start + static_cast<std::size_t>(Pick(1, static_cast<int>(log.size() - start) - 1)),
                 LineEnd());
  }
  // Mostly the login minute; the seconds sometimes missing or not digits.
  void AddStamp(std::string& log) {
    log += "14:0";
    log += Pick(0, 4) == 0 ? static_cast<char>('0' + Pick(0, 9)) : '5';
    switch (Pick(0, 19)) {
      case 0:
        break;
      case 1:
        log += ":a";
        break;
      default:
        log += ':';
        log += static_cast<char>('1' + Pick(0, 4));
        log += static_cast<char>('0' + Pick(0, 9));
    }
  }
  const char* LineEnd() {
    static const char* ends[] = {"\r\n", "\r\n", "\n", "\n", "\r", "\n\r", "\r\r\n"};
    return ends[Pick(0, 6)];
  }

  std::mt19937 random_;
};

TEST(FindLoginSeconds, AgreesWithTheLiteralReadingOnLogsOfOtherShapes) {
  ShapedLogGenerator generator(20260214);
  int matched = 0;
  const int logs = 3000;
  for (int i = 0; i < logs; ++i) {
    const ShapedLogGenerator::Case c = generator.Next();
    const ReferenceResult expected = ReferenceScan(c.log, c.name, c.time);
    for (const std::size_t blockSize : {logsearch::kSearchBlock, kBlockSizes[i % std::size(kBlockSizes)]}) {
      const Found got = Scan(c.log, c.name, c.time, blockSize);
      ASSERT_EQ(got.found, expected.found) << testing::PrintToString(c.log) << " name " << c.name << " time "
                                           << c.time << ", blocks of " << blockSize;
      ASSERT_EQ(got.seconds, expected.seconds) << testing::PrintToString(c.log) << " name " << c.name
                                               << " time " << c.time << ", blocks of " << blockSize;
    }
    matched += expected.found;
  }
  // Both answers must be common for the comparison to mean something.
  EXPECT_GT(matched, logs / 5);
  EXPECT_LT(matched, logs * 4 / 5);
}

class ScanLogTest : public test::ProgramTest {
 protected:
  // Puts a log path into the CONFIG.RA record as the BBS stores it.
  void SetLogPath(std::string_view path) { CallContext.logPath = path; }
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
  const test::DriveC drive(dir_.path());
  SetLogPath(drive.Path("C:\\logs\\ra.log"));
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
  dir_.Write("CONFIG.RA", record);
  test::ScopedEnv ra("RA", dir_.path());
  ReadConfigDirectory();
  ASSERT_EQ(ExitCodeOf(ReadConfigRecord), std::nullopt);
  EXPECT_EQ(CallContext.logPath.view(), path);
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
