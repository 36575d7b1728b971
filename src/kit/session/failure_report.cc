#include "kit/session/failure_report.h"

#include "kit/session/kit_state.h"

namespace kit {
namespace {

// How long a caller has to read a failure, unless a key comes first.
constexpr std::int64_t kFailureShownMicros = 3'000'000;
constexpr unsigned char kBlackSquare = 0xFE;  // code page 437

std::string WithoutSquares(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (static_cast<unsigned char>(c) != kBlackSquare) out += c;
  }
  const std::size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

}  // namespace

void HoldForTheCaller() {
  Platform* platform = gKit.platform;
  CallerLine* line = platform != nullptr ? platform->Line() : nullptr;
  if (line == nullptr || gKit.carrierLost) return;
  dos::Clock& clock = platform->Clock();
  const std::int64_t until = clock.MonotonicMicros() + kFailureShownMicros;
  for (;;) {
    std::uint8_t key[64];
    if (line->Receive(key, sizeof key) != 0) return;  // a key, or the caller has gone
    // A key on the local keyboard too: the wait must not spin on one that nobody takes.
    if (LocalConsole* console = platform->Console();
        console != nullptr && console->ReadKeys(key, sizeof key) != 0)
      return;
    if (platform->PendingSignal() != 0) return;
    const std::int64_t left = until - clock.MonotonicMicros();
    if (left <= 0) return;
    platform->WaitForInput(clock.WallMicros() + left);
  }
}

void LogToSystem(std::string_view text) {
  if (gKit.platform != nullptr) gKit.platform->LogToSystem(gKit.options.names.name, WithoutSquares(text));
}

std::string StandardErrorLine(std::string_view text) {
  if (gKit.platform != nullptr && gKit.platform->StandardErrorIsOnScreen()) return {};
  const std::string& name = gKit.options.names.name;
  std::string line = name.empty() ? std::string() : name + ": ";
  for (unsigned char c : WithoutSquares(text)) line += c < 0x80 ? static_cast<char>(c) : '?';
  return line + "\n";
}

}  // namespace kit
