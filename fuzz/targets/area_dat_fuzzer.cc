// bkzoemer.dat as any bytes, with any caller's and own area code: LoadLocalAreaCodes compared with a
// plain reading of the table (the first record of the caller's code gives the nine codes, a zero entry
// shows as nothing, a short record that is read ends the program with run-time error 100), and the
// zone it decides. The first bytes of the input are the two area codes (a length byte and up to four
// characters each); the rest is the file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "areacodes/area_code_table.h"
#include "state/program_state.h"
#include "support/fuzz_check.h"
#include "support/fuzz_input.h"
#include "support/sim_door.h"

namespace {

struct Expected {
  std::optional<int> exitCode;  // nullopt: the table was read
  std::array<std::string, 9> codes;
  int zone = 0;
};

Expected PlainReading(std::string_view dat, const std::string& caller, std::string own) {
  Expected e;
  if (own.size() >= 4 && own[3] == ' ') own.resize(3);
  for (std::size_t at = 0; at < dat.size(); at += LocalAreaCodeRecord::kSize) {
    if (dat.size() - at < LocalAreaCodeRecord::kSize) {
      e.exitCode = 100;
      return e;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(dat.data() + at);
    const LocalAreaCodeRecord record = LocalAreaCodeRecord::Decode(bytes);
    if (CodeText(record.AreaCode) == caller) {
      for (int k = 0; k < 9; ++k) e.codes[k] = CodeText(record.LocalCodes[k]);
      break;
    }
    e.codes.fill(std::string());
  }
  for (std::string& code : e.codes) {
    if (code == "00" || code == "0") code.clear();
  }
  e.zone = 2;
  for (const std::string& code : e.codes) {
    if (code == own) e.zone = 1;
  }
  return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static test::SimDoor door(test::TempDir::Place::kMemory);  // an ANSI caller, code page 437
  if (size > 52 * 64) return -1;
  fuzzsupport::FuzzInput in(data, size);
  const std::string caller(in.Take(in.Byte() % 5));
  const std::string own(in.Take(in.Byte() % 5));
  const std::string_view dat = in.Rest();
  static const bool laidOut = (door.WriteFiles(), true);  // the node once; the file under test each time
  (void)laidOut;
  door.dir().Write("prog/bkzoemer.dat", dat);
  if (door.Start()) std::abort();

  CallContext.callerAreaCode = caller;
  CallContext.ownAreaCode = own;
  const std::optional<int> code = test::ExitCodeOf(LoadLocalAreaCodes);
  const Expected wanted = PlainReading(dat, caller, own);
  FUZZ_CHECK(code == wanted.exitCode, "ended with " + std::to_string(code.value_or(-1)) + ", wanted " +
                                          std::to_string(wanted.exitCode.value_or(-1)));
  if (code) return 0;
  for (int k = 0; k < 9; ++k) {
    FUZZ_CHECK(LocalAreaCodes[k] == wanted.codes[k], "entry " + std::to_string(k + 1) + " is \"" +
                                                         LocalAreaCodes[k].str() + "\", wanted \"" +
                                                         wanted.codes[k] + "\"");
  }
  FUZZ_CHECK(CallZone == wanted.zone, "zone " + std::to_string(CallZone));
  return 0;
}
