// DOOR32.SYS as any text, the only drop file beside EXITINFO.BBS (as Linux BBSes often leave it): its
// lines read as the DOS reader reads them, the numbers within their ranges, a handle that is no open
// socket of the door's left alone, and a whole session that ends cleanly with EXITINFO.BBS untouched.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/drop_files.h"
#include "support/dos_lines.h"
#include "support/session_checks.h"

namespace {

constexpr std::size_t kLargest = 4096;

void CheckFields(std::string_view text) {
  const std::vector<std::string> lines = kit::DropFileLines(text);
  FUZZ_CHECK(lines == fuzzsupport::PlainDosLines(text), "lines differ from a plain reading");
  const kit::Door32Fields fields = kit::ParseDoor32(text);
  FUZZ_CHECK(fields.commType >= -1 && fields.commType <= 2, "comm type out of range");
  FUZZ_CHECK(fields.minutesLeft >= -1 && fields.minutesLeft <= 0xFFFF, "minutes out of range");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kLargest) return -1;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckFields(text);

  simrun::DoorRun& run = fuzzsupport::ProcessDoorRun();
  run.dorinfo.reset();
  run.door32.reset();
  if (!run.WriteFiles()) std::abort();
  if (!simrun::WriteWholeFile(run.Node() + "/door32.sys", text)) std::abort();
  const std::string exitInfo = simrun::ReadWholeFile(run.ExitInfoPath());
  const int code = run.Run();
  FUZZ_CHECK(code == 4 || code == 0, "a session with a valid node ended with " + std::to_string(code));
  FUZZ_CHECK(kit::gKit.platform == nullptr || run.platform->request().door32Handle == -1,
             "a handle that is no socket of this process was taken for the caller's line");
  fuzzsupport::CheckExitInfoBack(run, exitInfo);
  fuzzsupport::CheckCallerOutput(run);
  fuzzsupport::CheckLocalOutput(run);
  return 0;
}
