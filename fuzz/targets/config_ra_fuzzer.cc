// CONFIG.RA as any bytes: the BBS's name and the log's path within their slots, and a whole session
// with it: a version too old ends at start-up, a record of the wrong size with a read error, a log
// path that names nothing with the open's error; whatever it holds, the end is clean and EXITINFO.BBS
// goes back untouched. Log paths are DOS paths; every drive letter is mapped into the scratch
// directory, and a session is run only when the path stays inside it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dos/dos_path.h"
#include "kit/bbsfiles/config_ra.h"
#include "kit/bbsfiles/record_fields.h"
#include "support/session_checks.h"

namespace {

constexpr std::size_t kLargest = 3 * 6331 + 100;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kLargest) return -1;
  const bbsfiles::Bytes file(data, data + size);
  const kit::ConfigRaFields fields = kit::ReadConfigRa(file);
  FUZZ_CHECK(fields.systemName.size() <= 30, "system name longer than its slot");
  FUZZ_CHECK(fields.logPath.size() <= 60, "log path longer than its slot");

  test::SimDoor& run = fuzzsupport::ProcessDoorRun();
  // The kit logs to the first record's path; the log scan reads the last record's.
  for (std::size_t record = 0; record < size; record += kit::kConfigRaSize) {
    const std::string path = kit::PascalText(std::span(file).subspan(record), 1410, 60);
    if (!path.empty() && !fuzzsupport::SafeForTheRun(run, dos::HostPath(path))) return 0;
  }
  // A relative path is relative to the current directory, the scratch directory; the log there is
  // the BBS's log of the run.
  run.files.clear();
  run.PutFile("CONFIG.RA", file);
  run.WriteFiles();
  const std::string exitInfo = test::ReadFile(run.ExitInfoPath());
  const int code = run.Run();
  fuzzsupport::CheckEnd(code);
  if (fields.version < 0x200) FUZZ_CHECK(code == 1, "an old version did not end the start-up");
  fuzzsupport::CheckExitInfoBack(run, exitInfo);
  fuzzsupport::CheckCallerOutput(run);
  fuzzsupport::CheckLocalOutput(run);
  return 0;
}
