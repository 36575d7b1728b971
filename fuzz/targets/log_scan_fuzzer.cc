// The log scan's fast path (the places where the login time's bytes and the name stand close together
// found from the end 64 bytes at a time, only their lines judged, character 26 looked for only before
// the line found) against a plain reading of its rule, line by line from the start: read up to the
// first character 26; a line ends at CR, CR LF or LF and counts with its first 75 characters; it
// matches when its upper-cased form holds the name and has the login time at a position p from 1 to 20
// (the five characters from p, fewer where the line ends); the seconds are the characters at p + 6 and
// p + 7; the last matching line wins and within it the last p. Any divergence is a finding.
//
// Input: a length byte and the name (upper-cased, a to z, as the door does before the scan), a length
// byte and the login time, then the log, which ends where the fuzzer's buffer ends so that a read past
// it is caught.
#include <cstddef>
#include <cstdint>
#include <string>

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
  bool found = false;
  const std::string seconds = FindLoginSeconds(log, name, time, found);
  bool plainFound = false;
  const std::string plain = PlainSeconds(log, name, time, plainFound);
  FUZZ_CHECK(found == plainFound && seconds == plain,
             "scan: " + std::string(found ? "found \"" + fuzzsupport::Shown(seconds) + "\"" : "nothing") +
                 "; plain reading: " +
                 std::string(plainFound ? "found \"" + fuzzsupport::Shown(plain) + "\"" : "nothing"));
  return 0;
}
