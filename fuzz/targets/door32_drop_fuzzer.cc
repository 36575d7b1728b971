// DOOR32.SYS as any text, as the only drop file of a session without RemoteAccess files: the reader's
// fields against a plain reading of its lines (the name from line 6 or 7, never a local login, a socket
// only with comm type 2), and a whole session opened from it alone, in which a handle that is no socket
// of the door's is left alone.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/bbsfiles/door32_sys.h"
#include "support/drop_session_checks.h"

namespace {

constexpr std::size_t kLargest = 4096;

void CheckFields(std::string_view text, const kit::DropFileFields& f) {
  const std::vector<std::string> lines = fuzzsupport::PlainDosLines(text);
  auto line = [&](std::size_t n) { return fuzzsupport::PlainLine(lines, n); };
  fuzzsupport::CheckFieldRanges(f);
  FUZZ_CHECK(f.userName == fuzzsupport::FirstGiven({line(6), line(7)}), "name not from line 6 or 7");
  FUZZ_CHECK(!f.localLogin, "DOOR32.SYS taken to tell a local login");
  FUZZ_CHECK(!f.socketHandle || (line(1).find_first_not_of("+0") != std::string::npos &&
                                 line(1)[line(1).find_first_not_of("+0")] == '2'),
             "a socket without comm type 2");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kLargest) return -1;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kit::DropFileFields fields = kit::ReadDoor32Sys(text);
  CheckFields(text, fields);
  fuzzsupport::RunDropFileSession("door32.sys", text, fields.userName);
  FUZZ_CHECK(kit::KitView().platform == nullptr || kit::KitView().platform->Line() == nullptr ||
                 fuzzsupport::ProcessDoorRun().platform->request().socketHandle == -1,
             "a handle that is no socket of this process was taken for the caller's line");
  return 0;
}
