// Where a session opened from text drop files takes each of its values. A BBS may leave several drop
// files (WWIV writes all four), each holding some values, some of them wrongly: the table in
// session_sources.cc names, for every value, the files in the order in which they hold it best. The
// sysop's guide (docs/sysop-guide.md) says the same with the line numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/bbsfiles/drop_file_fields.h"
#include "kit/terminal/terminal_type.h"

namespace kit {

// One drop file as read.
struct DropFileRead {
  DropFileKind kind;
  std::string name;  // as found, for messages ("door.sys")
  DropFileFields fields;
};

// The session's values as the drop files give them.
struct SessionChoice {
  std::string userName;
  std::string location;
  std::string dataPhone;
  std::string systemName;
  std::optional<std::int32_t> timesCalled;  // absent: no file gives it
  TerminalType terminal = TerminalType::kPlain;
  std::optional<int> minutesLeft;
  bool localLogin = false;
  std::optional<DropFileClock> loginTime;
  int securityLevel = 0;
  long lineSpeed = 0;  // 0 in a local login
  std::optional<long> socketHandle;
  std::optional<int> node;
};

SessionChoice ChooseSession(const std::vector<DropFileRead>& files);

// The login time of a drop file as a time of day. An hh:mm that may be a 12-hour reading without am or
// pm (ENiGMA½ writes DOOR.SYS line 44 so) is taken in the reading that lies in the 12 hours up to
// `nowHour`:`nowMinute`; a caller who has been on for less than 12 hours is so read right whichever form
// the file uses.
DropFileClock LoginTimeOfDay(const DropFileClock& written, int nowHour, int nowMinute);

}  // namespace kit
