// DORINFOx.DEF as any text, as the only drop file of a session without RemoteAccess files: the
// reader's fields against a plain reading of its lines (the name from lines 7 and 8, once where both
// hold the same, the BBS's name from line 1, COM0 a local login), and a whole session opened from it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/bbsfiles/dorinfo_def.h"
#include "support/drop_session_checks.h"

namespace {

constexpr std::size_t kLargest = 4096;

void CheckFields(std::string_view text, const kit::DropFileFields& f) {
  const std::vector<std::string> lines = fuzzsupport::PlainDosLines(text);
  auto line = [&](std::size_t n) { return fuzzsupport::PlainLine(lines, n); };
  fuzzsupport::CheckFieldRanges(f);
  const std::string first = line(7), last = line(8);
  std::optional<std::string> name = fuzzsupport::FirstGiven({first, last});
  if (!first.empty() && !last.empty() && first != last) name = first + " " + last;
  FUZZ_CHECK(f.userName == name, "name not from lines 7 and 8");
  FUZZ_CHECK(f.systemName == fuzzsupport::FirstGiven({line(1)}), "BBS name not from line 1");
  const std::string port = kit::dropfile::Upper(line(4));
  if (port == "COM0" || port == "COM0:") FUZZ_CHECK(f.localLogin == true, "COM0 is no local login");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kLargest) return -1;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kit::DropFileFields fields = kit::ReadDorinfo(text);
  CheckFields(text, fields);
  fuzzsupport::RunDropFileSession("DORINFO1.DEF", text, fields.userName);
  return 0;
}
