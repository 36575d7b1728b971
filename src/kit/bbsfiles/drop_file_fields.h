// What one text drop file says of the session, in one form for every format the kit reads when no
// RemoteAccess files are there: DOOR.SYS, DOOR32.SYS, CHAIN.TXT and DORINFOx.DEF (door_sys.h,
// door32_sys.h, chain_txt.h and dorinfo_def.h say which line gives what). A value the file does not
// give (its line is missing, empty, or not of the line's form) is absent. Which file wins where several
// give a value is the session room's choice (kit/session/session_sources.h).
//
// Texts are kept as the file holds them: code page 437, trimmed of surrounding blanks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/terminal/terminal_type.h"

namespace kit {

enum class DropFileKind { kDoorSys, kDoor32Sys, kChainTxt, kDorinfo };

// A time of day as a drop file writes it.
struct DropFileClock {
  int hour = 0;     // 0 to 23 as written
  int minute = 0;   // 0 to 59
  int second = -1;  // 0 to 59, or -1 when the file gives hours and minutes only
  // Written hh:mm with an hour of 1 to 12, so possibly a 12-hour reading without am or pm.
  bool mayBeTwelveHour = false;
  friend bool operator==(const DropFileClock&, const DropFileClock&) = default;
};

struct DropFileFields {
  std::optional<std::string> userName;
  std::optional<std::string> location;
  std::optional<std::string> dataPhone;
  std::optional<std::string> systemName;
  std::optional<std::int32_t> timesCalled;
  std::optional<TerminalType> terminal;
  std::optional<int> minutesLeft;  // 0 to 65535
  std::optional<bool> localLogin;  // only where the file can tell a local login from a caller
  std::optional<DropFileClock> loginTime;
  std::optional<int> securityLevel;  // 0 to 65535
  std::optional<long> lineSpeed;     // bits per second
  std::optional<long> socketHandle;  // the caller's socket as the file names it
  std::optional<int> node;
  // DOOR32.SYS line 1 as written: 0 local, 1 serial, 2 telnet. What it says of the caller is the
  // session's rule: BBSes write 0 for remote callers too.
  std::optional<int> commType;
};

// What the readers share.
namespace dropfile {

// The fastest line a drop file can mean; a larger number is nonsense, no line speed.
inline constexpr long kMaxLineSpeed = 100'000'000;

// Line `number` (from 1) of `lines`, or an empty view when the file has fewer lines.
std::string_view Line(const std::vector<std::string_view>& lines, std::size_t number);
// The text of a line, absent when the line is empty.
std::optional<std::string> Text(std::string_view line);
// The whole number a line starts with ("38400 BAUD,N,8,1" gives 38400, "3600.00" gives 3600), within
// [low, high]; absent when the line starts otherwise or the number lies outside.
std::optional<long> LeadingNumber(std::string_view line, long low, long high);
// A number of minutes (0 to 65535) from a number of seconds or minutes, absent when out of range.
std::optional<int> Minutes(std::optional<long> minutes);
// A line that holds a telephone number: digits, at least three of them and not all zero (placeholders
// such as 00-0000-0000 hold no number), and no characters but blanks and - ( ) + . /
bool LooksLikePhoneNumber(std::string_view line);
// A COM port as DOOR.SYS line 1 and DORINFO line 4 write it: COM0 or COM0: (a local login) gives
// true, COM1 to COM99 (with or without the colon) false, anything else nothing.
std::optional<bool> LocalFromComPort(std::string_view line);
// hh:mm (or h:mm) with an hour of 0 to 23 and a minute of 0 to 59; anything after the minutes is
// ignored ("14:05:37" gives 14:05).
std::optional<DropFileClock> ClockOf(std::string_view line);
// Letters a to z turned into A to Z.
std::string Upper(std::string_view text);

}  // namespace dropfile
}  // namespace kit
