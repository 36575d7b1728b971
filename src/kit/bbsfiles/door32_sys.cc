#include "kit/bbsfiles/door32_sys.h"

#include <limits>

#include "kit/bbsfiles/text_lines.h"

namespace kit {

using dropfile::Line;

DropFileFields ReadDoor32Sys(std::string_view text) {
  const std::vector<std::string_view> lines = DropFileLineViews(text, kDoor32SysLines);
  DropFileFields f;
  if (const auto commType = dropfile::LeadingNumber(Line(lines, 1), 0, 2))
    f.commType = static_cast<int>(*commType);
  const std::optional<long> handle =
      dropfile::LeadingNumber(Line(lines, 2), 0, std::numeric_limits<int>::max());
  if (f.commType == 2 && handle) f.socketHandle = handle;
  f.lineSpeed = dropfile::LeadingNumber(Line(lines, 3), 0, dropfile::kMaxLineSpeed);
  f.userName = dropfile::Text(Line(lines, 6));
  if (!f.userName) f.userName = dropfile::Text(Line(lines, 7));
  if (const auto level = dropfile::LeadingNumber(Line(lines, 8), 0, 0xFFFF))
    f.securityLevel = static_cast<int>(*level);

  const bool inSeconds = dropfile::Upper(Line(lines, 4)).rfind("WWIV", 0) == 0;
  const std::optional<long> left =
      dropfile::LeadingNumber(Line(lines, 9), 0, std::numeric_limits<long>::max());
  if (left) f.minutesLeft = dropfile::Minutes(inSeconds ? *left / 60 : *left);

  switch (dropfile::LeadingNumber(Line(lines, 10), 0, 4).value_or(-1)) {
    case 0:
      f.terminal = TerminalType::kPlain;
      break;
    case 1:
    case 3:
    case 4:
      f.terminal = TerminalType::kAnsi;
      break;
    case 2:
      f.terminal = TerminalType::kAvatar;
      break;
    default:
      break;
  }
  if (const auto node = dropfile::LeadingNumber(Line(lines, 11), 0, 0xFFFF)) f.node = static_cast<int>(*node);
  return f;
}

}  // namespace kit
