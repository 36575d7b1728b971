// bkzoemer.ctl as any text: the own area code is the first line's first four characters, the line
// ending at CR, LF or CR LF and the file at character 26, also when the first line is longer than the
// reader's 64 KiB buffer (the first input byte asks for such a line, the second sets its length).
#include <cstddef>
#include <cstdint>
#include <string>

#include "areacodes/area_code_table.h"
#include "state/program_state.h"
#include "support/fuzz_check.h"
#include "support/fuzz_input.h"
#include "support/sim_door.h"

namespace {

constexpr std::size_t kBuffer = 64 * 1024;

std::string PlainFirstLineStart(const std::string& text) {
  std::string line;
  for (char c : text) {
    if (c == '\r' || c == '\n' || c == 26) break;
    if (line.size() < 4) line += c;
  }
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static test::SimDoor door(test::TempDir::Place::kMemory);
  fuzzsupport::FuzzInput in(data, size);
  const std::uint8_t shape = in.Byte();
  const std::uint8_t shortBy = in.Byte();
  std::string text;
  if (shape & 1) text.assign(kBuffer - shortBy, '7');  // a line end near the buffer's end
  text += in.Rest();
  static const bool laidOut = (door.WriteFiles(), true);  // the node once; the file under test each time
  (void)laidOut;
  door.dir().Write("prog/bkzoemer.ctl", text);
  if (door.Start()) std::abort();

  const std::optional<int> code = test::ExitCodeOf(ReadOwnAreaCode);
  FUZZ_CHECK(!code, "reading an existing bkzoemer.ctl ended the program with " + std::to_string(*code));
  const std::string wanted = PlainFirstLineStart(text);
  FUZZ_CHECK(CallContext.ownAreaCode == wanted, "own area code \"" +
                                                    fuzzsupport::Shown(CallContext.ownAreaCode.view()) +
                                                    "\", wanted \"" + fuzzsupport::Shown(wanted) + "\"");
  return 0;
}
