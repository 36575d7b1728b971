// The search for the login seconds (the log read from its end in blocks, only the places where the
// login time's bytes and the name stand close together judged, character 26 looked for from the start
// only before the line found) against a plain reading of its rule, line by line from the start: read
// up to the first character 26; a line ends at CR, CR LF or LF and counts with its first 75
// characters; it matches when its upper-cased form holds the name and has the login time at a
// position p from 1 to 20 (the five characters from p, fewer where the line ends); the seconds are the
// characters at p + 6 and p + 7; the last matching line wins and within it the last p. The log is
// searched whole in one block and again in small blocks (1 to 151 bytes, by its length), so that the
// blocks' edges fall everywhere. Any divergence is a finding.
//
// Input: a length byte and the name (upper-cased, a to z, as the door does before the scan), a length
// byte and the login time, then the log. The search holds a log smaller than its block in a buffer of
// exactly the log's size, so that a read past it is caught.
#include <cstddef>
#include <cstdint>
#include <string>

#include "logsearch/log_source.h"
#include "logsearch/login_seconds_matcher.h"
#include "support/fuzz_check.h"
#include "support/fuzz_input.h"
#include "support/login_line_rule.h"

namespace {

std::string PlainSeconds(std::string_view log, std::string_view name, std::string_view time, bool& found) {
  found = false;
  std::string seconds;
  for (const std::string& line : test::LogLinesAsRead(log)) {
    if (test::MatchLoginLine(line, std::string(name), std::string(time), seconds)) found = true;
  }
  return seconds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::FuzzInput in(data, size);
  const std::string name = fuzzsupport::TakeUpperCasedName(in);
  const std::string_view time = in.Take(in.Byte() % 7);
  const std::string_view log = in.Rest();
  bool plainFound = false;
  const std::string plain = PlainSeconds(log, name, time, plainFound);
  for (const std::size_t blockSize : {logsearch::kSearchBlock, 1 + log.size() % 151}) {
    for (const auto reading :
         {logsearch::MemoryLogSource::Reading::kCopied, logsearch::MemoryLogSource::Reading::kInPlace}) {
      logsearch::MemoryLogSource source(log, reading);
      const logsearch::LoginSeconds got = logsearch::FindLoginSecondsIn(source, name, time, blockSize);
      FUZZ_CHECK(
          got.found == plainFound && got.seconds == plain &&
              got.hasFirstLine == (!log.empty() && log[0] != 26),
          "search in blocks of " + std::to_string(blockSize) + (source.InPlace() ? " in place" : "") + ": " +
              std::string(got.found ? "found \"" + fuzzsupport::Shown(got.seconds) + "\"" : "nothing") +
              (got.hasFirstLine ? ", a first line" : ", no first line") + "; plain reading: " +
              std::string(plainFound ? "found \"" + fuzzsupport::Shown(plain) + "\"" : "nothing"));
    }
  }
  return 0;
}
