// The search of a BBS log for the whole login time (a session whose drop files give none) against a
// plain reading of its rule, line by line from the start: read up to the first character 26; a line
// ends at CR, CR LF or LF and counts with its first 75 characters; it matches when its upper-cased form
// holds the name and a time stamp HH:MM:SS (00-23, 00-59, 00-59) starts at a position from 1 to 20; the
// last matching line wins and within it the last position. The log is searched whole in one block and
// again in small blocks (1 to 151 bytes, by its length), so that the blocks' edges fall everywhere.
// Any divergence is a finding.
//
// Input: a length byte and the name, then the log. The search holds a log smaller than its block in a
// buffer of exactly the log's size, so that a read past it is caught.
#include <cstddef>
#include <cstdint>
#include <string>

#include "logsearch/log_source.h"
#include "logsearch/login_clock_matcher.h"
#include "support/fuzz_check.h"
#include "support/fuzz_input.h"
#include "support/login_line_rule.h"

namespace {

bool Stamp(const std::string& s) {
  auto two = [&](std::size_t at, int highest) {
    return s[at] >= '0' && s[at] <= '9' && s[at + 1] >= '0' && s[at + 1] <= '9' &&
           (s[at] - '0') * 10 + (s[at + 1] - '0') <= highest;
  };
  return two(0, 23) && s[2] == ':' && two(3, 59) && s[5] == ':' && two(6, 59);
}

logsearch::LoginClock Plain(std::string_view log, std::string_view name) {
  logsearch::LoginClock result;
  if (name.empty()) return result;
  for (const std::string& line : test::LogLinesAsRead(log)) {
    if (line.find(name) != std::string::npos) {
      for (std::size_t p = 1; p <= 20 && p + 7 <= line.size(); ++p) {
        if (Stamp(line.substr(p - 1, 8))) {
          result.found = true;
          result.time = line.substr(p - 1, 5);
          result.seconds = line.substr(p + 5, 2);
        }
      }
    }
  }
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::FuzzInput in(data, size);
  const std::string name = fuzzsupport::TakeUpperCasedName(in);
  const std::string_view log = in.Rest();
  const logsearch::LoginClock plain = Plain(log, name);
  for (const std::size_t blockSize : {logsearch::kSearchBlock, 1 + log.size() % 151}) {
    for (const auto reading :
         {logsearch::MemoryLogSource::Reading::kCopied, logsearch::MemoryLogSource::Reading::kInPlace}) {
      logsearch::MemoryLogSource source(log, reading);
      const logsearch::LoginClock scan = logsearch::FindLoginClockIn(source, name, blockSize);
      FUZZ_CHECK(scan.found == plain.found && scan.time == plain.time && scan.seconds == plain.seconds,
                 "in blocks of " + std::to_string(blockSize) + ": found " + std::to_string(scan.found) + " " +
                     scan.time + ":" + scan.seconds + ", plainly " + std::to_string(plain.found) + " " +
                     plain.time + ":" + plain.seconds + " in " + fuzzsupport::Shown(log));
    }
  }
  return 0;
}
