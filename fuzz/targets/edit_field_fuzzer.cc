// The area-code field (DoorEditField with digits allowed, Enter ending it, as the door's N asks) fed
// with whatever a caller's terminal may send: bytes in pieces at moments the fuzzer chooses, on an ANSI,
// AVATAR or plain terminal, until the caller hangs up. After every edit the text holds digits only and
// no more than the field's width, the kit's screen shows it padded with the fill character, and the
// caller's terminal shows what the kit drew.
//
// Input: the terminal type, the field's width (0 to 6), the text at the start (a length byte and its
// characters), then the pieces (a byte with the length and the pause, then the bytes).
#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/session/door.h"
#include "kit/session/kit_internal.h"
#include "kit/session/kit_view.h"
#include "support/fuzz_check.h"
#include "support/fuzz_input.h"
#include "support/sim_door.h"
#include "support/terminal_decoder.h"

namespace {

constexpr std::int64_t kPauses[] = {0, 20'000, 200'000, 2'000'000};
constexpr int kColumn = 37;  // where the door's prompt leaves the cursor
constexpr int kRow = 22;
constexpr char kFill = ' ';

bool DigitsOnly(const std::string& text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return -1;
  fuzzsupport::FuzzInput in(data, size);
  const std::uint8_t choice = in.Byte();
  const kit::TerminalType type = choice % 3 == 0   ? kit::TerminalType::kAnsi
                                 : choice % 3 == 1 ? kit::TerminalType::kAvatar
                                                   : kit::TerminalType::kPlain;
  const kit::Charset charset = (choice & 0x80) ? kit::Charset::kUtf8 : kit::Charset::kCp437;
  const int width = in.Byte() % 7;
  std::string text(in.Take(in.Byte() % 8));
  for (char& c : text) c = static_cast<char>('0' + static_cast<unsigned char>(c) % 10);

  // A remote caller on a terminal of that type, the kit started for him.
  static test::SimDoor door(test::TempDir::Place::kMemory);
  door.exitInfo->attribute = type == kit::TerminalType::kAnsi ? bbsfiles::kAttrAnsi : 0;
  door.exitInfo->attribute2 = type == kit::TerminalType::kAvatar ? bbsfiles::kAttr2Avatar : 0;
  door.charset = charset == kit::Charset::kUtf8 ? std::optional<std::string>("utf8") : std::nullopt;
  door.WriteFiles();
  if (door.Start()) std::abort();
  kit::SimPlatform& sim = *door.platform;
  std::int64_t at = sim.AtSeconds(0.1);
  while (!in.empty()) {
    const std::uint8_t header = in.Byte();
    at += kPauses[header >> 6];
    sim.CallerSendsAt(at, std::string(in.Take(header & 0x3F)));
  }
  sim.HangupAt(at + 1'000'000);

  test::TerminalDecoder terminal(type, charset);
  std::size_t decoded = 0;
  const DoorCharSet digits = DoorCharSetOf("0123456789");
  const DoorCharSet ending = DoorCharSetOf("\r");
  const std::optional<int> code = test::ExitCodeOf([&] {
    DoorGotoXY(kColumn, kRow);
    for (;;) {
      const char key = DoorEditField(text, width, digits, ending, kFill);
      FUZZ_CHECK(key == '\r', "the field ended on a key outside its ending set");
      FUZZ_CHECK(DigitsOnly(text), "the text holds more than digits: " + fuzzsupport::Shown(text));
      FUZZ_CHECK(static_cast<int>(text.size()) <= width, "the text is longer than the field");
      for (int i = 0; i < width; ++i) {
        const char shown = static_cast<char>(kit::KitView().screen.at(kColumn + i, kRow).ch);
        const char wanted = i < static_cast<int>(text.size()) ? text[i] : kFill;
        FUZZ_CHECK(shown == wanted, "the field shows another text than it holds");
      }
      kit::FlushOutput();
      if (type != kit::TerminalType::kPlain && !kit::KitView().carrierLost) {
        terminal.Feed(std::string_view(sim.sentToCaller()).substr(decoded));
        decoded = sim.sentToCaller().size();
        const std::string difference = test::ScreenDifference(
            terminal.screen(), test::CallerView(kit::KitView().screen, charset), false);
        FUZZ_CHECK(difference.empty(), "the caller sees another field: " + difference);
        FUZZ_CHECK(terminal.stats().strayControls == 0, "stray control bytes sent to the caller");
      }
      DoorGotoXY(kColumn, kRow);
    }
  });
  FUZZ_CHECK(code == 0, "the caller's hang-up ended the field with " + std::to_string(code.value_or(-1)));
  FUZZ_CHECK(DigitsOnly(text) && static_cast<int>(text.size()) <= width, "the text at the hang-up is wrong");
  return 0;
}
