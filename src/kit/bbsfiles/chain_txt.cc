#include "kit/bbsfiles/chain_txt.h"

#include <limits>

#include "kit/bbsfiles/text_lines.h"

namespace kit {

using dropfile::Line;

namespace {
constexpr long kSecondsPerDay = 24 * 60 * 60;
}

DropFileFields ReadChainTxt(std::string_view text) {
  const std::vector<std::string_view> lines = DropFileLineViews(text, kChainTxtLines);
  DropFileFields f;
  f.userName = dropfile::Text(Line(lines, 3));
  if (!f.userName) f.userName = dropfile::Text(Line(lines, 2));
  if (const auto level = dropfile::LeadingNumber(Line(lines, 11), 0, 0xFFFF))
    f.securityLevel = static_cast<int>(*level);
  if (const auto ansi = dropfile::LeadingNumber(Line(lines, 14), 0, 1))
    f.terminal = *ansi == 1 ? TerminalType::kAnsi : TerminalType::kPlain;
  if (const auto remote = dropfile::LeadingNumber(Line(lines, 15), 0, 1)) f.localLogin = *remote == 0;
  if (const auto seconds = dropfile::LeadingNumber(Line(lines, 16), 0, std::numeric_limits<long>::max()))
    f.minutesLeft = dropfile::Minutes(*seconds / 60);
  f.lineSpeed = dropfile::LeadingNumber(Line(lines, 20), 0, dropfile::kMaxLineSpeed);
  f.systemName = dropfile::Text(Line(lines, 22));

  const std::optional<long> loginSecond = dropfile::LeadingNumber(Line(lines, 24), 0, kSecondsPerDay - 1);
  const std::optional<long> secondsOnline =
      dropfile::LeadingNumber(Line(lines, 25), 0, std::numeric_limits<long>::max());
  if (loginSecond && !(*loginSecond == 0 && secondsOnline.value_or(0) == 0)) {
    DropFileClock clock;
    clock.hour = static_cast<int>(*loginSecond / 3600);
    clock.minute = static_cast<int>(*loginSecond / 60 % 60);
    clock.second = static_cast<int>(*loginSecond % 60);
    f.loginTime = clock;
  }
  return f;
}

}  // namespace kit
