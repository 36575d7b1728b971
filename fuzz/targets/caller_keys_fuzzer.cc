// A whole session driven by whatever a caller's terminal sends: the bill, the meter, the menu, the
// area-code field and the price box fed with bytes in pieces at moments the fuzzer chooses, on an ANSI,
// AVATAR or plain terminal, until the caller leaves or hangs up. The caller can only do what the door
// allows: the session ends by Q (exit code 4, and only when a Q was sent) or by the hang-up (0);
// EXITINFO.BBS goes back untouched; the area code stays digits; and what went down the line is clean
// terminal codes that show the screen the kit drew.
//
// Input: the terminal type (and the character set), then pieces (a byte with the length and the
// pause, then the bytes).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "state/program_state.h"
#include "support/fuzz_input.h"
#include "support/session_checks.h"

namespace {

constexpr std::int64_t kPauses[] = {0, 30'000, 400'000, 3'000'000};

struct Piece {
  std::int64_t at;  // microseconds after the start
  std::string bytes;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 8192) return -1;
  fuzzsupport::FuzzInput in(data, size);
  const std::uint8_t choice = in.Byte();
  std::vector<Piece> pieces;
  std::int64_t at = 500'000;
  bool quits = false;
  while (!in.empty()) {
    const std::uint8_t header = in.Byte();
    at += kPauses[header >> 6];
    pieces.push_back({at, std::string(in.Take(header & 0x3F))});
    quits = quits || pieces.back().bytes.find_first_of("qQ") != std::string::npos;
  }

  test::SimDoor& run = fuzzsupport::ProcessDoorRun();
  run.exitInfo->attribute = choice % 3 == 0 ? bbsfiles::kAttrAnsi : 0;
  run.exitInfo->attribute2 = choice % 3 == 1 ? bbsfiles::kAttr2Avatar : 0;
  run.charset = (choice & 0x80) ? std::optional<std::string>("utf8") : std::nullopt;
  run.script = [&pieces, at](kit::SimPlatform& p) {
    for (const Piece& piece : pieces) p.CallerSendsAt(p.AtSeconds(0) + piece.at, piece.bytes);
    p.HangupAt(p.AtSeconds(0) + at + 2'000'000);
  };
  run.WriteFiles();
  const std::string exitInfo = test::ReadFile(run.ExitInfoPath());
  const int code = run.Run();
  FUZZ_CHECK(code == 0 || (code == 4 && quits), "the session ended with " + std::to_string(code));
  for (char c : CallContext.callerAreaCode.view())
    FUZZ_CHECK(c >= '0' && c <= '9', "a caller's area code of more than digits");
  fuzzsupport::CheckExitInfoBack(run, exitInfo);
  fuzzsupport::CheckCallerOutput(run);
  fuzzsupport::CheckLocalOutput(run);
  return 0;
}
