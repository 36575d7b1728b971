// The BBS's drop files as the kit reads them in a RemoteAccess session: CONFIG.RA (RemoteAccess 2.x
// configuration record), EXITINFO.BBS (the session record), DORINFO1.DEF (13 text lines) and DOOR32.SYS
// (11 text lines); and what every reader of a text drop file shares: the splitting into lines and the
// reading of the files. The readers of a session opened from text drop files alone are door_sys.h,
// door32_sys.h, chain_txt.h and dorinfo_def.h.
//
// Only parsing lives here, plus the reading of a whole file; which file wins when several say the same
// thing, and what the kit does with the values, is DoorStart's business.
//
// kit/bbsfiles/ owns the files a BBS leaves for a door and takes back: their layouts (ra_records.h),
// reading them (here), writing EXITINFO.BBS back, the form of the kit's log records, and the bytes of
// each file for the tools and tests that write them. It may use the DOS services and the terminal types;
// what the kit does with the values is the session room's business.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/bbsfiles/ra_records.h"
#include "kit/terminal/terminal_type.h"

namespace kit {

inline constexpr std::size_t kConfigRaSize = ra::config::kSize;
inline constexpr std::uint16_t kLowestRaVersion = ra::config::kLowestVersion;
inline constexpr std::size_t kExitInfoSize = ra::exitinfo::kSize;

// A Pascal String[slot] at `offset`: the length byte, then that many characters. A length larger than
// the slot is cut to the slot; bytes past the end of `record` count as absent.
std::string PascalText(std::span<const std::uint8_t> record, std::size_t offset, std::size_t slot);
inline std::string PascalText(std::span<const std::uint8_t> record, ra::TextField field) {
  return PascalText(record, field.offset, field.slot);
}
// Little-endian numbers at `offset` (0 where the record ends before them).
std::uint16_t Word(std::span<const std::uint8_t> record, std::size_t offset);
std::int32_t Int32(std::span<const std::uint8_t> record, std::size_t offset);

struct ConfigRaFields {
  std::uint16_t version = 0;  // offset 0
  std::string systemName;     // offset 1258, String[30]
  std::string logPath;        // offset 1410, String[60], as the BBS stores it (a DOS path)
};
ConfigRaFields ParseConfigRa(std::span<const std::uint8_t> file);

struct ExitInfoFields {
  std::uint16_t lineSpeed = 0;      // offset 0, 0 in a local login
  std::string userName;             // 241, String[35]
  std::string location;             // 277, String[25]
  std::string dataPhone;            // 628, String[15]
  std::uint16_t securityLevel = 0;  // 691
  std::int32_t timesCalled = 0;     // 697
  std::string loginTime;            // 1278, String[5]
  std::uint16_t timeLimit = 0;      // 1293, minutes
  TerminalType terminal = TerminalType::kPlain;
};
// The first kExitInfoSize bytes of `file`, the rest zero.
std::array<std::uint8_t, kExitInfoSize> ExitInfoRecord(std::span<const std::uint8_t> file);
ExitInfoFields ParseExitInfo(const std::array<std::uint8_t, kExitInfoSize>& record);
// Attribute2 (676) bit 1 asks for AVATAR/0; else Attribute (675) bit 3 for ANSI; else plain text.
TerminalType TerminalOf(const std::array<std::uint8_t, kExitInfoSize>& record);
inline constexpr std::size_t kTimeLimitOffset = ra::exitinfo::kTimeLimit;

struct DorinfoFields {
  std::string comPort;     // line 4: "COM0" in a local login
  long baud = -1;          // line 5, -1 when not a number
  int securityLevel = -1;  // line 11
  int minutesLeft = -1;    // line 12, -1 when not a number
  bool LocalLogin() const;
};
DorinfoFields ParseDorinfo(std::string_view text);

struct Door32Fields {
  int commType = -1;     // line 1: 0 local, 1 serial, 2 telnet
  long handle = -1;      // line 2: the comm or socket handle
  long baud = -1;        // line 3
  int minutesLeft = -1;  // line 9
};
Door32Fields ParseDoor32(std::string_view text);

// The lines of a DOS text file: ends at CR LF, CR or LF; character 26 ends the file. Lines are trimmed
// of surrounding blanks.
std::vector<std::string> DropFileLines(std::string_view text);
// The same lines as views into `text`, at most `maxLines` of them (a reader needs only the lines it
// knows, however many the file has).
std::vector<std::string_view> DropFileLineViews(std::string_view text, std::size_t maxLines);

// The host path of `name` in the host directory `directory`, found without regard to case.
std::string DropFilePath(const std::string& directory, std::string_view name);
// Reads the whole file. False when it cannot be opened or read (or is not a regular file).
bool ReadWholeFile(const std::string& hostPath, std::vector<std::uint8_t>& bytes);
// Reads a text drop file: its first kMaxTextDropFile bytes (no drop file is anywhere near as long; a
// longer one is read as far as that). False when it cannot be opened or read, or is not a regular file.
inline constexpr std::size_t kMaxTextDropFile = 1024 * 1024;
bool ReadTextDropFile(const std::string& hostPath, std::string& text);

}  // namespace kit
