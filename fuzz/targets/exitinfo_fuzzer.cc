// EXITINFO.BBS as a BBS (or anything else) may leave it: any length, any bytes. The reader's fields
// stay within their slots, and a whole session run with the file (the caller's name, location and
// phone number drawn on the bill and on the status line, in the terminal type the file asks for) ends
// cleanly, sends nothing but clean terminal codes and gives the file back byte for byte.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/bbsfiles/exitinfo.h"
#include "kit/bbsfiles/exitinfo_writeback.h"
#include "support/session_checks.h"

namespace {

constexpr std::size_t kLargest = 8192;  // larger files are read the same way, only slower

void CheckFields(const bbsfiles::Bytes& file) {
  const auto record = kit::ExitInfoRecord(file);
  const kit::ExitInfoFields fields = kit::ReadExitInfo(record);
  FUZZ_CHECK(fields.userName.size() <= 35, "name longer than its slot");
  FUZZ_CHECK(fields.location.size() <= 25, "location longer than its slot");
  FUZZ_CHECK(fields.dataPhone.size() <= 15, "phone longer than its slot");
  FUZZ_CHECK(fields.loginTime.size() <= 5, "login time longer than its slot");
  const std::string name(reinterpret_cast<const char*>(record.data() + 242), fields.userName.size());
  FUZZ_CHECK(fields.userName == name, "name not taken from offset 242");

  // Written back with the sysop's minutes: the time limit word and nothing else changes.
  const int extra = static_cast<int>(file.size() % 11) - 5;
  const std::vector<std::uint8_t> back = kit::ExitInfoForBbs(file, extra);
  FUZZ_CHECK(back.size() == file.size(), "write-back changed the length");
  for (std::size_t i = 0; i < file.size(); ++i) {
    if (file.size() >= 1295 && (i == 1293 || i == 1294)) continue;
    FUZZ_CHECK(back[i] == file[i], "write-back changed byte " + std::to_string(i));
  }
  if (file.size() >= 1295) {
    const int before = file[1293] | (file[1294] << 8);
    const int after = back[1293] | (back[1294] << 8);
    const int wanted = std::min(std::max(before + extra, 0), 0xFFFF);
    FUZZ_CHECK(after == wanted, "time limit " + std::to_string(after) + ", wanted " + std::to_string(wanted));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kLargest) return -1;
  const bbsfiles::Bytes file(data, data + size);
  CheckFields(file);

  test::SimDoor& run = fuzzsupport::ProcessDoorRun();
  // The length picks the caller's character set, so that both are tried without taking a byte of the file.
  run.charset = size % 2 == 1 ? std::optional<std::string>("utf8") : std::nullopt;
  run.files.clear();
  run.PutFile("EXITINFO.BBS", file);
  run.WriteFiles();
  const int code = run.Run();
  fuzzsupport::CheckEnd(code);
  FUZZ_CHECK(code == 4 || code == 0, "a session with a valid node ended with " + std::to_string(code));
  fuzzsupport::CheckExitInfoBack(run, std::string_view(reinterpret_cast<const char*>(data), size));
  fuzzsupport::CheckCallerOutput(run);
  fuzzsupport::CheckLocalOutput(run);
  return 0;
}
