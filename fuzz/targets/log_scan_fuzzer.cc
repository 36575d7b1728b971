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

#include "door/log_scan.h"
#include "support/fuzz_check.h"
#include "support/fuzz_input.h"

namespace {

std::string PlainSeconds(std::string_view log, std::string_view name, std::string_view time, bool& found) {
  found = false;
  std::string seconds;
  if (name.empty() || time.empty() || time.size() > 5) return seconds;
  if (const std::size_t mark = log.find('\x1A'); mark != std::string_view::npos) log = log.substr(0, mark);
  std::size_t start = 0;
  while (start < log.size()) {
    std::size_t end = start;
    while (end < log.size() && log[end] != '\r' && log[end] != '\n') ++end;
    std::string line(log.substr(start, std::min<std::size_t>(end - start, 75)));
    for (char& c : line) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (line.find(name) != std::string::npos) {
      std::size_t last = 0;
      for (std::size_t p = 1; p <= 20 && p - 1 < line.size(); ++p) {
        if (line.compare(p - 1, 5, time) == 0) last = p;
      }
      if (last > 0) {
        found = true;
        seconds.clear();
        for (std::size_t i = last + 6; i <= last + 7 && i <= line.size(); ++i) seconds += line[i - 1];
      }
    }
    start = end + (end + 1 < log.size() && log[end] == '\r' && log[end + 1] == '\n' ? 2 : 1);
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
