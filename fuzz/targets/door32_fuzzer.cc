// DOOR32.SYS as any text, the only drop file beside EXITINFO.BBS (as Linux BBSes often leave it): its
// lines read as the DOS reader reads them, the numbers within their ranges, a handle that is no open
// socket of the door's left alone, and a whole session that ends cleanly with EXITINFO.BBS untouched.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/bbsfiles/door32_sys.h"
#include "kit/bbsfiles/text_lines.h"
#include "support/dos_lines.h"
#include "support/session_checks.h"

namespace {

constexpr std::size_t kLargest = 4096;

void CheckFields(std::string_view text) {
  const std::vector<std::string> lines = kit::DropFileLines(text);
  FUZZ_CHECK(lines == fuzzsupport::PlainDosLines(text), "lines differ from a plain reading");
  const kit::DropFileFields fields = kit::ReadDoor32Sys(text);
  FUZZ_CHECK(fields.commType.value_or(0) >= 0 && fields.commType.value_or(0) <= 2, "comm type out of range");
  FUZZ_CHECK(fields.minutesLeft.value_or(0) >= 0 && fields.minutesLeft.value_or(0) <= 0xFFFF,
             "minutes out of range");
  FUZZ_CHECK(!fields.socketHandle || fields.commType == 2, "a socket without comm type 2");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kLargest) return -1;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckFields(text);

  const test::SimDoor& run = fuzzsupport::RunWithDropFile("door32.sys", text);
  FUZZ_CHECK(kit::KitView().platform == nullptr || run.platform->request().socketHandle == -1,
             "a handle that is no socket of this process was taken for the caller's line");
  return 0;
}
