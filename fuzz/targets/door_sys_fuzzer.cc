// DOOR.SYS as any text: the reader's fields against a plain reading of its lines (the name from line
// 10 or 36, the location from 11, the phone from 13 or 12 and only one that looks like a number, COM0
// a local login, the values within their ranges), and a whole session opened from it alone.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/bbsfiles/door_sys.h"
#include "support/drop_session_checks.h"

namespace {

constexpr std::size_t kLargest = 8192;

void CheckFields(std::string_view text, const kit::DropFileFields& f) {
  const std::vector<std::string> lines = fuzzsupport::PlainDosLines(text);
  auto line = [&](std::size_t n) { return fuzzsupport::PlainLine(lines, n); };
  fuzzsupport::CheckFieldRanges(f);
  FUZZ_CHECK(f.userName == fuzzsupport::FirstGiven({line(10), line(36)}), "name not from line 10 or 36");
  FUZZ_CHECK(f.location == fuzzsupport::FirstGiven({line(11)}), "location not from line 11");
  FUZZ_CHECK(!f.dataPhone || *f.dataPhone == line(13) || *f.dataPhone == line(12), "phone not from 13 or 12");
  FUZZ_CHECK(!f.dataPhone || kit::dropfile::LooksLikePhoneNumber(*f.dataPhone), "a phone that is no number");
  const std::string port = kit::dropfile::Upper(line(1));
  if (port == "COM0" || port == "COM0:") FUZZ_CHECK(f.localLogin == true, "COM0 is no local login");
  if (f.localLogin == true) FUZZ_CHECK(port.rfind("COM0", 0) == 0, "a local login without COM0");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kLargest) return -1;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kit::DropFileFields fields = kit::ReadDoorSys(text);
  CheckFields(text, fields);
  fuzzsupport::RunDropFileSession("DOOR.SYS", text, fields.userName);
  return 0;
}
