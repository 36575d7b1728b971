#include "kit/bbsfiles/dorinfo_def.h"

#include <limits>

#include "kit/bbsfiles/text_lines.h"

namespace kit {

using dropfile::Line;

DropFileFields ReadDorinfo(std::string_view text) {
  const std::vector<std::string_view> lines = DropFileLineViews(text, kDorinfoLines);
  DropFileFields f;
  f.systemName = dropfile::Text(Line(lines, 1));
  f.localLogin = dropfile::LocalFromComPort(Line(lines, 4));
  f.lineSpeed = dropfile::LeadingNumber(Line(lines, 5), 0, dropfile::kMaxLineSpeed);

  const std::string_view first = Line(lines, 7);
  const std::string_view last = Line(lines, 8);
  if (first.empty() || last.empty() || first == last) {
    f.userName = dropfile::Text(first.empty() ? last : first);
  } else {
    f.userName = std::string(first) + " " + std::string(last);
  }
  f.location = dropfile::Text(Line(lines, 9));
  if (const auto graphics = dropfile::LeadingNumber(Line(lines, 10), 0, 2))
    f.terminal = *graphics == 0 ? TerminalType::kPlain : TerminalType::kAnsi;
  if (const auto level = dropfile::LeadingNumber(Line(lines, 11), 0, 0xFFFF))
    f.securityLevel = static_cast<int>(*level);
  f.minutesLeft =
      dropfile::Minutes(dropfile::LeadingNumber(Line(lines, 12), 0, std::numeric_limits<long>::max()));
  return f;
}

}  // namespace kit
