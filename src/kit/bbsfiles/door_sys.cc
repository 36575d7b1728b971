#include "kit/bbsfiles/door_sys.h"

#include <algorithm>
#include <limits>

#include "kit/bbsfiles/text_lines.h"

namespace kit {

using dropfile::Line;

DropFileFields ReadDoorSys(std::string_view text) {
  const std::vector<std::string_view> lines = DropFileLineViews(text, kDoorSysLines);
  DropFileFields f;
  f.localLogin = dropfile::LocalFromComPort(Line(lines, 1));
  f.lineSpeed = dropfile::LeadingNumber(Line(lines, 2), 0, dropfile::kMaxLineSpeed);
  if (const auto node = dropfile::LeadingNumber(Line(lines, 4), 0, 0xFFFF)) f.node = static_cast<int>(*node);
  f.userName = dropfile::Text(Line(lines, 10));
  if (!f.userName) f.userName = dropfile::Text(Line(lines, 36));
  f.location = dropfile::Text(Line(lines, 11));
  for (std::size_t phoneLine : {13, 12}) {
    if (dropfile::LooksLikePhoneNumber(Line(lines, phoneLine))) {
      f.dataPhone = std::string(Line(lines, phoneLine));
      break;
    }
  }
  if (const auto level = dropfile::LeadingNumber(Line(lines, 15), 0, 0xFFFF))
    f.securityLevel = static_cast<int>(*level);
  if (const auto calls =
          dropfile::LeadingNumber(Line(lines, 16), 0, std::numeric_limits<std::int32_t>::max()))
    f.timesCalled = static_cast<std::int32_t>(*calls);

  const auto seconds = dropfile::LeadingNumber(Line(lines, 18), 0, std::numeric_limits<long>::max());
  const std::optional<int> fromSeconds = seconds ? dropfile::Minutes(*seconds / 60) : std::nullopt;
  const std::optional<int> fromMinutes =
      dropfile::Minutes(dropfile::LeadingNumber(Line(lines, 19), 0, std::numeric_limits<long>::max()));
  if (fromSeconds && fromMinutes) {
    f.minutesLeft = std::min(*fromSeconds, *fromMinutes);
  } else {
    f.minutesLeft = fromSeconds ? fromSeconds : fromMinutes;
  }

  const std::string graphics = dropfile::Upper(Line(lines, 20));
  if (graphics == "GR" || graphics == "RIP") f.terminal = TerminalType::kAnsi;
  if (graphics == "NG" || graphics == "7E") f.terminal = TerminalType::kPlain;

  const std::optional<DropFileClock> thisCall = dropfile::ClockOf(Line(lines, 44));
  const std::optional<DropFileClock> lastCall = dropfile::ClockOf(Line(lines, 45));
  auto midnight = [](const std::optional<DropFileClock>& c) { return c && c->hour == 0 && c->minute == 0; };
  if (thisCall && !(midnight(thisCall) && midnight(lastCall))) f.loginTime = thisCall;
  return f;
}

}  // namespace kit
