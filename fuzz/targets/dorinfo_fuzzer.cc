// DORINFO1.DEF as any text: its lines read as the DOS reader reads them (compared with a plain
// reading), the numbers within their ranges, and a whole session that it describes (a local login or a
// caller on the line, the minutes left) ends cleanly with EXITINFO.BBS given back untouched.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/bbsfiles/dorinfo_def.h"
#include "kit/bbsfiles/text_lines.h"
#include "support/dos_lines.h"
#include "support/session_checks.h"

namespace {

constexpr std::size_t kLargest = 4096;

void CheckFields(std::string_view text) {
  const std::vector<std::string> lines = kit::DropFileLines(text);
  const std::vector<std::string> plain = fuzzsupport::PlainDosLines(text);
  FUZZ_CHECK(lines == plain, "lines: " + std::to_string(lines.size()) + " read, " +
                                 std::to_string(plain.size()) + " in a plain reading of " +
                                 fuzzsupport::Shown(text));
  const kit::DropFileFields fields = kit::ReadDorinfo(text);
  FUZZ_CHECK(fields.minutesLeft.value_or(0) >= 0 && fields.minutesLeft.value_or(0) <= 0xFFFF,
             "minutes out of range");
  FUZZ_CHECK(fields.securityLevel.value_or(0) >= 0 && fields.securityLevel.value_or(0) <= 0xFFFF,
             "security out of range");
  std::string port = plain.size() >= 4 ? plain[3] : std::string();
  for (char& c : port) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  // COM0 (or COM00), with or without a colon, as DOOR.SYS line 1 writes it too.
  const bool local = port == "COM0" || port == "COM0:" || port == "COM00" || port == "COM00:";
  FUZZ_CHECK(fields.localLogin.value_or(false) == local, "local login is line 4 being COM0");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kLargest) return -1;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckFields(text);

  fuzzsupport::RunWithDropFile("DORINFO1.DEF", text);
  return 0;
}
